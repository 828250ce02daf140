// Prints, for each effect applied with its default values to the long page, the layout shift
// that the engine-neutral sampler (lib/shift-sampler.js) and Chromium's own Layout Instability
// API measure in the same page load (served in two parts as the checks serve it), at 1200x800;
// the bare page first. A tool to see how close the two measures are on real effects.
//
//   node shift-compare.js --cli PATH/pelto-cli --home PROGRAM_FOLDER [--only ID,ID...]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { serveFolder } from "./lib/serve.js";
import { makeHome, listScripts, applyEffect } from "./lib/program.js";
import { placeOwnPages, STALL_MS } from "./lib/visitors.js";
import { shiftObserverScript } from "./lib/layout-shift.js";
import { SHIFT_SAMPLER_SOURCE, measureSampledShift } from "./lib/shift-sampler.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const CHROMIUM = "/usr/bin/chromium";

function parseArgs(argv) {
  const args = { only: null };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--cli") args.cli = argv[++i];
    else if (argv[i] === "--home") args.home = argv[++i];
    else if (argv[i] === "--only") args.only = new Set(argv[++i].split(",").filter(Boolean));
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!args.cli || !args.home) throw new Error("usage: shift-compare.js --cli PATH --home PROGRAM_FOLDER [--only ID,...]");
  return args;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pelto-shift-compare-"));
  const { chromium } = createRequire(path.join(here, "package.json"))("playwright-core");
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ["--headless", "--no-sandbox", "--disable-gpu"] });
  const server = await serveFolder(work, { inject: { source: SHIFT_SAMPLER_SOURCE }, stallMs: STALL_MS });
  try {
    const home = makeHome(args.home, work);
    placeOwnPages(path.join(here, "..", "..", "effects"), home);
    let scripts = listScripts(args.cli, home);
    if (args.only) scripts = scripts.filter((s) => args.only.has(s.id));
    const measure = async (file) => {
      const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
      try {
        const page = await context.newPage();
        await page.addInitScript(shiftObserverScript);
        await page.goto(server.url(file), { waitUntil: "load" });
        const sampled = await measureSampledShift({ evaluate: (e) => page.evaluate(e) }, 800);
        return { sampled: sampled.total, api: await page.evaluate(() => window.__peltoShift.total) };
      } finally {
        await context.close();
      }
    };
    const line = (name, m) => console.log(`${name.padEnd(24)} sampled ${m.sampled.toFixed(4)}  Chromium ${m.api.toFixed(4)}`);
    line("(bare page)", await measure(path.join(home, "sample-long.htm")));
    for (const s of scripts) {
      try {
        line(s.id, await measure(applyEffect(args.cli, home, s.id, path.join(home, "sample-long.htm"), path.join(work, s.id))));
      } catch (e) {
        console.log(`${s.id.padEnd(24)} ${String(e.message).split("\n")[0]}`);
      }
    }
  } finally {
    await server.close();
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`shift-compare: ${e.message}`);
  process.exit(2);
});
