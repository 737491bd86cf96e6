// The page on a phone's browser (as `seasons --lan` serves it to a phone on the same network): a
// touch screen without hover, at a phone's size. Touch taps, not mouse clicks, start a new game,
// read the guide and go out; the buttons take taps without the double-tap zoom delay and are
// large enough for a finger, and the page never scrolls sideways.
//
//   node touch.spec.mjs <address printed by seasons> <folder for screenshots>
import { address, advance, check, node, runWalk, shot } from './lib.mjs';

runWalk('e2e touch', async (desktop) => {
  const context = await desktop.context().browser().newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const page = await context.newPage();
    page.setDefaultTimeout(10000);
    page.on('pageerror', (e) => check(false, `page error: ${e.message}`));
    await page.goto(address);
    await page.waitForSelector('#canvas[data-ready="true"]');
    const viewport = await page.evaluate(() => document.querySelector('meta[name="viewport"]')?.content || '');
    check(/width=device-width/.test(viewport), `the page sizes itself to the phone (${viewport})`);
    const media = await page.evaluate(() => ({
      hover: matchMedia('(hover: hover)').matches, coarse: matchMedia('(pointer: coarse)').matches,
    }));
    check(!media.hover && media.coarse, `the browser is a touch screen without hover (${JSON.stringify(media)})`);

    await advance(2);
    const slot = page.locator(node('UISelectArchive', 'List', 'UISelectArchiveItem0'));
    await slot.waitFor();
    const style = await slot.evaluate((e) => {
      const s = getComputedStyle(e);
      return { touch: s.touchAction, select: s.userSelect || s.webkitUserSelect };
    });
    check(style.touch === 'manipulation', `buttons take taps without the double-tap zoom delay (${style.touch})`);
    check(style.select === 'none', `a long press selects no text on a button (${style.select})`);
    const box = await slot.boundingBox();
    check(box && box.width >= 43.5 && box.height >= 43.5, `a slot is a finger's size (${JSON.stringify(box)})`);
    await page.screenshot({ path: shot('touch-1-slots.png') });

    await slot.tap();
    await page.locator(node('UIMain')).waitFor();
    const go = page.locator(node('UIQuest', 'Buttons', 'Act2Btn'));
    await go.waitFor();
    await go.tap();
    await page.locator(node('UIQuest')).waitFor({ state: 'hidden' });

    const goOut = page.locator(node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
    await goOut.tap();
    await page.locator(node('UIPlaceList', 'Items')).waitFor();
    const sideways = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    check(sideways <= 0, `the page does not scroll sideways (${sideways}px too wide)`);
    await page.screenshot({ path: shot('touch-2-places.png') });
  } finally {
    await context.close();
  }
});
