// Holding the gathering button, in headless Chromium: a new game in slot 3 -> the camp -> the
// berry bushes -> press and hold the action button: the game repeats the picking on its own
// clock while the button is held, stops at once when it is let go, and when held again stops by
// itself once the bushes are bare, saying why. The page checks run on the gathering screen.
//
//   node hold.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, check, checkScreen, node, passGuide, revision, runWalk, shot, tap, textOf, usable,
} from './lib.mjs';

runWalk('e2e hold', async (page) => {
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await tap(page, node('UISelectArchive', 'List', 'UISelectArchiveItem2'));
  await page.locator(node('UIMain')).waitFor();
  await passGuide(page);

  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  const campEntry = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: 'Old camp' });
  await campEntry.waitFor();
  await tap(page, campEntry.locator('[data-name="GoBtn"]'));
  await advance(5);
  const place = node('UIPlace');
  await page.locator(place).waitFor();
  await usable(page, place);
  const berries = page.locator(node('UIPlace', 'Items', 'UIPlaceItem')).filter({ hasText: 'Berry bushes' });
  await tap(page, berries.locator('[data-name="ActBtn"]'));  // opening is the first pick
  const gather = node('UIPlaceResource');
  await page.locator(gather).waitFor();
  await usable(page, gather);

  const grid = node('UIPlaceResource', 'Grid');
  const picked = async () => {
    const m = /Berries\D*(\d+)/.exec(await textOf(page, grid));
    return m ? Number(m[1]) / 2 : 0;  // two berries a pick
  };
  const actBtn = page.locator(node('UIPlaceResource', 'Buttons', 'ActBtn'));
  check(await actBtn.evaluate((b) => b._node.components.some((c) => c.kind === 'button' && c.hold)),
    'the action button is a hold button');
  check((await textOf(page, node('UIPlaceResource', 'HoldHint'))).length > 0, 'the screen says the button can be held');
  check(await picked() === 1, 'opening the bushes picked once');

  // The page's own press and release, and what the game answered.
  const answered = (type, from) => page.waitForFunction(({ t, n }) =>
    window.seasonsInputAnswers.slice(n).find((a) => a.type === t && a.status === 200), { t: type, n: from });
  const seen = () => page.evaluate(() => window.seasonsInputAnswers.length);
  const press = async () => {
    const box = await actBtn.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const n = await seen();
    await page.mouse.down();
    await answered('pointerDown', n);
  };
  const release = async () => {
    const n = await seen();
    await page.mouse.up();
    await answered('pointerUp', n);
  };
  const settle = async () => {
    const rev = await revision();
    await page.waitForFunction((r) => window.seasons.rev >= r, rev);
  };

  // Held: the press picks, then a pick every 0.3 s of game clock.
  await press();
  await advance(1);
  await settle();
  const whileHeld = await picked();
  check(whileHeld >= 4 && whileHeld <= 6, `holding for a second picked again and again (${whileHeld} picks)`);
  await page.screenshot({ path: shot('hold-1-held.png') });

  // Let go: not one pick more.
  await release();
  const atRelease = await picked();
  await advance(5);
  await settle();
  check(await picked() === atRelease, `letting go stopped the picking at once (${atRelease} picks)`);
  check(await page.evaluate(() => !window.seasonsInputAnswers.some((a) => a.type === 'tap' && /UIPlaceResource\/Buttons\/ActBtn/.test(a.path))),
    'a pointer press on the hold button sends no extra tap');

  // Held again until the bushes are bare: the repeats stop by themselves and say why.
  await press();
  for (let i = 0; i < 40 && await picked() < 15; i += 1) {
    await advance(0.3);
    await settle();
  }
  await advance(0.35);  // the next repeat finds nothing left
  await settle();
  check(await picked() === 15, `held, it picked the bushes bare (${await picked()} picks)`);
  await page.locator('text=Nothing left').first().waitFor({ timeout: 3000 }).then(
    () => check(true, 'the repeats stopped with the bushes bare and said so'),
    () => check(false, 'the repeats stopped with the bushes bare and said so'));
  await release();
  await page.screenshot({ path: shot('hold-2-bare.png') });
  await checkScreen(page, 'hold');
});
