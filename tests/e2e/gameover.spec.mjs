// Death, game over and the next generation, in headless Chromium, on a game brought up through
// the automation API's archive route. A character with one point of satiety left goes out and
// starves on the way -> the game-over screen (nothing under it takes a tap) -> continue through
// the house ad, watched to its end -> back at the last save -> starves again -> start over -> a
// new game. Then a game at the temple with the altar open: raise a talent and find what the next
// life inherited in its bag. Needs a game of its own (manual clock, fixed seed).
//
//   node gameover.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, api, bringUp, check, checkScreen, node, revision, runWalk, shot, tap, textAt, textOf,
  usable,
} from './lib.mjs';

const SLOT = 3;
const STARVING = [
  'time#3,8,0',
  'playerstate#temp:0,full:1,moist:100,hp:100,ps:100,san:100,',
  'placeOpen#camp,',
  'event#guide,',
  'bag#water:2,wood:7,',
].join('&') + '&';
const AT_THE_ALTAR = [
  'time#5,8,0',
  'playerstate#temp:0,full:100,moist:100,hp:100,ps:100,san:100,',
  'placeOpen#camp,temple,',
  'event#guide,stoneScroll1,sealHeart5,',
  'bag#sauronHeart2:10,wood:35,rope:5,arrow:11,',
].join('&') + '&';

// Moves the clock on, then waits until the page shows what the game has drawn by then.
async function advanceShown(page, seconds) {
  await advance(seconds);
  const rev = await revision();
  await page.waitForFunction((r) => window.seasons.rev >= r, rev);
}

async function bringUpAt(page, text, what) {
  await bringUp(page, text, { slot: SLOT, what, seconds: 1 });
}

const satiety = () => textAt('UIRoot/UIMain/PlayerState/Full/Amount');

// Goes out to the camp (an hour away); with one point of satiety the character starves on the way.
async function starve(page) {
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  const camp = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: 'Old camp' });
  await camp.waitFor();
  await tap(page, camp.locator('[data-name="GoBtn"]'));
  await advanceShown(page, 5);
  await page.locator(node('UIGameOver')).waitFor();
}

async function answerOk(page) {
  const box = node('MessageBoxUI');
  await page.locator(box).waitFor();
  await tap(page, node('MessageBoxUI', 'Buttons', 'OkBtn'));
}

runWalk('e2e gameover', async (page) => {
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await bringUpAt(page, STARVING, 'a starving character');
  check(await satiety() === '1', `one point of satiety is left (${await satiety()})`);

  // --- death -----------------------------------------------------------------------------------
  await starve(page);
  const reason = await textOf(page, node('UIGameOver', 'ReasonText'));
  check(/hunger|starv/i.test(reason), `the game-over screen gives the reason (${reason})`);
  await page.screenshot({ path: shot('gameover-1-screen.png') });
  await checkScreen(page, 'game-over');
  // The game is frozen behind it: the page makes the home screen inert and the game refuses a tap.
  check(await page.locator(node('UIMain')).evaluate((el) => !!el.closest('[inert]')),
    'the home screen under the game-over screen is inert in the page');
  const under = await api('POST', '/api/input',
    JSON.stringify({ type: 'tap', path: 'UIRoot/UIMain/UIBuilding/HomeButtons/GoOutBtn' }));
  check(under.status === 409, `a tap under the game-over screen is refused (${under.status})`);

  // --- continue through the house ad -------------------------------------------------------------
  await tap(page, node('UIGameOver', 'Buttons', 'ContinueBtn'));
  await answerOk(page);
  const ad = node('HouseAd');
  await page.locator(ad).waitFor();
  const countdown = await textOf(page, node('HouseAd', 'CountdownText'));
  check(/5/.test(countdown), `the house ad counts down from 5 seconds (${countdown})`);
  check(await page.locator(node('HouseAd', 'CloseBtn')).isEnabled(), 'the house ad can be closed at once');
  await checkScreen(page, 'house-ad');
  await advanceShown(page, 5.1);
  const earned = await textOf(page, node('HouseAd', 'CountdownText'));
  check(/earned/i.test(earned), `the ad watched to its end earns the reward (${earned})`);
  check(await page.locator(node('UIGameOver')).isVisible(), 'the game-over screen waits until the ad is closed');
  await tap(page, node('HouseAd', 'CloseBtn'));
  await page.locator(node('UIGameOver')).waitFor({ state: 'hidden' });
  await usable(page, node('UIMain'));
  check(await satiety() === '1', `back at the last save: satiety 1 again (${await satiety()})`);
  const bagText = await textOf(page, node('UIMain', 'Bag', 'Grid'));
  check(/Wood/.test(bagText) && /Water/.test(bagText), `the saved bag is back (${bagText})`);
  await page.screenshot({ path: shot('gameover-2-continued.png') });

  // --- die again, start over ------------------------------------------------------------------
  await starve(page);
  check(true, 'the character starved again');
  await tap(page, node('UIGameOver', 'Buttons', 'ReplayBtn'));
  await answerOk(page);
  await page.locator(node('UIGameOver')).waitFor({ state: 'hidden' });
  await usable(page, node('UIMain'));
  const fresh = await textOf(page, node('UIMain', 'Bag', 'Grid'));
  check(!/Wood/.test(fresh), `a new game: the old bag is gone (${fresh})`);
  check(Number(await satiety()) > 1, `a new game: satiety is full again (${await satiety()})`);
  await page.screenshot({ path: shot('gameover-3-new-game.png') });

  // --- the altar -------------------------------------------------------------------------------
  await bringUpAt(page, AT_THE_ALTAR, 'a game with the altar open');
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  const temple = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: 'Temple' });
  await temple.waitFor();
  await tap(page, temple.locator('[data-name="GoBtn"]'));
  await advanceShown(page, 10);
  await page.locator(node('UIPlace')).waitFor();
  await usable(page, node('UIPlace'));
  const altarEntry = page.locator(node('UIPlace', 'Items', 'UIPlaceItem')).filter({ hasText: 'altar' });
  await tap(page, altarEntry.locator('[data-name="ActBtn"]'));
  const altar = node('UIGeneration');
  await page.locator(altar).waitFor();
  const talents = page.locator(node('UIGeneration', 'ItemGrid', 'UIGenerationItem'));
  check(await talents.count() === 6, `the altar lists the six talents (${await talents.count()})`);
  const physique = talents.filter({ hasText: 'Physique' });
  const need = await textOf(page, `${node('UIGeneration', 'ItemGrid')} [data-name="UIGenerationItem"]:first-child [data-name="NeedText"]`);
  check(/2/.test(need), `the first talent costs 2 dark hearts (${need})`);
  await checkScreen(page, 'altar');
  await tap(page, physique.locator('[data-name="GenerationBtn"]'));
  await page.locator(altar).waitFor({ state: 'hidden' });
  await advanceShown(page, 1);
  await usable(page, node('UIMain'));
  const inherited = await textOf(page, node('UIMain', 'Bag', 'Grid'));
  check(/Wood\s*4/.test(inherited), `the next life has 4 wood of 35 (${inherited})`);
  check(/Arrow\s*2/.test(inherited), `the next life has 2 arrows of 11 (${inherited})`);
  check(!/Rope/.test(inherited), 'the 5 ropes did not pass');
  check(!/Dark heart/.test(inherited), 'the 8 hearts left did not pass');
  const clock = await textAt('UIRoot/UIMain/Season/TimeRow/TimeText');
  check(/Gen 1/.test(clock || ''), `the clock shows the first new generation (${clock})`);
  await page.screenshot({ path: shot('gameover-4-next-life.png') });
});
