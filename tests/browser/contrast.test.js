// How contrast.js reads text against what lies under it, in Chromium, on pages of known ratios:
// dark text on a light page and light text on a dark bar read at their ratio, pale text reads
// below 4.5:1, and headings whose colour fades on hover (a transition on `color`) read at their
// own ratio at every scroll position: hiding the text for one screenshot and showing it again
// must not leave the headings further down half-way through a fade when they are read.
//
//   node --test contrast.test.js
import { describe, it, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";
import { readContrast, ratio } from "./lib/contrast.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "package.json"));
const HEX = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));

// id, colour, background and whether the page's text fades its colour on hover.
const CASES = [
  { id: "dark-on-light", colour: "#263238", back: "#FAFAF7" },
  { id: "white-on-green", colour: "#FFFFFF", back: "#2E7D32" },
  { id: "pale-on-white", colour: "#9E9E9E", back: "#FFFFFF" },
  { id: "fading-heading", colour: "#2E7D32", back: "#FAFAF7", fades: true },
];

const HEADINGS = 16;
const SCREENSHOT_DELAY_MS = 700;
const pageOf = (c) => `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>t</title><style>
body { margin: 0 0 0; padding-bottom: 200px; background: ${c.back}; font: bold 24px sans-serif; }
h2 { margin: 40px; color: ${c.colour};${c.fades ? " transition: color 1s linear;" : ""} }
${c.fades ? "h2:hover { color: #1B5E20; }" : ""}
</style></head><body>${Array.from({ length: HEADINGS }, (_, i) => `<h2>Heading number ${i + 1}</h2>`).join("")}</body></html>`;

describe("contrast reading", () => {
  let browser;
  let folder;
  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), "pelto-contrast-"));
    for (const c of CASES) fs.writeFileSync(path.join(folder, `${c.id}.htm`), pageOf(c));
    browser = await require("playwright-core").chromium.launch({ executablePath: "/usr/bin/chromium" });
  });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  for (const c of CASES) {
    it(`${c.id} reads at its ratio`, async () => {
      const want = ratio(HEX(c.colour), HEX(c.back));
      const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
      try {
        await page.goto(pathToFileURL(path.join(folder, `${c.id}.htm`)).href);
        // Each reading at three scroll positions: each one reads headings the one before did not see.
        // The screenshot is handed over late, as on a loaded machine: a fade started by hiding
        // the text has run on meanwhile.
        const slow = {
          evaluate: (fn, arg) => page.evaluate(fn, arg),
          waitForTimeout: (ms) => page.waitForTimeout(ms),
          screenshot: async (options) => {
            await page.waitForTimeout(SCREENSHOT_DELAY_MS);
            return page.screenshot(options);
          },
        };
        for (let round = 0; round < 2; round++) {
          const found = await readContrast(slow, { positions: [0, 450, 900] });
          const ratios = Object.values(found).map((f) => f.ratio);
          assert.equal(ratios.length, HEADINGS, `read ${ratios.length} of the ${HEADINGS} headings`);
          for (const r of ratios) assert.ok(Math.abs(r - want) < 0.25, `a heading read at ${r.toFixed(2)}:1, its colours give ${want.toFixed(2)}:1`);
        }
      } finally {
        await page.close();
      }
    });
  }
});
