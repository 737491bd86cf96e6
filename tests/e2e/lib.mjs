// What the browser walks share: their arguments, Chromium, the automation API, checks and the
// delivered tap. Each walk runs against a game of its own (see run.sh):
//
//   node <walk>.mjs <address printed by seasons> <folder for screenshots>
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// --- arguments -----------------------------------------------------------------------------------

const script = path.basename(process.argv[1] || 'walk.mjs');
export const [address, artifacts] = process.argv.slice(2);
if (!address || !artifacts) {
  console.error(`usage: node ${script} <address> <artifact folder>`);
  process.exit(2);
}
mkdirSync(artifacts, { recursive: true });
export const base = new URL(address);
const token = base.searchParams.get('token');

export const shot = (name) => path.join(artifacts, name);

// --- the automation API --------------------------------------------------------------------------

export const auth = { 'X-Seasons-Token': token };
export const json = { ...auth, 'Content-Type': 'application/json' };

// A raw request, so that a walk can send what a browser never would (a foreign Host header, no
// token, a chunked body). Content-Length is added for a body unless the headers frame it.
export function request(method, urlPath, { body, headers = {} } = {}) {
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

// A request with the token, and a JSON body when there is one.
export function api(method, urlPath, body) {
  return request(method, urlPath, { body, headers: body === undefined ? auth : json });
}

// Lets the game's (manual) clock run; returns once the game has done everything due by then.
export async function advance(seconds) {
  const r = await api('POST', '/api/advance', JSON.stringify({ seconds }));
  if (r.status !== 200) throw new Error(`advance refused: ${r.status} ${r.text}`);
}

export async function revision() {
  const r = await api('GET', '/api/info');
  if (r.status !== 200) throw new Error(`info refused: ${r.status}`);
  return JSON.parse(r.text).revision;
}

// The shown part of the scene below `nodePath`, as a flat list of { path, text, node }.
export async function shown(nodePath) {
  const r = await api('GET', `/api/scene?path=${encodeURIComponent(nodePath)}`);
  if (r.status !== 200) return [];
  const out = [];
  const walk = (n) => {
    if (!n.active) return;
    const text = (n.components || []).find((c) => c.kind === 'text');
    out.push({ path: n.path, text: text ? text.plain : undefined, node: n });
    for (const c of n.children || []) walk(c);
  };
  walk(JSON.parse(r.text).root);
  return out;
}

export async function textAt(nodePath) {
  const list = await shown(nodePath);
  return list.length ? list[0].text : undefined;
}

// --- checks --------------------------------------------------------------------------------------

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// --- the page ------------------------------------------------------------------------------------

// Nodes are found by their names, as the game names them ("UIMain", "Bag", "Grid" ...).
export const node = (...names) => names.map((n) => `[data-name="${n}"]`).join(' ');

// The page element of a scene path: "UIRoot/UIBuild/List/UIBuildItem#1/BuildBtn". Hidden nodes
// are in the page too, so the k-th same-named child is the k-th same-named element.
export function css(nodePath) {
  const segs = nodePath.split('/').slice(1);  // below UIRoot
  return segs.map((seg, i) => {
    const [name, k] = seg.split('#');
    const sel = `[data-name="${name}"]`;
    const picked = k === undefined ? sel : `${sel}:nth-child(${Number(k) + 1} of ${sel})`;
    return i === 0 ? picked : `> ${picked}`;
  }).join(' ');
}

export const squash = (t) => t.replace(/\s+/g, ' ').trim();

export async function textOf(page, selector) {
  return squash(await page.locator(selector).first().innerText());
}

// The screen under `selector` takes input again (no waiting screen covers it).
export async function usable(page, selector) {
  await page.waitForFunction((sel) => {
    const el = document.querySelector(sel);
    return el && !el.closest('[inert]');
  }, selector);
}

// The page sends its inputs to the game in the background, one at a time (fetch to api/input).
// A recorder put into the page before its scripts run notes each answer: what was sent, the
// status and the revision the game had published by then. (The page leaves the body of an
// accepted input unread, and Playwright's response.json() then never resolves.)
function recordInputs() {
  const answers = [];
  window.seasonsInputAnswers = answers;
  const send = window.fetch.bind(window);
  window.fetch = async (resource, init) => {
    const r = await send(resource, init);
    const url = new URL(typeof resource === 'string' ? resource : resource.url, location.href);
    if (url.pathname.endsWith('/api/input')) {
      let msg = {};
      try { msg = JSON.parse(init && init.body); } catch (_) { /* not ours */ }
      r.clone().json().catch(() => ({})).then((body) => {
        answers.push({ ...msg, status: r.status, revision: body.revision, error: body.error });
      });
    }
    return r;
  };
}

// Does `act` and waits until the game has answered the page's own input of `type` (with `value`
// when given) and the page shows the scene as it was right after that input, so that the next
// step (an advance, a read of the scene) comes after it.
async function delivered(page, type, act, value) {
  const seen = await page.evaluate(() => window.seasonsInputAnswers.length);
  await act();
  const answer = await (await page.waitForFunction(({ from, type: t, value: v }) =>
    window.seasonsInputAnswers.slice(from).find((a) => a.type === t && (v === null || a.value === v)),
  { from: seen, type, value: value ?? null })).jsonValue();
  if (answer.status < 200 || answer.status >= 300) {
    throw new Error(`the game refused the page's ${type} on ${answer.path} (${answer.status}: ${answer.error || ''})`);
  }
  await page.waitForFunction((r) => window.seasons.rev >= r, answer.revision ?? 0);
  return answer;
}

// A tap like a player's, delivered: `target` is a selector or a locator.
export async function tap(page, target) {
  const locator = typeof target === 'string' ? page.locator(target).first() : target;
  return delivered(page, 'tap', () => locator.click());
}

// Moves a slider (the node's range input) to `value`, delivered.
export async function slide(page, selector, value) {
  const input = page.locator(`${selector} > input[type="range"]`).first();
  return delivered(page, 'slider', () => input.fill(String(value)), Number(value));
}

// Types `value` into the input field under `selector` (replacing what it held), delivered.
export async function typeInto(page, selector, value) {
  const input = page.locator(`${selector} input, ${selector} textarea`).first();
  return delivered(page, 'text', () => input.fill(value), value);
}

// --- running a walk ------------------------------------------------------------------------------

function findChromium() {
  if (process.env.SEASONS_CHROMIUM) return process.env.SEASONS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (_) { /* next */ }
  }
  throw new Error('no Chromium on PATH (set SEASONS_CHROMIUM to its full path)');
}

// Runs `steps(page)` in a fresh headless Chromium with a phone-sized page, then exits: 0 when
// every check passed. A script error on the page counts as a failed check.
export function runWalk(label, steps) {
  const main = async () => {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({ executablePath: findChromium(), args, timeout: 30000 });
    try {
      const page = await browser.newPage({ viewport: { width: 412, height: 880 } });
      page.setDefaultTimeout(10000);
      await page.addInitScript(recordInputs);
      page.on('pageerror', (e) => { console.log(`page error: ${e.message}`); failures += 1; });
      await steps(page);
    } finally {
      await browser.close();
    }
  };
  main().then(() => {
    console.log(failures ? `${label}: ${failures} check(s) failed` : `${label}: every check passed`);
    process.exit(failures ? 1 : 0);
  }, (err) => {
    console.error(`${label}: ${err.stack || err}`);
    process.exit(1);
  });
}
