// What the browser walks share: their arguments, Chromium, the automation API, checks and the
// delivered tap. Each walk runs against a game of its own (see run.sh):
//
//   node <walk>.mjs <address printed by seasons> <folder for screenshots>
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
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
    // A click on a hold button goes out as its press and release, not as a tap.
    window.seasonsInputAnswers.slice(from).find((a) => (a.type === t || (t === 'tap' && a.type === 'pointerUp'))
      && (v === null || a.value === v)),
  { from: seen, type, value: value ?? null })).jsonValue();
  if (answer.status < 200 || answer.status >= 300) {
    throw new Error(`the game refused the page's ${type} on ${answer.path} (${answer.status}: ${answer.error || ''})`);
  }
  await page.waitForFunction((r) => window.seasons.rev >= r, answer.revision ?? 0);
  return answer;
}

// A tap like a player's, delivered: `target` is a selector or a locator.
export async function tap(page, target) {
  if (typeof target === 'function') return delivered(page, 'tap', target);  // a key press, say
  const locator = typeof target === 'string' ? page.locator(target).first() : target;
  return delivered(page, 'tap', () => locator.click());
}

// A new game opens with its guide quest over the home screen: read it and set off, as a player
// does before anything else.
export async function passGuide(page) {
  const go = page.locator(node('UIQuest', 'Buttons', 'Act2Btn'));
  await go.waitFor();
  await tap(page, go);
  await page.locator(node('UIQuest')).waitFor({ state: 'hidden' });
}

// Brings a game up from an archive text through POST /api/archive (a walk that starts later in a
// game does this first): checks that the route took it, runs the logo's time out (`seconds`) and
// waits until the page shows the home screen; `guide` reads the guide quest (a text without
// `event#guide,`), `ready: false` leaves what covers the home screen (a notice) to the walk.
export async function bringUp(page, archiveText,
  { slot = 0, what = 'the game', seconds = 2, guide = false, ready = true } = {}) {
  const up = await api('POST', '/api/archive', JSON.stringify({ text: archiveText, slot }));
  check(up.status === 200, `${what} is brought up from its archive text (${up.status} ${up.text})`);
  if (seconds > 0) await advance(seconds);
  const rev = await revision();
  await page.waitForFunction((r) => window.seasons.rev >= r, rev);
  await page.locator(node('UIMain')).waitFor();
  if (guide) await passGuide(page);
  if (ready) await usable(page, node('UIMain'));
  return up;
}

// Presses `key` on the focused slider (the node's range input), delivered with the value it gave.
export async function slideKey(page, selector, key) {
  const input = page.locator(`${selector} > input[type="range"]`).first();
  await input.focus();
  const before = Number(await input.inputValue());
  return delivered(page, 'slider', () => input.press(key), before + (key === 'ArrowRight' || key === 'ArrowUp' ? 1 : -1));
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

// --- the page check --------------------------------------------------------------------------

// The window sizes every screen is checked at: phone, tall phone, a 1080x1920 phone, phone in
// landscape, desktop.
export const SCREEN_SIZES = [[360, 640], [390, 844], [1080, 1920], [844, 390], [1440, 900]];
// The smallest text and the lowest text contrast a screen may show.
export const MIN_TEXT_PX = 12;
export const MIN_CONTRAST = 4.5;
const WALK_VIEWPORT = { width: 412, height: 880 };
// axe-core goes in through the debugging protocol: the page's own policy allows no inline script.
let axeText = null;
const axeSource = () => {
  axeText ??= readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  return axeText;
};

// Waits until the page has fitted itself to the window, the game has the page's viewport and
// the page shows the game's latest revision.
async function settled(page, width, height) {
  await page.waitForFunction(([w, h]) => window.seasons.fitted === `${w}x${h}`, [width, height]);
  await page.waitForFunction(() => !window.seasons.sending);
  const rev = await revision();
  await page.waitForFunction((r) => window.seasons.rev >= r, rev);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// Runs in the page: what is wrong with the screen as drawn now.
function inspectPage({ minPx }) {
  const problems = [];
  const canvas = document.getElementById('canvas');
  const scale = (window.seasons.canvas && window.seasons.canvas.scale) || 1;
  const name = (el) => {
    const n = el.closest('.n');
    const parts = [];
    for (let e = n; e && e !== canvas; e = e.parentElement?.closest('.n')) parts.push(e.dataset.name);
    return parts.length ? parts.reverse().join('/') : (el.id || el.tagName.toLowerCase());
  };
  const shownEl = (el) => el.checkVisibility({ checkVisibilityCSS: true }) &&
    el.getClientRects().length > 0 && !el.closest('[inert]') && !el.closest('[aria-hidden="true"]') &&
    !el.closest('.sr-only, .offscreen');
  const scrollers = [];
  const remember = (el) => {
    for (let e = el.parentElement; e; e = e.parentElement) {
      if (e.scrollHeight > e.clientHeight || e.scrollWidth > e.clientWidth) {
        scrollers.push([e, e.scrollTop, e.scrollLeft]);
      }
    }
  };

  // Nothing covers a control: the element at its centre is the control (or inside it).
  const controls = Array.from(document.querySelectorAll(
    '#canvas button, #canvas input, #canvas select, #chrome button')).filter((el) => !el.disabled && shownEl(el));
  for (const el of controls) {
    remember(el);
    el.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = el.getBoundingClientRect();
    if (r.width < 1 || r.height < 1) continue;
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    if (x < 0 || y < 0 || x > innerWidth || y > innerHeight) {
      problems.push(`${name(el)} is out of reach (centre ${Math.round(x)},${Math.round(y)})`);
      continue;
    }
    const hit = document.elementFromPoint(x, y);
    if (!hit || (hit !== el && !el.contains(hit))) {
      problems.push(`${name(el)} is covered at its centre by ${hit ? name(hit) : 'nothing'}`);
    }
  }
  for (const [e, top, left] of scrollers.reverse()) {
    e.scrollTop = top;
    e.scrollLeft = left;
  }

  // Texts: inside their box, no word broken over two lines, large enough.
  const texts = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let t = walker.nextNode(); t; t = walker.nextNode()) {
    if (!t.data.trim()) continue;
    const el = t.parentElement;
    if (!el || el.closest('script, style, noscript, option') || !shownEl(el)) continue;
    texts.push(t);
  }
  const seen = new Set();
  for (const t of texts) {
    const el = t.parentElement;
    const inCanvas = canvas.contains(el);
    const px = parseFloat(getComputedStyle(el).fontSize) * (inCanvas ? scale : 1);
    if (px < minPx - 0.05 && !seen.has(`size ${name(el)}`)) {
      seen.add(`size ${name(el)}`);
      problems.push(`"${t.data.trim().slice(0, 24)}" in ${name(el)} is ${px.toFixed(1)} px`);
    }
    const words = /[\p{Script=Latin}\p{N}][\p{Script=Latin}\p{N}'’-]*[\p{Script=Latin}\p{N}]/gu;
    for (let m = words.exec(t.data); m; m = words.exec(t.data)) {
      const range = document.createRange();
      range.setStart(t, m.index);
      range.setEnd(t, m.index + m[0].length);
      const rects = Array.from(range.getClientRects()).filter((r) => r.width > 0);
      const tops = new Set(rects.map((r) => Math.round(r.top)));
      if (tops.size > 1) problems.push(`"${m[0]}" in ${name(el)} is broken over two lines`);
    }
    const box = el.closest('.n') || el;
    const range = document.createRange();
    range.selectNodeContents(t);
    const tr = range.getBoundingClientRect();
    const br = box.getBoundingClientRect();
    const slack = 2;
    // A box that scrolls its text shows all of it, a scroll away.
    const scrolls = /(auto|scroll)/.test(getComputedStyle(box).overflowY);
    const outY = !scrolls && (tr.top < br.top - slack || tr.bottom > br.bottom + slack);
    if (tr.width > 0 && (tr.left < br.left - slack || tr.right > br.right + slack || outY) &&
        !seen.has(`box ${name(el)}`)) {
      seen.add(`box ${name(el)}`);
      problems.push(`"${t.data.trim().slice(0, 24)}" overflows ${name(box)}`);
    }
    if (tr.width > 0 && (tr.right > innerWidth + slack || tr.left < -slack) && !seen.has(`view ${name(el)}`)) {
      seen.add(`view ${name(el)}`);
      problems.push(`"${t.data.trim().slice(0, 24)}" runs off the window`);
    }
  }
  return problems;
}

// Contrast of every shown text through axe-core: 4.5:1 for all sizes (the canvas is scaled, so
// its logical sizes say nothing about how large a text looks).
async function contrastProblems(page) {
  const has = await page.evaluate(() => typeof window.axe !== 'undefined');
  if (!has) await page.evaluate(axeSource());
  return page.evaluate(async (ratio) => {
    window.axe.configure({
      checks: [{
        id: 'color-contrast',
        options: {
          ignoreUnicode: true, ignoreLength: false, ignorePseudo: false, boldValue: 700,
          boldTextPt: 14, largeTextPt: 18,
          contrastRatio: { normal: { expected: ratio }, large: { expected: ratio } },
          pseudoSizeThreshold: 0.25, shadowOutlineEmMax: 0.2, textStrokeEmMin: 0.03,
        },
      }],
    });
    const result = await window.axe.run(document, {
      runOnly: { type: 'rule', values: ['color-contrast'] }, resultTypes: ['violations'],
    });
    const out = [];
    for (const v of result.violations) {
      for (const n of v.nodes) {
        const d = (n.any[0] && n.any[0].data) || {};
        const el = document.querySelector(n.target[0]);
        const label = el && el.closest('.n') ? el.closest('.n').dataset.name : n.target.join(' ');
        out.push(`${label}: contrast ${d.contrastRatio} (${d.fgColor} on ${d.bgColor})`);
      }
    }
    return out;
  }, MIN_CONTRAST);
}

// The page's text sizes (the choice beside the theme switch), smallest first.
export const TEXT_SIZES = ['normal', 'large', 'larger'];
// The text sizes checkScreen checks unless told: SEASONS_E2E_TEXT_SIZES=all checks every walk's
// screens at each size.
const DEFAULT_TEXT_SIZES = process.env.SEASONS_E2E_TEXT_SIZES === 'all' ? TEXT_SIZES : ['normal'];

// Chooses a text size as a player does (the select beside the theme switch) and waits until the
// page has drawn itself at it.
export async function setTextSize(page, size) {
  await page.evaluate((s) => {
    const sel = document.getElementById('textSizeSel');
    if (sel.value === s) return;
    sel.value = s;
    sel.dispatchEvent(new Event('change', { bubbles: true }));
  }, size);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// axe-core's own rules (all of them) on the page as it is: the violations of `impacts`, one line
// each with the element it found.
export async function axeViolations(page, impacts = ['serious', 'critical']) {
  const has = await page.evaluate(() => typeof window.axe !== 'undefined');
  if (!has) await page.evaluate(axeSource());
  return page.evaluate(async (wanted) => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    const out = [];
    for (const v of result.violations) {
      if (!wanted.includes(v.impact)) continue;
      for (const n of v.nodes.slice(0, 4)) {
        const el = document.querySelector(n.target[0]);
        const label = el && el.closest('.n') ? el.closest('.n').dataset.name : n.target.join(' ');
        out.push(`${v.id} (${v.impact}) at ${label}: ${n.failureSummary.split('\n').slice(1, 2).join('').trim()}`);
      }
    }
    return out;
  }, impacts);
}

async function setTheme(page, dark) {
  await page.evaluate((d) => {
    const now = document.documentElement.dataset.theme === 'dark';
    if (now !== d) document.getElementById('themeBtn').click();
  }, dark);
}

// Checks the screen as it is now at every size of SCREEN_SIZES: for every shown control the
// element at its centre is itself, no text overflows its box or the window, no word is broken
// over two lines, text is at least MIN_TEXT_PX CSS pixels and its contrast at least MIN_CONTRAST
// (in the light theme at every size, in the dark theme at the phone and the desktop size).
// `textSizes` repeats all that at each of the page's text sizes. Keeps a screenshot per size, theme
// and text size: <label>-<width>x<height>[-dark][-<text size>].png. The page is left at the walk's
// own size, theme and text size. Returns the problems found (each is also a failed check).
export async function checkScreen(page, label, { sizes = SCREEN_SIZES, textSizes = DEFAULT_TEXT_SIZES } = {}) {
  const startDark = await page.evaluate(() => document.documentElement.dataset.theme === 'dark');
  const startText = await page.evaluate(() => document.getElementById('textSizeSel').value);
  const before = page.viewportSize() || WALK_VIEWPORT;
  const all = [];
  await page.emulateMedia({ reducedMotion: 'reduce' });
  try {
    for (const textSize of textSizes) {
      await setTextSize(page, textSize);
      const at = textSize === 'normal' ? '' : ` (${textSize} text)`;
      const file = textSize === 'normal' ? '' : `-${textSize}`;
      for (const [width, height] of sizes) {
        await page.setViewportSize({ width, height });
        await settled(page, width, height);
        const themes = width === 360 || width === 1440 ? [false, true] : [false];
        for (const dark of themes) {
          await setTheme(page, dark);
          await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
          const found = dark ? [] : await page.evaluate(inspectPage, { minPx: MIN_TEXT_PX });
          found.push(...await contrastProblems(page));
          const tag = `${label} at ${width}x${height}${dark ? ' (dark)' : ''}${at}`;
          check(found.length === 0, `page check: ${tag}${found.length ? `: ${found.slice(0, 6).join('; ')}${found.length > 6 ? `; and ${found.length - 6} more` : ''}` : ''}`);
          all.push(...found.map((f) => `${tag}: ${f}`));
          await page.screenshot({ path: shot(`${label}-${width}x${height}${dark ? '-dark' : ''}${file}.png`) });
        }
      }
    }
  } finally {
    await setTheme(page, startDark);
    await setTextSize(page, startText);
    await page.setViewportSize(before);
    await settled(page, before.width, before.height);
    await page.emulateMedia({ reducedMotion: null });
  }
  return all;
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
