// A dungeon run, in headless Chromium: a late game brought up through the automation API's
// archive route (the dungeon gate open, a sword, a rope and a return scroll in the bag, the Sky
// dungeon known to floor 6) -> travel to the gate -> enter the Sky dungeon -> search rooms until
// a monster shows -> fight it with the sword and win -> take the loot -> the next rooms -> climb
// down the rope -> read the scroll to leave. Needs a game of its own (started at the logo,
// manual clock, fixed seed).
//
//   node dungeon.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, bringUp, check, checkScreen, node, revision, runWalk, shot, slide, tap, textOf, usable,
} from './lib.mjs';

// Moves the clock on, then waits until the page shows what the game has drawn by then, so what
// is visible can decide the next step.
async function advanceShown(page, seconds) {
  await advance(seconds);
  const rev = await revision();
  await page.waitForFunction((r) => window.seasons.rev >= r, rev);
}

const LATE_GAME = [
  'time#3,8,0',
  'playerstate#temp:0,full:100,moist:100,hp:100,ps:100,san:100,',
  'placeOpen#camp,dunguen,',
  'bag#water:2,bread:2,ironSword:1,dungeonRope:1,scroll:1,',
  'dungeonDeepest#6,1,1,1,1,1,',
  'weapon#ironSword,noWeapon',
].join('&') + '&';

runWalk('e2e dungeon', async (page) => {
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await bringUp(page, LATE_GAME, { slot: 4, what: 'the late game', guide: true });
  const bag = node('UIMain', 'Bag', 'Grid');
  await page.locator(`${bag} >> text=Iron sword`).waitFor();
  check(true, 'the late game has the sword in the bag');

  // To the gate and in.
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  const gate = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: 'Dungeon gate' });
  await gate.waitFor();
  await tap(page, gate.locator('[data-name="GoBtn"]'));
  await advance(8);
  await page.locator(node('UIPlace')).waitFor();
  await usable(page, node('UIPlace'));
  const sky = page.locator(node('UIPlace', 'Items', 'UIPlaceItem')).filter({ hasText: 'Sky' }).locator('[data-name="DungeonBtn"]');
  check((await sky.innerText()).includes('(6/50)'), 'the Sky entry shows the deepest floor reached');
  await tap(page, sky);
  const dungeon = node('UIDungeon');
  await page.locator(dungeon).waitFor();
  await usable(page, dungeon);
  check((await textOf(page, node('UIDungeon', 'FloorLine'))).includes('Floor 1'), 'the run starts on floor 1');
  check(await page.locator(node('UIDungeon', 'MoveButtons', 'RopeBtn')).isVisible(), 'the rope can be used (deepest floor 6)');
  await checkScreen(page, 'dungeon-entry');

  // Search until a monster shows.
  const battle = node('UIBattle');
  let moves = 0;
  for (; moves < 40; moves += 1) {
    await tap(page, node('UIDungeon', 'MoveButtons', 'SearchBtn'));
    await advanceShown(page, 2);
    if (await page.locator(battle).isVisible()) break;
    await usable(page, dungeon);
    const tip = await textOf(page, node('UIDungeon', 'Tip'));
    check(tip.length > 0, `room ${moves + 2} says what it holds (${tip})`);
    // Treasure and keys go into the bag, so the next room starts empty-handed.
    const getAll = page.locator(node('UIDungeon', 'RoomButtons', 'GetAllBtn'));
    if (await getAll.isVisible()) await tap(page, getAll);
  }
  await page.locator(battle).waitFor();
  await usable(page, battle);
  check(true, `a monster after ${moves + 1} searches`);
  const row = node('UIBattle', 'Choices', 'Choice1');
  check((await textOf(page, `${row} [data-name="ActBtn"]`)).length > 0, 'the sword row has its attack button');
  check(/vs/.test(await textOf(page, `${row} [data-name="Damage"]`)), 'the sword row shows the damage exchange');
  await checkScreen(page, 'battle');

  // Fight with the sword until the monster falls, then take the loot.
  const loot = node('UIPlaceResource');
  const fight = async (first) => {
    for (let i = 0; i < 30; i += 1) {
      if (!(await page.locator(battle).isVisible())) break;
      await tap(page, `${row} [data-name="ActBtn"]`);
      await advanceShown(page, 0.5);
      if (first && i === 0 && (await page.locator(battle).isVisible())) {
        check(/damage|missed/.test(await textOf(page, node('UIBattle', 'LogScroll'))), 'the battle log tells the first exchange');
      }
    }
    // The win's loot screen follows the battle's last waiting bar: move the clock on until it shows.
    for (let i = 0; i < 20 && !(await page.locator(loot).isVisible()); i += 1) await advanceShown(page, 0.5);
    await page.locator(loot).waitFor();
    await usable(page, loot);
    if (first) await page.screenshot({ path: shot('dungeon-loot.png') });
    await tap(page, node('UIPlaceResource', 'Buttons', 'GetAllBtn'));
    await tap(page, node('UIPlaceResource', 'BackBtn'));
    await page.locator(loot).waitFor({ state: 'hidden' });
    await page.locator(dungeon).waitFor();
    await usable(page, dungeon);
  };
  await fight(true);
  check(true, 'closing the loot leads to the next room');

  // A few more rooms, sneaking; a monster met on the way is fought too.
  const rooms = new Set();
  for (let i = 0; i < 4; i += 1) {
    await tap(page, node('UIDungeon', 'MoveButtons', 'SneakBtn'));
    await advanceShown(page, 2);
    if (await page.locator(battle).isVisible()) {
      await usable(page, battle);
      await fight(false);
    }
    await usable(page, dungeon);
    rooms.add(await textOf(page, node('UIDungeon', 'Tip')));
    const getAll = page.locator(node('UIDungeon', 'RoomButtons', 'GetAllBtn'));
    if (await getAll.isVisible()) await tap(page, getAll);
  }
  check(/Rooms: [2-9]/.test(await textOf(page, node('UIDungeon', 'FloorLine'))), 'the room count grew with the moves');
  check(rooms.size >= 1, `the rooms said what they hold (${[...rooms].join(' | ')})`);

  // The rope: down to floor 4 of the 6 reached.
  const rope = page.locator(node('UIDungeon', 'MoveButtons', 'RopeBtn'));
  if (await rope.isVisible()) {
    await tap(page, rope);
    await page.locator(node('UIDungeon', 'RopeArea')).waitFor();
    check((await textOf(page, node('UIDungeon', 'Tip'))).includes('floor 6'), 'the rope starts at the deepest floor');
    await slide(page, node('UIDungeon', 'RopeArea', 'RopeSlider'), 4);
    await page.locator(`${node('UIDungeon', 'Tip')}:has-text("floor 4")`).waitFor();
    await checkScreen(page, 'dungeon-rope');
    await tap(page, node('UIDungeon', 'RopeArea', 'RopeGoBtn'));
    await advance(3);
    await usable(page, dungeon);
    check((await textOf(page, node('UIDungeon', 'FloorLine'))).includes('Floor 4'), 'the rope led to floor 4');
  } else {
    check(false, 'the rope button is shown after the battle');
  }

  // Leave with the return scroll.
  await tap(page, `${bag} button:has-text("Return scroll")`);
  await page.locator(`${node('UIMain', 'Detial')} [data-name="Line1"]:has-text("scroll")`).waitFor();
  await tap(page, node('UIMain', 'Detial', 'Buttons', 'UseBtn'));
  await page.locator(dungeon).waitFor({ state: 'hidden' });
  check(true, 'the scroll took the character out of the dungeon');
  await page.screenshot({ path: shot('dungeon-left.png') });
});
