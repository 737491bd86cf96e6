// The home walk in the browser, on a new game: gather at the old camp, build the make table and
// the bed, make ropes with the count slider, build the science table and research one row, sleep,
// fetch more wood, build the big box and store everything in it.
//
//   node home.spec.mjs <address printed by seasons> <folder for screenshots>
//
// The game must run with --manual-clock on a fresh data folder (slot 1 empty). Taps go through
// the page like a player's; the automation API advances the clock and reads the scene, so checks
// do not depend on how the page lays things out.
import {
  address, advance, check, checkScreen, css, runWalk, shot, shown, slide, slideKey, tap, textAt, passGuide,
} from './lib.mjs';

// Item name -> count of an item grid ("UIRoot/UIMain/Bag/Grid", "UIRoot/UIBigBox/Grid").
async function grid(gridPath) {
  const list = await shown(gridPath);
  const at = new Map(list.map((e) => [e.path, e.text]));
  const out = {};
  for (const e of list) {
    if (!e.path.endsWith('/Root/Name')) continue;
    const cell = e.path.slice(0, -'/Root/Name'.length);
    out[e.text] = Number(at.get(`${cell}/Root/Amount`));
  }
  return out;
}

// The entry of a list whose label at `labelPath` (relative to the entry) reads `label`.
async function entryNamed(listPath, labelPath, label) {
  for (const e of await shown(listPath)) {
    if (e.path.endsWith(`/${labelPath}`) && e.text && e.text.startsWith(label)) {
      return e.path.slice(0, -(labelPath.length + 1));
    }
  }
  throw new Error(`no entry "${label}" under ${listPath}`);
}

runWalk('e2e home', async (page) => {
  // A tap like a player's, delivered; then the waiting screen of whatever it cost runs out.
  const press = async (nodePath, seconds = 1.5) => {
    await tap(page, css(nodePath));
    await advance(seconds);
  };
  const bag = () => grid('UIRoot/UIMain/Bag/Grid');
  const state = async (name) => Number(await textAt(`UIRoot/UIMain/PlayerState/${name}/Amount`));
  const closeNotice = async () => {
    if ((await shown('UIRoot/UIBox')).length) await press('UIRoot/UIBox/Buttons/OkBtn', 0.5);
  };
  const openBuilding = async (name) => {
    await closeNotice();
    await press(await entryNamed('UIRoot/UIMain/UIBuilding/List', 'Name', name), 0.5);
  };
  let buildChecked = false;
  let waitingChecked = false;
  const build = async (name) => {
    await openBuilding('Build');
    if (!buildChecked) {
      buildChecked = true;
      await checkScreen(page, 'build-list');
    }
    const entry = await entryNamed('UIRoot/UIBuild/List', 'Head/Name', name);
    await tap(page, css(`${entry}/BuildBtn`));
    if (!waitingChecked && (await shown('UIRoot/UITime')).length) {
      // The waiting screen while the building goes up: its texts on a card, the body in view.
      waitingChecked = true;
      await checkScreen(page, 'waiting-build');
    }
    await advance(5);
    const listed = (await shown('UIRoot/UIMain/UIBuilding/List')).some((e) => e.text && e.text.startsWith(name));
    check(listed, `${name} is built and listed at home`);
  };
  const goToCamp = async () => {
    await press('UIRoot/UIMain/UIBuilding/HomeButtons/GoOutBtn', 0.5);
    const camp = await entryNamed('UIRoot/UIPlaceList/Items', 'Name', 'Old camp');
    await press(`${camp}/GoBtn`, 5);
  };
  let gathered = false;
  const gather = async (resource, times) => {
    const entry = await entryNamed('UIRoot/UIPlace/Items', 'Name', resource);
    await press(`${entry}/ActBtn`);
    if (!gathered) {
      gathered = true;
      await checkScreen(page, 'gathering');
    }
    for (let i = 1; i < times; i++) await press('UIRoot/UIPlaceResource/Buttons/ActBtn');
    await press('UIRoot/UIPlaceResource/Buttons/GetAllBtn', 0.5);
    await press('UIRoot/UIPlaceResource/BackBtn', 0.5);
  };

  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await press('UIRoot/UISelectArchive/List/UISelectArchiveItem0', 1);
  await passGuide(page);
  await page.locator(css('UIRoot/UIMain/UIBuilding/List')).waitFor();

  // Materials from the old camp.
  await goToCamp();
  await gather('Fallen branches', 11);
  await gather('Loose stones', 10);
  await gather('Dry grass', 21);
  await press('UIRoot/UIPlace/GoHomeBtn', 5);
  let have = await bag();
  check(have.Wood >= 22 && have.Stone >= 10 && have.Grass >= 42,
    `the camp gave wood, stone and grass (${JSON.stringify(have)})`);

  // The make table and the bed.
  await build('Make table');
  await build('Bed');
  check((await textAt('UIRoot/UIBox/Content') || '').length > 0, "the bed's tip is shown when it is done");
  await checkScreen(page, 'notice');
  await page.screenshot({ path: shot('home-1-built.png') });

  // Seven ropes with the count slider: 3.5 hours show as 4.
  await openBuilding('Make table');
  const rope = await entryNamed('UIRoot/Studio/List', 'Name', 'Rope');
  await press(rope, 0.5);
  // The count slider moves in whole pieces, also with the arrow keys.
  await slide(page, css('UIRoot/Studio/StudioHandle/CountSlider'), 6);
  await slideKey(page, css('UIRoot/Studio/StudioHandle/CountSlider'), 'ArrowRight');
  await page.locator(`${css('UIRoot/Studio/StudioHandle/CountRow/Count')}:has-text("7")`).waitFor();
  check(true, 'the arrow key moved the count from 6 to 7');
  check(await textAt('UIRoot/Studio/StudioHandle/TimeRow/Time') === '4 h', 'seven ropes take 4 hours (3.5 rounded to even)');
  const grassBefore = (await bag()).Grass;
  await page.screenshot({ path: shot('home-2-slider.png') });
  await checkScreen(page, 'studio-make');
  await press('UIRoot/Studio/StudioHandle/HandleBtn', 3);
  have = await bag();
  check(have.Rope === 7 && have.Grass === grassBefore - 21, `seven ropes made from 21 grass (${JSON.stringify(have)})`);
  check(await textAt('UIRoot/Studio/StudioHandle/CountRow/Count') === '1', 'the dialog opens again at one piece');
  await press('UIRoot/Studio/BackBtn', 0.5);
  await press('UIRoot/Studio/BackBtn', 0.5);

  // The science table and one row of research: the bag grows by a cell and the row leaves.
  await build('Science table');
  await openBuilding('Science table');
  const pockets = await entryNamed('UIRoot/Studio/List', 'Name', 'Sewn pockets');
  await press(pockets, 0.5);
  await checkScreen(page, 'studio-research');
  check((await shown('UIRoot/Studio/StudioHandle/CountSlider')).length === 0, 'research has no count slider');
  await press('UIRoot/Studio/StudioHandle/HandleBtn', 3);
  const rows = (await shown('UIRoot/Studio/List')).filter((e) => e.path.endsWith('/Name')).map((e) => e.text);
  check(!rows.includes('Sewn pockets'), `the researched row left the list (${rows.join(', ')})`);
  const cells = (await shown('UIRoot/UIMain/Bag/Grid')).filter((e) => /\/UIItem(#\d+)?$/.test(e.path)).length;
  check(cells === 13, `the bag has 13 cells (${cells})`);
  await press('UIRoot/Studio/BackBtn', 0.5);

  // Six hours of sleep on the straw pile: 60 stamina.
  await openBuilding('Bed');
  const staminaBefore = await state('Ps');
  await slide(page, css('UIRoot/UIBed/SleepArea/HourSlider'), 6);
  await page.locator(`${css('UIRoot/UIBed/SleepArea/HourRow/Hour')}:has-text("6")`).waitFor();
  await page.screenshot({ path: shot('home-3-bed.png') });
  await checkScreen(page, 'bed');
  await press('UIRoot/UIBed/SleepArea/SleepBtn', 5);
  const staminaAfter = await state('Ps');
  check(staminaAfter === Math.min(100, staminaBefore + 60), `sleeping 6 hours gave 60 stamina (${staminaBefore} -> ${staminaAfter})`);
  await press('UIRoot/UIBed/BackBtn', 0.5);

  // More wood, then the big box, and everything into it.
  await goToCamp();
  await gather('Fallen branches', 6);
  await press('UIRoot/UIPlace/GoHomeBtn', 5);
  await build('Big box');
  await openBuilding('Big box');
  check(await textAt('UIRoot/UIBigBox/Head/Used') === '0/16', 'the new big box has 16 free cells');
  const bagBefore = await bag();
  // One stack by hand: the big box is a sheet under the bag, so the bag cell takes a page tap.
  await press('UIRoot/UIMain/Bag/Grid/UIItem#0', 0.5);
  const first = Object.keys(bagBefore)[0];
  check((await grid('UIRoot/UIBigBox/Grid'))[first] === bagBefore[first], `a tap moved the ${first} into the box`);
  await press('UIRoot/UIBigBox/Buttons/AllInBtn', 0.5);
  const box = await grid('UIRoot/UIBigBox/Grid');
  check(Object.keys(await bag()).length === 0, 'the bag is empty after "store all"');
  check(Object.entries(bagBefore).every(([id, n]) => box[id] === n), `the box holds what the bag held (${JSON.stringify(box)})`);
  await press('UIRoot/UIBigBox/Buttons/SortBtn', 0.5);
  await page.screenshot({ path: shot('home-4-big-box.png') });
  await checkScreen(page, 'big-box');
  await press('UIRoot/UIBigBox/BackBtn', 0.5);
});
