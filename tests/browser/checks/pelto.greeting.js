// Every banner greets by the time of day and shows today's date. The banner turns as each
// minute starts, and a timer may fire a little late on a busy machine: read at the turn of an
// hour (or a year), the time of a few seconds earlier is right too.
const LATE_MS = 5000;

export async function check(page, context) {
  const banners = await page.$$eval(
    ".pelto-greeting",
    (all, late) =>
      all.map((banner) => {
        const times = [new Date(), new Date(Date.now() - late)];
        return {
          hello: banner.querySelector(".pelto-greeting-hello").textContent,
          date: banner.querySelector(".pelto-greeting-date").textContent,
          hours: [...new Set(times.map((t) => t.getHours()))],
          years: [...new Set(times.map((t) => String(t.getFullYear())))],
          top: banner.getBoundingClientRect().top + scrollY,
        };
      }),
    LATE_MS,
  );
  const copies = context?.copies ?? 1;
  if (banners.length !== copies) throw new Error(`${banners.length} greeting banners on the page, expected ${copies}`);
  for (const banner of banners) {
    const expected = banner.hours.map((hour) =>
      hour >= 5 && hour < 12 ? "Good morning!" : hour >= 12 && hour < 18 ? "Good afternoon!" : hour >= 18 && hour < 23 ? "Good evening!" : "Hello, night owl!",
    );
    if (!expected.includes(banner.hello)) throw new Error(`the banner says "${banner.hello}" at ${banner.hours[0]} o'clock, not "${expected[0]}"`);
    if (!banner.years.some((year) => banner.date.includes(year))) throw new Error(`the banner's date "${banner.date}" lacks the year ${banner.years[0]}`);
    if (banner.top > 400) throw new Error(`the banner stands ${banner.top}px down the page, not at its top`);
  }
}
