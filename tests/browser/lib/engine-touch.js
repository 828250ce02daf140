// The touch rows of today's visitors' table (lib/visitors.js) in an engine of lib/engines/, on a
// tab of a browser started with a phone-sized window (390x844): taps and a held finger sent as
// the driver's touch input (tab.tap, tab.touchDown, tab.touchUp), so the page sees pointer
// events of pointerType "touch" and the clicks a tap makes.
import { setTimeout as sleep } from "node:timers/promises";
import { quietPointScript } from "./visitors.js";

export const PHONE = { width: 390, height: 844 };

// Runs in the page: the middle of the element `selector` finds (scrolled into view first, and
// `lift` px more towards the top of the page), or null.
function middleScript([selector, lift]) {
  const el = document.querySelector(selector);
  if (!el) return null;
  let r = el.getBoundingClientRect();
  if (r.top < 0 || r.bottom > innerHeight) {
    el.scrollIntoView({ block: "center" });
    if (lift) window.scrollBy(0, -lift);
    r = el.getBoundingClientRect();
  }
  if (r.width === 0 || r.height === 0) return null;
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

const visibleScript = (selector) => `(function () { var el = document.querySelector(${JSON.stringify(selector)}); return !!el && el.getClientRects().length > 0 && el.getBoundingClientRect().width > 0 && getComputedStyle(el).visibility !== "hidden"; })()`;
const call = (fn, arg) => `(${fn.toString()})(${arg === undefined ? "" : JSON.stringify(arg)})`;

async function middle(tab, selector, what, lift = 0) {
  const p = await tab.evaluate(call(middleScript, [selector, lift]));
  if (!p) throw new Error(`${what} is not on the page (${selector})`);
  return p;
}

async function tapQuiet(tab) {
  const p = await tab.evaluate(call(quietPointScript));
  if (!p) throw new Error("no plain text in view to tap on");
  await tab.tap(p.x, p.y);
}

async function tapDropMenu(tab) {
  const parent = "[data-pelto-dropmenu] > ul > li.pelto-dm-parent";
  const link = `${parent} > a`;
  const sub = `${parent} > ul`;
  const url = await tab.url();
  const caption = (await tab.evaluate(`document.querySelector(${JSON.stringify(link)}).textContent`)).trim();
  const at = await middle(tab, link, `the entry "${caption}"`);
  await tab.tap(at.x, at.y);
  await sleep(300);
  const now = await tab.url();
  if (now !== url) throw new Error(`the first tap on "${caption}" followed its link (${now.split("/").pop()}) instead of opening its list`);
  if (!(await tab.evaluate(visibleScript(sub)))) throw new Error(`the first tap on "${caption}" did not open its list`);
  const inner = await tab.evaluate(`(function () { var r = document.querySelector(${JSON.stringify(sub + " a")}).getBoundingClientRect(); return [r.left, r.right]; })()`);
  if (inner[0] < 0 || inner[0] + 24 > PHONE.width) throw new Error(`the opened list of "${caption}" lies outside the screen`);
  await tapQuiet(tab);
  await sleep(300);
  if (await tab.evaluate(visibleScript(sub))) throw new Error(`a tap elsewhere left the list of "${caption}" open`);
  // A second tap on the open entry follows its link.
  const href = await tab.evaluate(`document.querySelector(${JSON.stringify(link)}).getAttribute("href")`);
  const again = await middle(tab, link, `the entry "${caption}"`);
  await tab.tap(again.x, again.y);
  await sleep(300);
  await tab.tap(again.x, again.y);
  await sleep(300);
  if (href && href.length > 1 && href.startsWith("#") && !(await tab.url()).endsWith(href)) throw new Error(`a second tap on the open "${caption}" did not follow its link ${href}`);
}

async function tapSideMenu(tab) {
  const button = "[data-pelto-sidemenu] .pelto-sm-toggle";
  const panel = "[data-pelto-sidemenu] .pelto-sm-panel";
  if (!(await tab.evaluate(visibleScript(button)))) throw new Error("the menu button is not shown on a 390 px wide phone");
  const at = await middle(tab, button, "the menu button");
  await tab.tap(at.x, at.y);
  await sleep(400);
  if (!(await tab.evaluate(visibleScript(panel)))) throw new Error("a tap on the menu button did not open the panel");
  const covered = await tab.evaluate(`(function () {
    var b = document.querySelector(${JSON.stringify(button)}), r = b.getBoundingClientRect();
    var hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return hit && !b.contains(hit) ? hit.tagName.toLowerCase() + (hit.className ? "." + String(hit.className).split(" ")[0] : "") : null;
  })()`);
  if (covered) throw new Error(`the open panel covers its own button (${covered} lies on it)`);
  const again = await middle(tab, button, "the menu button");
  await tab.tap(again.x, again.y);
  await sleep(400);
  if (await tab.evaluate(visibleScript(panel))) throw new Error("a tap on the menu button of the open panel did not close it");
}

const anyShown = (selector) => `[].some.call(document.querySelectorAll(${JSON.stringify(selector)}), function (t) { return !t.hidden; })`;

async function tapGlossary(tab) {
  const at = await middle(tab, ".pelto-glossary-term", "a glossary word", 200);
  await tab.tap(at.x, at.y);
  await sleep(300);
  if (!(await tab.evaluate(anyShown(".pelto-glossary-tip")))) throw new Error("a tap on a glossary word did not show its explanation");
  await tapQuiet(tab);
  await sleep(700);
  if (await tab.evaluate(anyShown(".pelto-glossary-tip"))) throw new Error("a tap elsewhere left the explanation open");
}

async function tapLinkTips(tab) {
  const names = await tab.evaluate(`Array.from(new Set([].concat.apply([], [].map.call(document.querySelectorAll("a"), function (a) { return a.getAttributeNames().filter(function (n) { return /^data-plt\\d+$/.test(n); }); }))))`);
  if (names.length === 0) throw new Error("no link carries a tooltip");
  const at = await middle(tab, `main a[href='#top'][${names[0]}]`, "a link with a tooltip");
  await tab.tap(at.x, at.y);
  for (let i = 0; i < 30 && !(await tab.evaluate(anyShown(".pelto-linktips"))); i++) await sleep(100);
  if (!(await tab.evaluate(anyShown(".pelto-linktips")))) throw new Error("a tap on a link did not show its tooltip");
  await tapQuiet(tab);
  await sleep(700);
  if (await tab.evaluate(anyShown(".pelto-linktips"))) throw new Error("a tap elsewhere left the tooltip open");
}

async function fingerOnPicture(tab) {
  const at = await middle(tab, "img", "a picture");
  const lens = anyShown("[data-pelto-magnifier]");
  await tab.touchDown(Math.round(at.x), Math.round(at.y));
  try {
    await sleep(300);
    if (!(await tab.evaluate(lens))) throw new Error("a finger down on a picture shows no lens");
  } finally {
    await tab.touchUp();
  }
  await sleep(1000);
  if (await tab.evaluate(lens)) throw new Error("the lens stays after the finger is lifted");
}

// The quick links menu (the check's own touch part, which asks for a second browser context in
// Chromium): a tap on Home opens its list without following the link; a tap elsewhere closes it.
async function tapQuickLinks(tab) {
  const home = "nav.pelto-quicklinks > ul > li";
  const list = `${home} > ul`;
  const at = await middle(tab, `${home} > a`, "the entry Home");
  await tab.tap(at.x, at.y);
  for (let i = 0; i < 30 && !(await tab.evaluate(visibleScript(list))); i++) await sleep(100);
  if (!(await tab.evaluate(visibleScript(list)))) throw new Error("a tap on Home did not open its list");
  if ((await tab.evaluate("location.hash")) !== "") throw new Error("the first tap on Home followed the link instead of opening its list");
  await tapQuiet(tab);
  for (let i = 0; i < 30 && (await tab.evaluate(visibleScript(list))); i++) await sleep(100);
  if (await tab.evaluate(visibleScript(list))) throw new Error("a tap elsewhere on the page did not close the list a tap had opened");
}

// effect -> what the row does (the rows of visitors.js's table of the same effect).
export const TOUCH_ROWS = new Map([
  ["pelto.dropmenu", tapDropMenu],
  ["pelto.sidemenu", tapSideMenu],
  ["pelto.glossary", tapGlossary],
  ["pelto.linktips", tapLinkTips],
  ["pelto.magnifier", fingerOnPicture],
  ["pelto.quicklinks", tapQuickLinks],
]);
