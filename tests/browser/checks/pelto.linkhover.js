// The links of the chosen part of the page (main, by default) get their underline swept in on hover
// and on keyboard focus; other links are left alone, and every link keeps the page's own
// underline and hover cues.

// Waits for a condition in the page; a timeout becomes a failure that says what did not happen.
async function until(page, what, condition, argument, timeout = 5000) {
  try {
    await page.waitForFunction(condition, argument, { timeout });
  } catch {
    throw new Error(`${what} (waited ${timeout / 1000} s)`);
  }
}

// What the page shows of a link and the pointer, for a failure's message.
function hoverState(page, selector) {
  return page.evaluate((selector) => {
    const link = document.querySelector(selector);
    const b = link.getBoundingClientRect();
    const hit = document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2);
    const name = (el) => el.tagName.toLowerCase() + (el.id ? "#" + el.id : "") + (typeof el.className === "string" && el.className ? "." + el.className.trim().split(/\s+/).join(".") : "");
    const hovered = [...document.querySelectorAll(":hover")].map(name).join(" > ") || "nothing";
    return `the link at ${Math.round(b.x)},${Math.round(b.y)} (${Math.round(b.width)}x${Math.round(b.height)}), hovered ${link.matches(":hover")}, line ${getComputedStyle(link).backgroundSize}, at its middle ${hit ? name(hit) : "nothing"}, under the pointer ${hovered}`;
  }, selector);
}

export async function check(page, context) {
  const look = (selector) =>
    page.$eval(selector, (link) => {
      const style = getComputedStyle(link);
      return { size: style.backgroundSize, image: style.backgroundImage, line: style.textDecorationLine, colour: style.color };
    });
  const inMain = "main p > a[href='#news']";
  const inNav = ".site-nav a[href='#products']";
  const resting = await look(inMain);
  if (resting.size !== "0% 2px" || !resting.image.startsWith("linear-gradient(")) throw new Error(`a resting link of the page text has the line ${resting.image} at ${resting.size}`);
  if (resting.line !== "underline") throw new Error(`a link of the page text lost its own underline (${resting.line})`);
  // Where another effect moves the text in as it scrolls into view (every effect on one page),
  // the link is hovered once its paragraph stands still: a pointer placed while it still moves
  // is left beside the link.
  await page.locator(inMain).first().scrollIntoViewIfNeeded({ timeout: 5000 });
  await page.waitForTimeout(300); // for an animation the scroll starts a frame or two later
  await until(page, "the paragraph of a link did not come to rest", (selector) => {
    const link = document.querySelector(selector);
    return !document.getAnimations().some((a) => a.playState === "running" && a.effect && a.effect.target && a.effect.target.contains(link) && a.effect.getTiming().iterations !== Infinity);
  }, inMain);
  // On a loaded machine the text may start to move in only after the wait above (the reveal of
  // the paragraph comes late), and Firefox does not hover again what an animation brings under a
  // still pointer: a link not hovered after the move is said, with what the page shows, and the
  // pointer moved onto it once more. The row judges the sweep, not the timing of another effect.
  await page.locator(inMain).first().hover({ timeout: 5000 });
  try {
    await until(page, "the pointer did not reach the link", (selector) => document.querySelector(selector).matches(":hover"), inMain, 1500);
  } catch (e) {
    console.log(`        (linkhover: ${e.message}: ${await hoverState(page, inMain)}; moved onto it again)`);
    await page.mouse.move(5, 700);
    await page.locator(inMain).first().hover({ timeout: 5000 });
  }
  try {
    await until(page, "hovering a link did not sweep in its underline", (selector) => getComputedStyle(document.querySelector(selector)).backgroundSize === "100% 2px", inMain);
  } catch (e) {
    throw new Error(`${e.message}: ${await hoverState(page, inMain)}`);
  }
  await page.mouse.move(5, 700);

  // The page's navigation lies outside the chosen part: no line, and its own hover underline.
  const nav = await look(inNav);
  if (nav.image !== "none") throw new Error(`a navigation link outside the chosen part got the line ${nav.image}`);
  await page.locator(inNav).first().hover({ timeout: 5000 });
  const navHover = await look(inNav);
  if (navHover.line !== "underline" || navHover.image !== "none") throw new Error(`hovering a navigation link shows ${navHover.line} and ${navHover.image}, not the page's own underline`);
  await page.mouse.move(5, 700);

  if (!context?.all) {
    const marked = await page.$$eval("a.pelto-linkhover", (links) => links.filter((link) => !link.closest("main")).length);
    if (marked) throw new Error(`${marked} links outside main carry the underline`);
  }
  // From the keyboard: Shift+Tab and Tab back onto the link of the page text.
  const contact = "main p > a[href='#news']";
  await page.locator(contact).first().focus({ timeout: 5000 });
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Tab");
  await until(page, "keyboard focus on a link did not sweep in its underline", (selector) => getComputedStyle(document.querySelector(selector)).backgroundSize === "100% 2px", contact);
  await page.evaluate(() => document.activeElement.blur());
}
