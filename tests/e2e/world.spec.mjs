// Out into the world, in headless Chromium: a new game in slot 2 -> go out -> travel to the camp
// -> gather the berry bushes until nothing is left -> take everything into the bag -> back to
// the place -> go home. Needs a game of its own (started at the logo, manual clock).
//
//   node world.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, check, checkScreen, node, runWalk, shot, squash, tap, textOf, usable, passGuide,
} from './lib.mjs';

runWalk('e2e world', async (page) => {
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await tap(page, node('UISelectArchive', 'List', 'UISelectArchiveItem1'));
  await page.locator(node('UIMain')).waitFor();
  await passGuide(page);
  const bag = node('UIMain', 'Bag', 'Grid');
  await page.locator(`${bag} >> text=Bread`).waitFor();
  check(!(await textOf(page, bag)).includes('Berries'), 'a new game has no berries');

  // Go out: the place list opens with the camp, new and one hour away.
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  const campEntry = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: 'Old camp' });
  await campEntry.waitFor();
  const campText = squash(await campEntry.innerText());
  check(/new/.test(campText), `the camp is marked new (${campText})`);
  check(/1\.0/.test(campText), 'the way to the camp takes 1.0 hours');
  await page.screenshot({ path: shot('world-1-place-list.png') });

  // Travel: the waiting screen, then the camp.
  await tap(page, campEntry.locator('[data-name="GoBtn"]'));
  await advance(5);
  const place = node('UIPlace');
  await page.locator(place).waitFor();
  await usable(page, place);
  check((await textOf(page, node('UIPlace', 'Title'))).includes('Old camp'), 'arrived at the camp');
  const berries = page.locator(node('UIPlace', 'Items', 'UIPlaceItem')).filter({ hasText: 'Berry bushes' });
  const left = async () => Number(await berries.locator('[data-name="Total"]').innerText());
  const startAmount = await left();
  check(startAmount === 15, `the berry bushes hold 15 (${startAmount})`);
  await page.screenshot({ path: shot('world-2-camp.png') });

  // Gather: opening is the first action, the button repeats it until nothing is left. Each
  // action shows the waiting screen as its tap lands, so once the page takes input again it
  // shows the action's outcome.
  await tap(page, berries.locator('[data-name="ActBtn"]'));
  const gather = node('UIPlaceResource');
  await page.locator(gather).waitFor();
  const actBtn = page.locator(node('UIPlaceResource', 'Buttons', 'ActBtn'));
  let actions = 1;
  await advance(5);
  for (let i = 0; i < 20; i += 1) {
    await usable(page, gather);
    if ((await actBtn.getAttribute('class')).includes('st-off')) break;
    await tap(page, actBtn);
    actions += 1;
    await advance(5);
  }
  await usable(page, gather);
  check(actions === startAmount, `gathered ${actions} times, once per berry bush`);
  const grid = node('UIPlaceResource', 'Grid');
  const gridText = await textOf(page, grid);
  check(gridText.includes('Berries') && gridText.includes(String(2 * startAmount)),
    `the drop grid holds ${2 * startAmount} berries (${gridText})`);
  // One more press is refused with the exhausted tip.
  await tap(page, actBtn);
  await page.locator('text=Nothing left').first().waitFor({ timeout: 3000 }).then(
    () => check(true, 'a press on the exhausted bushes says nothing is left'),
    () => check(false, 'a press on the exhausted bushes says nothing is left'));
  await page.screenshot({ path: shot('world-3-gathered.png') });
  await checkScreen(page, 'gathered');

  // Leaving with the berries still in the drop grid asks first, with focus on the safe answer:
  // Enter keeps the berries.
  await tap(page, node('UIPlaceResource', 'BackBtn'));
  const ask = node('MessageBoxUI');
  await page.locator(ask).waitFor();
  await page.waitForFunction(() => document.activeElement?.closest('[data-name]')?.dataset.name === 'CancelBtn');
  check(true, 'the give-up question focuses Cancel');
  await checkScreen(page, 'give-up');
  await tap(page, () => page.keyboard.press('Enter'));
  await page.locator(ask).waitFor({ state: 'hidden' });
  check((await textOf(page, grid)).includes('Berries'), 'Enter on the question keeps the berries');

  // Take everything into the bag, then back to the camp.
  await tap(page, node('UIPlaceResource', 'Buttons', 'GetAllBtn'));
  await page.waitForFunction((sel) => !document.querySelector(sel)?.innerText.includes('Berries'), grid);
  await page.locator(`${bag} button:has-text("Berries")`).waitFor();
  check((await textOf(page, `${bag} button:has-text("Berries")`)).includes(String(2 * startAmount)),
    `the bag holds ${2 * startAmount} berries`);
  await tap(page, node('UIPlaceResource', 'BackBtn'));
  await page.locator(gather).waitFor({ state: 'hidden' });
  check(await left() === 0, 'the camp shows the bushes empty');

  // Home again.
  await tap(page, node('UIPlace', 'GoHomeBtn'));
  await page.locator(place).waitFor({ state: 'hidden' });
  await advance(5);
  await usable(page, node('UIMain'));
  check((await textOf(page, bag)).includes('Berries'), 'the berries came home in the bag');
  await page.screenshot({ path: shot('world-4-home.png') });
  await checkScreen(page, 'home-after-trip');
});
