// The browser walk through a new game, driven by Playwright in headless Chromium:
// slot screen -> new game in slot 1 -> home screen (bag, states, clock, buildings) -> out to a
// place and home again (time passes) -> bread's details -> eat it (satiety and its colour change).
// Then requests the server must refuse, each of which must leave the scene as it was.
//
//   node walk.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, api, auth, base, check, checkScreen, json, node, request, revision, runWalk, shot, tap,
  textOf, usable, passGuide,
} from './lib.mjs';

runWalk('e2e', async (page) => {
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  check(!page.url().includes('token='), 'the token leaves the address bar');
  // The page brings its own fonts (Chinese too) and its icon.
  const fonts = await page.evaluate(async () => {
    const faces = ['16px "Seasons Latin"', '16px "Seasons SC"', '16px "Seasons TC"'];
    const loaded = await Promise.all(faces.map((f) => document.fonts.load(f, '秋a').then((l) => l.length)));
    return { loaded, chinese: document.fonts.check('16px "Seasons SC"', '秋天') };
  });
  check(fonts.loaded.every((n) => n > 0) && fonts.chinese, `the page's fonts load (${JSON.stringify(fonts)})`);
  const icon = await api('GET', '/favicon.ico');
  check(icon.status === 200, `the page has a favicon (${icon.status})`);

  // The logo hands over to the slot screen once its time has passed.
  await advance(2);
  const slots = page.locator(node('UISelectArchive', 'List'));
  await slots.waitFor();
  check(await slots.locator('button').count() === 5, 'the slot screen lists five slots');
  await page.screenshot({ path: shot('1-slots.png') });
  await checkScreen(page, 'slots');

  await tap(page, node('UISelectArchive', 'List', 'UISelectArchiveItem0'));
  const home = page.locator(node('UIMain'));
  await home.waitFor();
  await passGuide(page);
  const bag = node('UIMain', 'Bag', 'Grid');
  await page.locator(`${bag} >> text=Bread`).waitFor();
  const bagText = await textOf(page, bag);
  check(['Axe', 'Water', 'Bread'].every((t) => bagText.includes(t)), `the bag holds axe, water and bread (${bagText})`);
  const states = await textOf(page, node('UIMain', 'PlayerState'));
  check(['Satiety', 'Hydration', 'Health', 'Stamina', 'Sanity'].every((t) => states.includes(t)), 'the six states are shown');
  const clockBefore = await textOf(page, node('UIMain', 'Season'));
  check(/Day 1/.test(clockBefore), `the clock shows day 1 (${clockBefore})`);
  check((await textOf(page, node('UIMain', 'UIBuilding', 'List'))).includes('Build'), 'the building list offers the build menu');
  const tint = async () => page.locator(node('UIMain', 'Season', 'TimeColor')).evaluate((e) => e.style.getPropertyValue('--img'));
  const tintBefore = await tint();
  await page.screenshot({ path: shot('2-home.png') });
  await checkScreen(page, 'home');

  // Out to the first place and back home: the hours pass. Each way shows the waiting screen as
  // its tap lands, so once the home screen takes input again the page shows the journey's end.
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  await page.locator(node('UIPlaceList', 'Items')).waitFor();
  await checkScreen(page, 'place-list');
  await tap(page, page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem', 'GoBtn')).first());
  await checkScreen(page, 'waiting');
  await advance(5);
  await usable(page, node('UIPlace'));
  await checkScreen(page, 'place');
  await tap(page, node('UIPlace', 'GoHomeBtn'));
  await advance(5);
  await page.locator(node('UIPlace')).waitFor({ state: 'hidden' });
  await usable(page, node('UIMain'));
  const tintAfter = await tint();
  check(tintAfter !== tintBefore, `the clock moved (hour tint ${tintBefore} -> ${tintAfter})`);

  const satiety = node('UIMain', 'PlayerState', 'Full');
  const amount = async () => Number(await textOf(page, `${satiety} [data-name="Amount"]`));
  const colour = async () => page.locator(satiety).evaluate((e) => getComputedStyle(e).backgroundColor);
  const satietyBefore = await amount();
  const colourBefore = await colour();
  check(satietyBefore < 100, `satiety fell while away (${satietyBefore})`);

  // Bread: its details, then eat it.
  await tap(page, `${bag} button:has-text("Bread")`);
  const detail = node('UIMain', 'Detial');
  await page.locator(`${detail} [data-name="Line1"]:has-text("Bread")`).waitFor();
  const useBtn = page.locator(node('UIMain', 'Detial', 'Buttons', 'UseBtn'));
  check((await useBtn.innerText()).includes('Eat'), 'the details offer to eat the bread');
  await page.screenshot({ path: shot('3-bread.png') });
  await checkScreen(page, 'home-details');
  await tap(page, useBtn);
  await page.waitForFunction(({ sel, before }) => {
    const t = document.querySelector(`${sel} [data-name="Amount"]`);
    return t && Number(t.innerText.trim()) !== before;
  }, { sel: satiety, before: satietyBefore });
  const satietyAfter = await amount();
  check(satietyAfter === Math.min(100, satietyBefore + 30), `eating bread raised satiety ${satietyBefore} -> ${satietyAfter}`);
  check((await colour()) !== colourBefore, 'the satiety tile changed colour');
  await page.locator(`${bag} button:has-text("Bread") >> text=1`).waitFor();
  check(true, 'one bread is left');
  await page.screenshot({ path: shot('4-after-eating.png') });

  // Requests the server must refuse, changing nothing.
  const before = await revision();
  const tapBody = JSON.stringify({ type: 'tap', path: 'UIRoot/UIMain/Detial/Buttons/UseBtn' });
  const big = JSON.stringify({ type: 'text', path: 'x', value: 'a'.repeat(70000) });
  const refused = [
    ['no token', { body: tapBody, headers: { 'Content-Type': 'application/json' } }, 401],
    ['a wrong token', { body: tapBody, headers: { 'Content-Type': 'application/json', 'X-Seasons-Token': '0'.repeat(64) } }, 401],
    ['a foreign Host', { body: tapBody, headers: { ...json, Host: `evil.example:${base.port}` } }, 403],
    ['a foreign Origin', { body: tapBody, headers: { ...json, Origin: 'http://evil.example' } }, 403],
    ['not JSON', { body: tapBody, headers: { ...auth, 'Content-Type': 'text/plain' } }, 415],
    ['a malformed body', { body: '{"type": "tap", "path": ', headers: json }, 400],
    ['an unknown node', { body: JSON.stringify({ type: 'tap', path: 'UIRoot/UIMain/NoSuchNode' }), headers: json }, 404],
    ['a body over 64 KB', { body: big, headers: { ...json, 'Content-Length': String(Buffer.byteLength(big)) } }, 413],
    ['a chunked body', { body: tapBody, headers: { ...json, 'Transfer-Encoding': 'chunked' } }, 411],
  ];
  for (const [what, opts, status] of refused) {
    // Refused on its headers, the connection closes; a client still writing its body may see
    // that instead of the answer.
    const r = await request('POST', '/api/input', opts).catch((e) => ({ status: `closed (${e.code})` }));
    const closedEarly = typeof r.status === 'string' && (status === 411 || status === 413);
    check(r.status === status || closedEarly, `${what} is refused with ${status} (got ${r.status})`);
  }
  const hidden = await request('POST', '/api/input', {
    body: JSON.stringify({ type: 'tap', path: 'UIRoot/UIPlace/GoHomeBtn' }), headers: json,
  });
  check(hidden.status >= 400 && hidden.status < 500, `a tap on a hidden node is refused (got ${hidden.status})`);
  check(await revision() === before, 'the refused requests changed nothing');
  check((await amount()) === satietyAfter, 'satiety is as it was');
  const origins = await request('GET', '/api/scene', { headers: { ...auth, Host: 'localhost.evil.example' } });
  check(origins.status === 403, `reading the scene under a foreign Host is refused (got ${origins.status})`);
});
