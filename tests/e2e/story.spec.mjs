// The story in the browser: the guide quest of a new game; then a game brought up through the
// archive route with a robbery waiting at home: a repeatable errand at the crossroads with the
// count buttons, the theft found on coming home, joining Ember town, and the stone altar solved.
//
//   node story.spec.mjs <address printed by seasons> <folder for screenshots>
//
// The game must run with --manual-clock on a fresh data folder.
import {
  address, advance, bringUp, check, checkScreen, node, passGuide, runWalk, shot, squash, tap, textOf,
  usable,
} from './lib.mjs';

// Day 3, the ways to the crossroads, Ember town and the temple open, 30 gold and the five stones
// in the bag, and a robber who took three breads while the player was out.
const GAME = [
  'time#3,8,0',
  'playerstate#temp:0,full:100,moist:100,hp:100,ps:100,san:100,',
  'building#build:0,bigBox:0,',
  'placeOpen#camp,crossroad,fire,temple,',
  'event#guide,tramp,townRumor,stoneScroll1,stoneScroll2,',
  'bag#gold:30,stoneSky:1,stoneWater:1,stoneDeep:1,stoneSoul:1,stoneFire:1,',
  'robberData#50,0,bread:3,',
].join('&') + '&';

runWalk('e2e story', async (page) => {
  const quest = (...names) => node('UIQuest', ...names);
  const goTo = async (placeName) => {
    await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
    const entry = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: placeName });
    await entry.waitFor();
    await tap(page, entry.locator('[data-name="GoBtn"]'));
    await advance(5);
    await page.locator(node('UIPlace')).waitFor();
    await usable(page, node('UIPlace'));
  };
  const openEntry = async (name) => {
    const entry = page.locator(node('UIPlace', 'Items', 'UIPlaceItem')).filter({ hasText: name });
    await entry.waitFor();
    await tap(page, entry.locator('[data-name="ActBtn"]'));
  };
  const goHome = async () => {
    await tap(page, node('UIPlace', 'GoHomeBtn'));
    await advance(5);
  };
  const bagText = async () => squash(await textOf(page, node('UIMain', 'Bag', 'Grid')));

  // A new game: the guide quest comes first, with only the way out.
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await tap(page, node('UISelectArchive', 'List', 'UISelectArchiveItem0'));
  await page.locator(quest()).waitFor();
  check((await textOf(page, quest('Title'))).includes('A cold morning'), 'the guide quest opens a new game');
  check(!(await page.locator(quest('BackBtn')).isVisible()), 'the guide has no way back');
  check((await textOf(page, quest('Buttons', 'Act2Btn'))).includes("Let's go"), 'the guide sets off with "Let\'s go"');
  await checkScreen(page, 'story-guide');
  await passGuide(page);
  await page.locator(node('UIMain', 'UIBuilding')).waitFor();

  // The later game, through the archive route.
  await bringUp(page, GAME, { slot: 1, what: 'the later game', ready: false });
  await page.locator(`${node('UIMain', 'Bag', 'Grid')} >> text=Gold`).waitFor();
  check(!(await page.locator(quest()).isVisible()), 'a game past its guide opens at home');

  // A repeatable errand: ten at once.
  await goTo('Crossroads');
  await openEntry('The peddler');
  await page.locator(quest('Count')).waitFor();
  await tap(page, quest('Count', 'X10Btn'));
  check((await textOf(page, quest('Count', 'CountText'))).includes('10'), 'the count is 10');
  await checkScreen(page, 'story-errand');
  await tap(page, quest('Buttons', 'ActBtn'));
  const reward = squash(await textOf(page, quest('Grid')));
  check(/10/.test(reward), `ten scrolls wait in the grid (${reward})`);
  await tap(page, quest('Count', 'X2Btn'));
  await tap(page, quest('Buttons', 'ActBtn'));  // 40 gold asked, 10 held: refused
  check(/10/.test(squash(await textOf(page, quest('Grid')))), 'a hand-over the bag cannot pay changes nothing');
  await tap(page, quest('Buttons', 'GetAllBtn'));
  await tap(page, quest('BackBtn'));
  await page.locator(quest()).waitFor({ state: 'hidden' });

  // Home again: the theft is found.
  await goHome();
  const robber = node('UIRobber');
  await page.locator(robber).waitFor();
  const report = squash(await textOf(page, node('UIRobber', 'Dialog')));
  check(/Bread:3/.test(report), `the robber screen lists the stolen bread (${report})`);
  await checkScreen(page, 'story-robber');
  await tap(page, node('UIRobber', 'Buttons', 'GetAllBtn'));
  await tap(page, node('UIRobber', 'Buttons', 'TakeItBtn'));
  await page.locator(robber).waitFor({ state: 'hidden' });
  const bag = await bagText();
  check(/scroll/i.test(bag) && /Traces/.test(bag), `the scrolls and the robber's traces are in the bag (${bag})`);

  // Ember town: join, then the supplies.
  await goTo('Ember town');
  await openEntry('Ember town council');
  const town = (...names) => node('UITownEvent', ...names);
  await page.locator(town('Buttons', 'JoinBtn')).waitFor();
  await checkScreen(page, 'story-town-join');
  await tap(page, town('Buttons', 'JoinBtn'));
  await page.locator(town('Buttons', 'ReadyBtn')).waitFor();
  await tap(page, town('Buttons', 'ReadyBtn'));
  await page.locator(town('Grid')).waitFor();
  await checkScreen(page, 'story-town-supplies');
  await tap(page, town('Buttons', 'GetAllBtn'));
  await tap(page, town('BackBtn'));
  await page.locator(town()).waitFor({ state: 'hidden' });
  await goHome();
  check(/Fire bomb|bomb/i.test(await bagText()), 'the town\'s supplies are in the bag');

  // The stone altar: each stone on its own point.
  await goTo('Temple of stones');
  await openEntry('The stone altar');
  const altar = (...names) => node('UIStone', ...names);
  await page.locator(altar('Altar')).waitFor();
  const stones = ['Sky', 'Water', 'Deep', 'Soul', 'Fire'];
  for (let i = 0; i < stones.length; i++) {
    const cell = page.locator(`${node('UIMain', 'Bag', 'Grid')} button`).filter({ hasText: `${stones[i]} stone` });
    await tap(page, cell);
    await tap(page, altar('Altar', `Point${i + 1}`, 'ActBtn'));
  }
  await checkScreen(page, 'story-altar');
  await tap(page, `${altar()} > [data-name="ActBtn"]`);
  await page.locator(altar('Dialog')).waitFor();
  const done = squash(await textOf(page, altar('Dialog')));
  check(done.length > 0 && !(await page.locator(altar('Altar')).isVisible()), `the altar is solved (${done})`);
  await page.screenshot({ path: shot('story-altar-solved.png') });
  await tap(page, altar('BackBtn'));
  check(!/stone/i.test(await bagText()), 'the stones were spent on the altar');
});
