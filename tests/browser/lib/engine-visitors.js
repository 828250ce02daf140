// Today's visitors' rows (lib/visitors.js) in an engine of lib/engines/: the same measures on a
// tab instead of a Chromium page.
//   controls      every control of the effect at least 24x24 and still while the effect moves
//                 (controls.js), on the sample page;
//   contrast      the effect's text at least 4.5:1 and the page's own text kept at 4.5:1
//                 (contrast.js), on the sample page, on the always-dark page, and on the long
//                 page in a browser started with a dark colour scheme;
//   busy          endless animations only on transform and opacity, and the main thread's busy
//                 share while the effect moves (engines/page-cpu.js) at most 5% above the
//                 bare sample page's;
//   layout shift  added by the effect on the long page, served in two parts (serve.js's
//                 stallMs) with the engine-neutral sampler (shift-sampler.js) first in its head.
import { readContrast, effectPositions, judgeContrast } from "./contrast.js";
import { targetsScript, smallTargets, movingButtons } from "./controls.js";
import { measureSampledShift } from "./shift-sampler.js";
import { checkPage } from "./engines/check-page.js";
import { SHIFT_LIMIT, BUSY_LIMIT, BUSY_SECOND_MS } from "./visitors.js";
import { mainThreadAnimationsScript } from "./busy.js";
import { pageCpuShare } from "./engines/page-cpu.js";

// What contrast.js and controls.js use of a page, on a tab.
export function rowPage(tab, viewport, engineName) {
  const { page } = checkPage(tab, viewport, engineName);
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitForTimeout: (ms) => page.waitForTimeout(ms),
    // contrast.js waits two animation frames after hiding the text before it asks.
    screenshot: () => tab.capture(),
  };
}

// The page's text read from its top to its end (for the bare pages).
export async function contrastEverywhere(page) {
  const height = await page.evaluate(() => document.documentElement.scrollHeight);
  const positions = [];
  for (let y = 0; y < height; y += 600) positions.push(y);
  return readContrast(page, { positions });
}

// The effect's text and the page's own, at the top and where the effect's texts are.
export async function contrastRow(page, bare, where) {
  const found = await readContrast(page, { positions: await effectPositions(page) });
  return judgeContrast(found, bare, where);
}

export async function controlsRow(page, where) {
  const errors = smallTargets(await page.evaluate(targetsScript)).map((e) => `${where}: ${e} (at least 24x24 wanted)`);
  for (const e of await movingButtons(page)) errors.push(`${where}: ${e}`);
  return errors;
}

export function shiftRow(seen, bare, where) {
  const added = seen.total - bare.total;
  return added < SHIFT_LIMIT ? [] : [`${where}: the effect adds a layout shift of ${added.toFixed(3)} (under ${SHIFT_LIMIT} wanted)${seen.sources.length ? "; moved: " + seen.sources.join(", ") : ""}`];
}

export { measureSampledShift };

// The page's main-thread share over `ms` (2.5 s) in the engine `engine` (its processes' CPU time).
export async function busyReading(engine, ms = 2500) {
  const pid = engine.processId();
  if (!pid) throw new Error("the browser's process is not known, so its busy time cannot be read");
  return pageCpuShare(pid, ms);
}

// As in Chromium: a reading over the limit is taken again over a longer span, and the better of
// the two counts.
export async function busyRow(page, engine, bare) {
  const errors = [];
  for (const a of await page.evaluate(mainThreadAnimationsScript)) {
    if (a.endless) errors.push(`the endless animation ${a.what} on ${a.name} changes ${a.props.join(", ")} (only transform and opacity run without the main thread)`);
  }
  let share = await busyReading(engine);
  if (share - bare > BUSY_LIMIT) share = Math.min(share, await busyReading(engine, BUSY_SECOND_MS));
  if (share - bare > BUSY_LIMIT) errors.push(`the main thread is busy ${(share * 100).toFixed(1)}% of the time while the effect moves, the bare page ${(bare * 100).toFixed(1)}% (at most ${BUSY_LIMIT * 100}% more wanted)`);
  return errors;
}
