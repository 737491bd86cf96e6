// The home production walk in the browser: a game brought in through the settings screen's
// import (a farm, a brewery, a trap shed with four slots, a well, a toilet and a bed already
// built), then: build the cooker and cook bread from wheat and water, plant wheat, set traps,
// draw the well's water, relieve oneself, sleep a day, harvest the wheat and collect a catch.
//
//   node production.spec.mjs <address printed by seasons> <folder for screenshots>
//
// The game must run with --manual-clock on a fresh data folder (slot 1 empty).
import {
  address, advance, check, checkScreen, css, runWalk, shot, shown, slide, tap, textAt, typeInto, passGuide,
} from './lib.mjs';

// Spring, day 1; "manage" 2 makes a day of sleep enough for a crop; the trap research gives four
// slots and twice the catch chance.
const GAME = [
  'time#1,6,0&',
  'building#build:0,sleepPlace:0,makeTable:0,farm:0,alco:0,trap:0,well:0,toilet:0,&',
  'bag#stone:6,wood:3,wheat:6,water:3,carrot:4,rope:4,&',
  'skill#manage:2,&',
  'science#trapSize1,trapSize2,trapChance1,trapChance2,&',
  'event#guide,&',
].join('');

// Item name -> count of an item grid.
async function grid(gridPath) {
  const list = await shown(gridPath);
  const at = new Map(list.map((e) => [e.path, e.text]));
  const out = {};
  for (const e of list) {
    if (!e.path.endsWith('/Root/Name')) continue;
    out[e.text] = Number(at.get(`${e.path.slice(0, -'/Root/Name'.length)}/Root/Amount`));
  }
  return out;
}

// The path of the first shown node under `under` whose path ends with `suffix` and whose text
// starts with `label`, minus `strip` trailing segments.
async function findNode(under, suffix, label, strip = 1) {
  for (const e of await shown(under)) {
    if (e.path.endsWith(suffix) && e.text && e.text.startsWith(label)) {
      return e.path.split('/').slice(0, -strip).join('/');
    }
  }
  throw new Error(`no "${label}" under ${under}`);
}

runWalk('e2e production', async (page) => {
  const press = async (nodePath, seconds = 1.5) => {
    await tap(page, css(nodePath));
    await advance(seconds);
  };
  const bag = () => grid('UIRoot/UIMain/Bag/Grid');
  const closeNotice = async () => {
    if ((await shown('UIRoot/UIBox')).length) await press('UIRoot/UIBox/Buttons/OkBtn', 0.5);
  };
  const open = async (name) => {
    await closeNotice();
    await press(await findNode('UIRoot/UIMain/UIBuilding/List', '/Name', name), 0.5);
  };
  // Taps the bag's stack of `name` (a whole stack moves into the open facility).
  const tapBag = async (name) => press(await findNode('UIRoot/UIMain/Bag/Grid', '/Root/Name', name, 2), 0.5);
  const sleepDay = async () => {
    await open('Bed');
    await slide(page, css('UIRoot/UIBed/SleepArea/HourSlider'), 24);
    await press('UIRoot/UIBed/SleepArea/SleepBtn', 10);
    await press('UIRoot/UIBed/BackBtn', 0.5);
  };

  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await press('UIRoot/UISelectArchive/List/UISelectArchiveItem0', 1);
  await passGuide(page);
  await page.locator(css('UIRoot/UIMain/UIBuilding/List')).waitFor();
  await closeNotice();

  // The game comes in through the settings screen's import.
  await press('UIRoot/UIMain/UIBuilding/HomeButtons/SettingBtn', 0.5);
  await press('UIRoot/UISetting/Commands/ImportBtn', 0.5);
  await typeInto(page, css('UIRoot/UISetting/ImportArea/ImportInput'), GAME);
  await press('UIRoot/UISetting/ImportArea/ImportOkBtn', 0.5);
  await press(await findNode('UIRoot', '/MessageBoxUI/Buttons/OkBtn/Text', ''), 1);
  let have = await bag();
  check(have.Wheat === 6 && have.Carrot === 4, `the imported bag is there (${JSON.stringify(have)})`);

  // Build the cooker.
  await open('Build');
  await press(`${await findNode('UIRoot/UIBuild/List', '/Head/Name', 'Cooker', 2)}/BuildBtn`, 5);
  await closeNotice();
  check((await shown('UIRoot/UIMain/UIBuilding/List')).some((e) => e.text === 'Cooker'), 'the cooker is built');

  // Plant wheat on the farm.
  await open('Farm');
  await checkScreen(page, 'farm');
  const wheat = await findNode('UIRoot/UIWaitMake/List', '/Head/Name', 'Wheat', 2);
  await press(`${wheat}/StartBtn`, 2);
  check((await textAt('UIRoot/UIWaitMake/Slots/UIWaitMakeTopItem/Content/Name')) === 'Wheat', 'wheat grows in the first plot');
  await press('UIRoot/UIWaitMake/BackBtn', 0.5);

  // Four snares in the trap shed.
  await open('Trap shed');
  await checkScreen(page, 'trap');
  for (let i = 0; i < 4; i++) {
    await press(`${await findNode('UIRoot/UITrap/List', '/Name', 'Trap[Rabbit snare]')}/SetBtn`, 0.5);
  }
  const waiting = (await shown('UIRoot/UITrap/Slots')).filter((e) => e.path.endsWith('/Content/Name')).length;
  check(waiting === 4, `four traps wait (${waiting})`);
  await press('UIRoot/UITrap/BackBtn', 0.5);

  // Cook bread: the two stacks go in from the bag, which stays usable under the sheet.
  await open('Cooker');
  await tapBag('Wheat');
  await tapBag('Water');
  check((await textAt('UIRoot/UICooker/Recipe/DishName')) === 'Bread', 'wheat and water make bread');
  await checkScreen(page, 'cooker');
  await page.screenshot({ path: shot('production-1-cooker.png') });
  await press('UIRoot/UICooker/Recipe/CookBtn', 1);
  await press('UIRoot/UICooker/Slots/Finished/UIItem', 0.5);
  have = await bag();
  check(have.Bread === 1, `the bread is in the bag (${JSON.stringify(have)})`);
  await press('UIRoot/UICooker/FormulaBtn', 0.5);
  check((await shown('UIRoot/UICooker/Formula/List')).some((e) => (e.text || '').startsWith('Bread = ')), 'the formula book lists bread');
  await checkScreen(page, 'cooker-formula');
  await press('UIRoot/UICooker/BackBtn', 0.5);
  await press('UIRoot/UICooker/BackBtn', 0.5);

  // Draw the well's water.
  const waterBefore = (await bag()).Water || 0;
  await open('Well');
  await checkScreen(page, 'well');
  await press('UIRoot/UIWell/Content/Water/UIItem', 0.5);
  have = await bag();
  check(have.Water === waterBefore + 10, `ten water drawn (${have.Water})`);
  await press('UIRoot/UIWell/BackBtn', 0.5);

  // The toilet.
  await open('Toilet');
  await press('UIRoot/UIToilet/Relief/Actions/ShitBtn', 1);
  check((await textAt('UIRoot/UIToilet/Relief/Actions/ShitBtn/Text')) === '24', 'relief cools down for a day');
  await checkScreen(page, 'toilet');
  await press('UIRoot/UIToilet/Relief/Actions/Shit/UIItem', 0.5);
  check((await bag()).Dung === 4, 'the dung is in the bag');
  await press('UIRoot/UIToilet/BackBtn', 0.5);

  // A day of sleep: the wheat is ripe and a trap has caught something.
  await sleepDay();
  await open('Farm');
  check((await textAt('UIRoot/UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn/Text')) === 'Collect', 'the wheat is ripe');
  const wheatBefore = (await bag()).Wheat || 0;
  await press('UIRoot/UIWaitMake/Slots/UIWaitMakeTopItem/Content/HarvestBtn', 0.5);
  have = await bag();
  check(have.Wheat === wheatBefore + 18, `18 wheat harvested (${have.Wheat - wheatBefore})`);
  await press('UIRoot/UIWaitMake/BackBtn', 0.5);

  let collected = false;
  for (let night = 0; night < 3 && !collected; night++) {
    await open('Trap shed');
    const caught = (await shown('UIRoot/UITrap/Slots')).find((e) => e.path.endsWith('/Content/GetBtn'));
    if (caught) {
      const before = JSON.stringify(await bag());
      await press(caught.path, 0.5);
      collected = JSON.stringify(await bag()) !== before;
      await page.screenshot({ path: shot('production-2-catch.png') });
    }
    await press('UIRoot/UITrap/BackBtn', 0.5);
    if (!collected) await sleepDay();
  }
  check(collected, 'a trap caught something overnight and it was collected');
});
