// Layout shift measured the same way in every engine, for engines without the Layout Instability
// API. A script served first thing in the page's <head> (before any of the page's scripts) reads
// the box of every element of the page each animation frame and scores the frames in which boxes
// moved the way the browser scores them:
//   - an element moved when its layout position (offsetLeft/offsetTop along its offset parents,
//     so a transform does not count) changed by 3 CSS px or more, and its box in the viewport
//     changed too (so scrolling, a fixed bar and scroll anchoring do not count), and it is not a
//     sticky element (or inside one) in a frame in which the page scrolled;
//     an element that appears, disappears or only changes its size has not moved;
//   - impact fraction: the part of the viewport covered by the moved elements' boxes before and
//     after the move (their union); distance fraction: the longest move over the viewport's
//     longer side (at most 1); the frame scores their product;
//   - frames within 500 ms after a key or pointer press are not scored.
// The sum of all frames' scores is window.__peltoShiftSampled.total.
import { setTimeout as sleep } from "node:timers/promises";

export const SHIFT_SAMPLER_SOURCE = `(function () {
  if (window.__peltoShiftSampled) return;
  var state = (window.__peltoShiftSampled = { total: 0, frames: 0, sources: [] });
  var THRESHOLD = 3;
  var INPUT_GRACE_MS = 500;
  var CELL = 8;
  var lastInput = -Infinity;
  ["keydown", "mousedown", "pointerdown", "touchstart"].forEach(function (type) {
    addEventListener(type, function () { lastInput = performance.now(); }, true);
  });
  var before = new WeakMap();
  var scrolledTo = null;
  function inSticky(el) {
    for (var e = el; e && e !== document.body; e = e.parentElement) if (getComputedStyle(e).position === "sticky") return true;
    return false;
  }
  function layoutPosition(el, memo) {
    var known = memo.get(el);
    if (known) return known;
    var parent = el.offsetParent;
    var base = parent ? layoutPosition(parent, memo) : { x: 0, y: 0 };
    var p = { x: base.x + el.offsetLeft, y: base.y + el.offsetTop };
    memo.set(el, p);
    return p;
  }
  function label(el) {
    var cls = typeof el.className === "string" && el.className.trim() ? "." + el.className.trim().split(/\\s+/)[0] : "";
    return el.tagName.toLowerCase() + (el.id ? "#" + el.id : cls);
  }
  function frame(now) {
    requestAnimationFrame(frame);
    if (!document.body) return;
    state.frames++;
    var vw = document.documentElement.clientWidth || innerWidth;
    var vh = document.documentElement.clientHeight || innerHeight;
    var memo = new Map();
    var scroll = scrollX + "," + scrollY;
    var scrolled = scrolledTo !== null && scroll !== scrolledTo;
    scrolledTo = scroll;
    var rects = [];
    var moved = [];
    var longest = 0;
    var els = document.body.getElementsByTagName("*");
    for (var i = 0; i < els.length; i++) {
      var el = els[i];
      if (!(el instanceof HTMLElement)) continue;
      var r = el.getBoundingClientRect();
      if (r.width === 0 && r.height === 0) { before.delete(el); continue; }
      var p = layoutPosition(el, memo);
      var seen = { x: p.x, y: p.y, l: r.left, t: r.top, r: r.right, b: r.bottom };
      var was = before.get(el);
      before.set(el, seen);
      if (!was) continue;
      var d = Math.max(Math.abs(seen.x - was.x), Math.abs(seen.y - was.y));
      if (d < THRESHOLD) continue;
      if (Math.max(Math.abs(seen.l - was.l), Math.abs(seen.t - was.t)) < THRESHOLD) continue;
      var inView = function (b) { return b.r > 0 && b.b > 0 && b.l < vw && b.t < vh; };
      if (!inView(was) && !inView(seen)) continue;
      if (scrolled && inSticky(el)) continue;
      rects.push(was, seen);
      moved.push(el);
      longest = Math.max(longest, d);
    }
    if (moved.length === 0 || now - lastInput < INPUT_GRACE_MS) return;
    var cols = Math.ceil(vw / CELL), rows = Math.ceil(vh / CELL);
    var cells = new Uint8Array(cols * rows);
    var covered = 0;
    for (var k = 0; k < rects.length; k++) {
      var b = rects[k];
      var c0 = Math.max(0, Math.round(b.l / CELL)), c1 = Math.min(cols, Math.round(b.r / CELL));
      var r0 = Math.max(0, Math.round(b.t / CELL)), r1 = Math.min(rows, Math.round(b.b / CELL));
      for (var y = r0; y < r1; y++) for (var x = c0; x < c1; x++) {
        if (!cells[y * cols + x]) { cells[y * cols + x] = 1; covered++; }
      }
    }
    var score = (covered / (cols * rows)) * Math.min(1, longest / Math.max(vw, vh));
    if (score <= 0) return;
    state.total += score;
    if (state.sources.length < 8) state.sources.push(label(moved[0]) + " (" + score.toFixed(3) + ")");
  }
  requestAnimationFrame(frame);
})();
`;

// Reads the layout shift of a page served with SHIFT_SAMPLER_SOURCE and opened in `tab`
// (lib/engines/): left to settle, scrolled to its end in steps of three quarters of the viewport
// and back, as measureShift (layout-shift.js) does. Returns { total, sources, frames }.
export async function measureSampledShift(tab, viewHeight) {
  await sleep(800);
  const height = await tab.evaluate("document.documentElement.scrollHeight");
  for (let y = 0; y <= height; y += Math.round(viewHeight * 0.75)) {
    await tab.evaluate(`(window.scrollTo(0, ${y}), 0)`);
    await sleep(60);
  }
  await tab.evaluate("(window.scrollTo(0, 0), 0)");
  await sleep(400);
  const r = await tab.evaluate("window.__peltoShiftSampled || null");
  if (!r) throw new Error("the layout shift sampler did not run in the page");
  if (r.frames < 10) throw new Error(`the layout shift sampler saw only ${r.frames} frames`);
  return { total: r.total, sources: [...new Set(r.sources)].slice(0, 4), frames: r.frames };
}
