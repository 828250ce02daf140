// The engine-neutral layout shift sampler (lib/shift-sampler.js) against Chromium's own Layout
// Instability API, read in the same page load: pages that shift score above the limit in both
// and close to each other; pages that only scroll, animate transforms, keep a fixed bar or
// grow at their end score nothing in either. The same pages in Firefox and WebKit (lib/engines/),
// which have no such API: the pages that shift score above the limit, the still ones nothing.
//
//   node --test shift-sampler.test.js
//   PELTO_ENGINES=firefox node --test shift-sampler.test.js    (Chromium's comparison, then firefox)
import { describe, it, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { serveFolder } from "./lib/serve.js";
import { shiftObserverScript } from "./lib/layout-shift.js";
import { SHIFT_SAMPLER_SOURCE, measureSampledShift } from "./lib/shift-sampler.js";
import { launchEngine } from "./lib/engines/index.js";
import { COLLECTOR_SOURCE } from "./lib/engines/collector.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const CHROMIUM = "/usr/bin/chromium";
const LIMIT = 0.01;
const engines = (process.env.PELTO_ENGINES || "firefox,webkit").split(",").filter((e) => e && e !== "chromium");

const paragraphs = (n) => Array.from({ length: n }, (_, i) => `<p>Paragraph ${i + 1}: a line of the page's own text, long enough to wrap once or twice at this width.</p>`).join("\n");
const page = (body, head = "") => `<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>t</title><style>body{margin:0;font:16px/1.5 sans-serif} p{margin:0 16px 12px}</style>${head}</head><body>${body}</body></html>\n`;

// name, page, shifts (true: above the limit in both measures).
const CASES = [
  { name: "a banner put above the text after load", shifts: true, html: page(`${paragraphs(60)}<script>setTimeout(function () { var d = document.createElement("div"); d.style.height = "180px"; d.textContent = "Banner"; document.body.insertBefore(d, document.body.firstChild); }, 300);</script>`) },
  { name: "a picture without a size that loads late", shifts: true, html: page(`<p>Top</p><div id="slot"></div>${paragraphs(40)}<script>setTimeout(function () { var s = document.getElementById("slot"); s.style.height = "320px"; }, 250);</script>`) },
  { name: "the text pushed right, then back", shifts: true, html: page(`<div id="box">${paragraphs(20)}</div><script>setTimeout(function () { document.getElementById("box").style.marginLeft = "200px"; }, 200); setTimeout(function () { document.getElementById("box").style.marginLeft = "0"; }, 500);</script>`) },
  {
    name: "a still page that scrolls, with a fixed bar, a sticky heading, a spinning badge and a growing footer",
    shifts: false,
    html: page(
      `<div style="position:fixed;top:0;left:0;right:0;height:40px;background:#eee">Bar</div><h2 style="position:sticky;top:40px;margin:48px 16px 0;background:#fff">Sticky</h2>
      <div id="spin" style="width:60px;height:60px;background:#c33;margin:16px">Badge</div>${paragraphs(80)}<div id="foot"></div>
      <style>@keyframes spin { to { transform: translateX(300px) rotate(360deg); } } #spin { animation: spin 1s linear infinite; }</style>
      <script>setInterval(function () { var f = document.getElementById("foot"); f.style.height = (f.offsetHeight + 40) + "px"; }, 100);</script>`,
    ),
  },
  { name: "a box that only grows at the end of the text", shifts: false, html: page(`${paragraphs(10)}<div id="g" style="background:#ddd"></div><script>setTimeout(function () { document.getElementById("g").style.height = "400px"; }, 300);</script>`) },
];

describe("the layout shift sampler against Chromium's own measure", () => {
  let browser;
  let server;
  let dir;
  before(async () => {
    dir = fs.mkdtempSync(path.join(os.tmpdir(), "pelto-shift-"));
    for (const [i, c] of CASES.entries()) fs.writeFileSync(path.join(dir, `case-${i}.htm`), c.html);
    server = await serveFolder(dir, { inject: { source: SHIFT_SAMPLER_SOURCE }, stallMs: 400 });
    const { chromium } = createRequire(path.join(here, "package.json"))("playwright-core");
    browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ["--headless", "--no-sandbox", "--disable-gpu"] });
  });
  after(async () => {
    if (browser) await browser.close();
    if (server) await server.close();
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  for (const [i, c] of CASES.entries()) {
    it(c.name, async () => {
      const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
      try {
        const p = await context.newPage();
        await p.addInitScript(shiftObserverScript);
        await p.goto(server.url(path.join(dir, `case-${i}.htm`)), { waitUntil: "load" });
        const sampled = await measureSampledShift({ evaluate: (e) => p.evaluate(e) }, 800);
        const api = await p.evaluate(() => window.__peltoShift.total);
        const seen = `sampled ${sampled.total.toFixed(4)}${sampled.sources.length ? " (" + sampled.sources.join(", ") + ")" : ""}, Chromium ${api.toFixed(4)}`;
        console.log(`${c.name}: ${seen}`);
        if (c.shifts) {
          assert.ok(api >= LIMIT, `Chromium itself sees no shift (${seen}): the case is wrong`);
          assert.ok(sampled.total >= LIMIT, `the sampler misses the shift (${seen})`);
          assert.ok(sampled.total > api / 2 && sampled.total < api * 2, `the sampler is more than twice off (${seen})`);
        } else {
          assert.ok(api < 0.001, `Chromium sees a shift (${seen}): the case is wrong`);
          assert.ok(sampled.total < 0.001, `the sampler sees a shift Chromium does not (${seen})`);
        }
      } finally {
        await context.close();
      }
    });
  }
});

for (const name of engines) {
  describe(`the layout shift sampler in ${name}`, () => {
    let engine;
    let server;
    let dir;
    before(async () => {
      dir = fs.mkdtempSync(path.join(os.tmpdir(), `pelto-shift-${name}-`));
      for (const [i, c] of CASES.entries()) fs.writeFileSync(path.join(dir, `case-${i}.htm`), c.html);
      engine = await launchEngine(name, { reducedMotion: false, viewport: { width: 1200, height: 800 } }, path.join(here, "package.json"));
      server = await serveFolder(dir, { inject: { source: (engine.collectsInPage ? COLLECTOR_SOURCE + "\n" : "") + SHIFT_SAMPLER_SOURCE }, stallMs: 400 });
    });
    after(async () => {
      if (engine) await engine.close();
      if (server) await server.close();
      if (dir) fs.rmSync(dir, { recursive: true, force: true });
    });

    for (const [i, c] of CASES.entries()) {
      it(c.name, async () => {
        const tab = await engine.open(server.url(path.join(dir, `case-${i}.htm`)));
        try {
          const sampled = await measureSampledShift(tab, 800);
          const seen = `sampled ${sampled.total.toFixed(4)}${sampled.sources.length ? " (" + sampled.sources.join(", ") + ")" : ""} in ${sampled.frames} frames`;
          console.log(`${name}, ${c.name}: ${seen}`);
          if (c.shifts) assert.ok(sampled.total >= LIMIT, `the sampler misses the shift (${seen})`);
          else assert.ok(sampled.total < 0.001, `the sampler sees a shift on a still page (${seen})`);
        } finally {
          await tab.close();
        }
      });
    }
  });
}
