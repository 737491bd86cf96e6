// The browser walk through a new game, driven by Playwright in headless Chromium:
// slot screen -> new game in slot 1 -> home screen (bag, states, clock, buildings) -> out to a
// place and home again (time passes) -> bread's details -> eat it (satiety and its colour change).
// Then requests the server must refuse, each of which must leave the scene as it was.
//
//   node walk.mjs <address printed by seasons> <folder for screenshots>
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [address, artifacts] = process.argv.slice(2);
if (!address || !artifacts) {
  console.error('usage: node walk.mjs <address> <artifact folder>');
  process.exit(2);
}
mkdirSync(artifacts, { recursive: true });
const base = new URL(address);
const token = base.searchParams.get('token');
const origin = `${base.protocol}//${base.host}`;

function findChromium() {
  if (process.env.SEASONS_CHROMIUM) return process.env.SEASONS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (_) { /* next */ }
  }
  throw new Error('no Chromium on PATH (set SEASONS_CHROMIUM to its full path)');
}

// --- the automation API ------------------------------------------------------------------------

// A raw request, so that the tests can send what a browser never would (a foreign Host header).
function request(method, urlPath, { body, headers = {} } = {}) {
  const all = { Host: base.host, ...headers };
  if (body !== undefined && !all['Content-Length'] && !all['Transfer-Encoding']) {
    all['Content-Length'] = String(Buffer.byteLength(body));
  }
  return new Promise((resolve, reject) => {
    const req = http.request({
      host: base.hostname, port: base.port, method, path: urlPath, headers: all,
    }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (c) => { text += c; });
      res.on('end', () => resolve({ status: res.statusCode, text }));
    });
    req.on('error', reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

const auth = { 'X-Seasons-Token': token };
const json = { ...auth, 'Content-Type': 'application/json' };

async function advance(seconds) {
  const r = await request('POST', '/api/advance', { body: JSON.stringify({ seconds }), headers: json });
  if (r.status !== 200) throw new Error(`advance refused: ${r.status} ${r.text}`);
}

async function revision() {
  const r = await request('GET', '/api/info', { headers: auth });
  if (r.status !== 200) throw new Error(`info refused: ${r.status}`);
  return JSON.parse(r.text).revision;
}

// --- checks --------------------------------------------------------------------------------------

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// Nodes are found by their names, as the game names them ("UIMain", "Bag", "Grid" ...).
const node = (...names) => names.map((n) => `[data-name="${n}"]`).join(' ');

async function textOf(page, selector) {
  return (await page.locator(selector).first().innerText()).trim();
}

async function main() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: findChromium(), args, timeout: 30000 });
  try {
    const page = await browser.newPage({ viewport: { width: 412, height: 880 } });
    page.setDefaultTimeout(10000);
    page.on('pageerror', (e) => { console.log(`page error: ${e.message}`); failures += 1; });

    await page.goto(address);
    await page.waitForSelector('#canvas[data-ready="true"]');
    check(!page.url().includes('token='), 'the token leaves the address bar');

    // The logo hands over to the slot screen once its time has passed.
    await advance(2);
    const slots = page.locator(node('UISelectArchive', 'List'));
    await slots.waitFor();
    check(await slots.locator('button').count() === 5, 'the slot screen lists five slots');
    await page.screenshot({ path: path.join(artifacts, '1-slots.png') });

    await page.locator(node('UISelectArchive', 'List', 'UISelectArchiveItem0')).click();
    const home = page.locator(node('UIMain'));
    await home.waitFor();
    const bag = node('UIMain', 'Bag', 'Grid');
    await page.locator(`${bag} >> text=Bread`).waitFor();
    const bagText = await textOf(page, bag);
    check(['Axe', 'Water', 'Bread'].every((t) => bagText.includes(t)), `the bag holds axe, water and bread (${bagText.replace(/\s+/g, ' ')})`);
    const states = await textOf(page, node('UIMain', 'PlayerState'));
    check(['Satiety', 'Hydration', 'Health', 'Stamina', 'Sanity'].every((t) => states.includes(t)), 'the six states are shown');
    const clockBefore = await textOf(page, node('UIMain', 'Season'));
    check(/Day 1/.test(clockBefore), `the clock shows day 1 (${clockBefore.replace(/\s+/g, ' ')})`);
    check((await textOf(page, node('UIMain', 'UIBuilding', 'List'))).includes('Build'), 'the building list offers the build menu');
    const tint = async () => page.locator(node('UIMain', 'Season', 'TimeColor')).evaluate((e) => e.style.getPropertyValue('--img'));
    const tintBefore = await tint();
    await page.screenshot({ path: path.join(artifacts, '2-home.png') });

    // Out to the first place and back home: the hours pass.
    await page.locator(node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn')).click();
    await page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem', 'GoBtn')).first().click();
    await advance(5);
    await page.locator(node('UIPlace', 'GoHomeBtn')).click();
    await advance(5);
    await page.locator(node('UIPlace')).waitFor({ state: 'hidden' });
    await page.waitForFunction((sel) => !document.querySelector(sel)?.closest('[inert]'), node('UIMain'));
    const tintAfter = await tint();
    check(tintAfter !== tintBefore, `the clock moved (hour tint ${tintBefore} -> ${tintAfter})`);

    const satiety = node('UIMain', 'PlayerState', 'Full');
    const amount = async () => Number(await textOf(page, `${satiety} [data-name="Amount"]`));
    const colour = async () => page.locator(satiety).evaluate((e) => getComputedStyle(e).backgroundColor);
    const satietyBefore = await amount();
    const colourBefore = await colour();
    check(satietyBefore < 100, `satiety fell while away (${satietyBefore})`);

    // Bread: its details, then eat it.
    await page.locator(`${bag} button:has-text("Bread")`).click();
    const detail = node('UIMain', 'Detial');
    await page.locator(`${detail} [data-name="Line1"]:has-text("Bread")`).waitFor();
    const useBtn = page.locator(node('UIMain', 'Detial', 'Buttons', 'UseBtn'));
    check((await useBtn.innerText()).includes('Eat'), 'the details offer to eat the bread');
    await page.screenshot({ path: path.join(artifacts, '3-bread.png') });
    await useBtn.click();
    await page.waitForFunction(({ sel, before }) => {
      const t = document.querySelector(`${sel} [data-name="Amount"]`);
      return t && Number(t.innerText.trim()) !== before;
    }, { sel: satiety, before: satietyBefore });
    const satietyAfter = await amount();
    check(satietyAfter === Math.min(100, satietyBefore + 30), `eating bread raised satiety ${satietyBefore} -> ${satietyAfter}`);
    check((await colour()) !== colourBefore, 'the satiety tile changed colour');
    await page.locator(`${bag} button:has-text("Bread") >> text=1`).waitFor();
    check(true, 'one bread is left');
    await page.screenshot({ path: path.join(artifacts, '4-after-eating.png') });

    // Requests the server must refuse, changing nothing.
    const before = await revision();
    const tap = JSON.stringify({ type: 'tap', path: 'UIRoot/UIMain/Detial/Buttons/UseBtn' });
    const big = JSON.stringify({ type: 'text', path: 'x', value: 'a'.repeat(70000) });
    const refused = [
      ['no token', { body: tap, headers: { 'Content-Type': 'application/json' } }, 401],
      ['a wrong token', { body: tap, headers: { 'Content-Type': 'application/json', 'X-Seasons-Token': '0'.repeat(64) } }, 401],
      ['a foreign Host', { body: tap, headers: { ...json, Host: `evil.example:${base.port}` } }, 403],
      ['a foreign Origin', { body: tap, headers: { ...json, Origin: 'http://evil.example' } }, 403],
      ['not JSON', { body: tap, headers: { ...auth, 'Content-Type': 'text/plain' } }, 415],
      ['a malformed body', { body: '{"type": "tap", "path": ', headers: json }, 400],
      ['an unknown node', { body: JSON.stringify({ type: 'tap', path: 'UIRoot/UIMain/NoSuchNode' }), headers: json }, 404],
      ['a body over 64 KB', { body: big, headers: { ...json, 'Content-Length': String(Buffer.byteLength(big)) } }, 413],
      ['a chunked body', { body: tap, headers: { ...json, 'Transfer-Encoding': 'chunked' } }, 411],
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
  } finally {
    await browser.close();
  }
}

main().then(() => {
  console.log(failures ? `e2e: ${failures} check(s) failed` : 'e2e: every check passed');
  process.exit(failures ? 1 : 0);
}, (err) => {
  console.error(`e2e: ${err.stack || err}`);
  process.exit(1);
});
