// Out into the world, in headless Chromium: a new game in slot 2 -> go out -> travel to the camp
// -> gather the berry bushes until nothing is left -> take everything into the bag -> back to
// the place -> go home. Needs a game of its own (started at the logo, manual clock).
//
//   node world.spec.mjs <address printed by seasons> <folder for screenshots>
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const [address, artifacts] = process.argv.slice(2);
if (!address || !artifacts) {
  console.error('usage: node world.spec.mjs <address> <artifact folder>');
  process.exit(2);
}
mkdirSync(artifacts, { recursive: true });
const base = new URL(address);
const token = base.searchParams.get('token');

function findChromium() {
  if (process.env.SEASONS_CHROMIUM) return process.env.SEASONS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (_) { /* next */ }
  }
  throw new Error('no Chromium on PATH (set SEASONS_CHROMIUM to its full path)');
}

function request(method, urlPath, { body, headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const length = body === undefined ? {} : { 'Content-Length': String(Buffer.byteLength(body)) };
    const req = http.request({
      host: base.hostname, port: base.port, method, path: urlPath,
      headers: { Host: base.host, ...length, ...headers },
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

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

const node = (...names) => names.map((n) => `[data-name="${n}"]`).join(' ');
const squash = (t) => t.replace(/\s+/g, ' ').trim();

async function textOf(page, selector) {
  return squash(await page.locator(selector).first().innerText());
}

// The screen under `selector` takes input again (no waiting screen covers it).
async function usable(page, selector) {
  await page.waitForFunction((sel) => {
    const el = document.querySelector(sel);
    return el && !el.closest('[inert]');
  }, selector);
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
    await advance(2);
    await page.locator(node('UISelectArchive', 'List', 'UISelectArchiveItem1')).click();
    await page.locator(node('UIMain')).waitFor();
    const bag = node('UIMain', 'Bag', 'Grid');
    await page.locator(`${bag} >> text=Bread`).waitFor();
    check(!(await textOf(page, bag)).includes('Berries'), 'a new game has no berries');

    // Go out: the place list opens with the camp, new and one hour away.
    await page.locator(node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn')).click();
    const campEntry = page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).filter({ hasText: 'Old camp' });
    await campEntry.waitFor();
    const campText = squash(await campEntry.innerText());
    check(/new/.test(campText), `the camp is marked new (${campText})`);
    check(/1\.0/.test(campText), 'the way to the camp takes 1.0 hours');
    await page.screenshot({ path: path.join(artifacts, 'world-1-place-list.png') });

    // Travel: the waiting screen, then the camp.
    await campEntry.locator('[data-name="GoBtn"]').click();
    await advance(5);
    const place = node('UIPlace');
    await page.locator(place).waitFor();
    await usable(page, place);
    check((await textOf(page, node('UIPlace', 'Title'))).includes('Old camp'), 'arrived at the camp');
    const berries = page.locator(node('UIPlace', 'Items', 'UIPlaceItem')).filter({ hasText: 'Berry bushes' });
    const left = async () => Number(await berries.locator('[data-name="Total"]').innerText());
    const startAmount = await left();
    check(startAmount === 15, `the berry bushes hold 15 (${startAmount})`);
    await page.screenshot({ path: path.join(artifacts, 'world-2-camp.png') });

    // Gather: opening is the first action, the button repeats it until nothing is left.
    await berries.locator('[data-name="ActBtn"]').click();
    const gather = node('UIPlaceResource');
    await page.locator(gather).waitFor();
    const actBtn = page.locator(node('UIPlaceResource', 'Buttons', 'ActBtn'));
    let actions = 1;
    await advance(5);
    for (let i = 0; i < 20; i += 1) {
      await usable(page, gather);
      if ((await actBtn.getAttribute('class')).includes('st-off')) break;
      await actBtn.click();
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
    await actBtn.click();
    await page.locator('text=Nothing left').first().waitFor({ timeout: 3000 }).then(
      () => check(true, 'a press on the exhausted bushes says nothing is left'),
      () => check(false, 'a press on the exhausted bushes says nothing is left'));
    await page.screenshot({ path: path.join(artifacts, 'world-3-gathered.png') });

    // Take everything into the bag, then back to the camp.
    await page.locator(node('UIPlaceResource', 'Buttons', 'GetAllBtn')).click();
    await page.waitForFunction((sel) => !document.querySelector(sel)?.innerText.includes('Berries'), grid);
    await page.locator(`${bag} button:has-text("Berries")`).waitFor();
    check((await textOf(page, `${bag} button:has-text("Berries")`)).includes(String(2 * startAmount)),
      `the bag holds ${2 * startAmount} berries`);
    await page.locator(node('UIPlaceResource', 'BackBtn')).click();
    await page.locator(gather).waitFor({ state: 'hidden' });
    check(await left() === 0, 'the camp shows the bushes empty');

    // Home again.
    await page.locator(node('UIPlace', 'GoHomeBtn')).click();
    await page.locator(place).waitFor({ state: 'hidden' });
    await advance(5);
    await usable(page, node('UIMain'));
    check((await textOf(page, bag)).includes('Berries'), 'the berries came home in the bag');
    await page.screenshot({ path: path.join(artifacts, 'world-4-home.png') });
  } finally {
    await browser.close();
  }
}

main().then(() => {
  console.log(failures ? `e2e world: ${failures} check(s) failed` : 'e2e world: every check passed');
  process.exit(failures ? 1 : 0);
}, (err) => {
  console.error(`e2e world: ${err.stack || err}`);
  process.exit(1);
});
