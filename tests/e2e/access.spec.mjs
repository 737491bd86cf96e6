// The page by keyboard and for screen readers, in headless Chromium: axe-core's rules on the slot
// screen; a game from its archive text; Tab through the home screen (every control reached, each
// with a visible focus ring and a name, in screen order); Enter and Space press, Escape goes back
// and focus returns where it was; arrow keys move in the bag's grid; focus stays put while the
// screen redraws; a fly tip and the waiting screen reach the live region; axe-core again on the
// home, place and workshop screens; the text sizes (kept across a reload) with the page check.
//
//   node access.spec.mjs <address printed by seasons> <folder for screenshots>
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  address, advance, axeViolations, bringUp, check, checkScreen, node, runWalk, setTextSize, tap, TEXT_SIZES, usable,
} from './lib.mjs';

const GAME = [
  'time#2,9,0',
  'playerstate#temp:0,full:30,moist:100,hp:100,ps:100,san:100,',
  'building#build:0,makeTable:0,sleepPlace:0,',
  'placeOpen#camp,',
  'event#guide,',
  'bag#axe:1,water:2,bread:2,wood:12,stone:8,grass:10,rope:2,berries:3,',
].join('&') + '&';

// The English page texts, as the language file has them.
function englishPageTexts() {
  const file = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'assets', 'lang', 'English.txt');
  const out = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^(page_[a-z_]+)\s*=\s*(.*)$/.exec(line);
    if (m) out[m[1]] = m[2].trim();
  }
  return out;
}

// Runs in the page: the shown controls a player could reach, in document order, with what a
// screen reader would call them.
function reachableControls() {
  const shownEl = (el) => el.checkVisibility({ checkVisibilityCSS: true }) && el.getClientRects().length > 0 &&
    !el.closest('[inert]');
  return Array.from(document.querySelectorAll(
    '#chrome button, #chrome select, #canvas button, #canvas input, #canvas select'))
    .filter((el) => !el.disabled && shownEl(el))
    .map((el) => el.closest('.n')?.dataset.name || el.id);
}

// Runs in the page: what the focused element is and how it shows.
function focusNow() {
  const el = document.activeElement;
  if (!el || el === document.body) return null;
  const style = getComputedStyle(el);
  // Where it lies on its screen, however far the screen is scrolled.
  const layerEl = el.closest('.layer');
  const lr = layerEl ? layerEl.getBoundingClientRect() : { top: 0, left: 0 };
  const box = el.getBoundingClientRect();
  const r = { top: box.top - lr.top + (layerEl ? layerEl.scrollTop : 0), left: box.left - lr.left,
    height: box.height };
  r.bottom = r.top + box.height;
  const label = el.getAttribute('aria-label') || (el.labels && el.labels[0]?.innerText) || el.innerText ||
    el.getAttribute('title') || '';
  const parts = [];
  for (let e = el.closest('.n'); e; e = e.parentElement?.closest('.n')) parts.push(e.dataset.name);
  return {
    name: el.closest('.n')?.dataset.name || el.id,
    path: parts.reverse().join('/'),
    label: label.replace(/\s+/g, ' ').trim(),
    ring: el.matches(':focus-visible') && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1,
    top: r.top, left: r.left, bottom: r.bottom, height: r.height,
    inCanvas: !!el.closest('#canvas'),
    layer: el.closest('.layer')?.dataset.name || '',
  };
}

async function axeCheck(page, label) {
  const found = await axeViolations(page);
  check(found.length === 0, `axe-core finds nothing serious on ${label}${found.length ? `: ${found.slice(0, 8).join('; ')}` : ''}`);
}

runWalk('e2e access', async (page) => {
  const texts = englishPageTexts();
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);

  // The page's own texts come from the language file.
  const chrome = await page.evaluate(() => ({
    theme: document.getElementById('themeBtn').textContent,
    sound: document.getElementById('soundBtn').textContent,
    size: document.getElementById('textSizeSel').getAttribute('aria-label'),
    options: Array.from(document.getElementById('textSizeSel').options).map((o) => o.text),
    lang: document.documentElement.lang,
    noScript: new DOMParser().parseFromString(document.querySelector('noscript').textContent, 'text/html').body.textContent,
  }));
  check(chrome.theme === texts.page_dark_theme && chrome.sound === texts.page_sound_off &&
    chrome.size === texts.page_text_size && chrome.lang === texts.page_lang,
  `the page's switches are named from the language file (${JSON.stringify(chrome)})`);
  check(chrome.noScript === texts.page_needs_js, `the note for a browser without scripts is the language file's ("${chrome.noScript}")`);
  check(chrome.options.join('|') === [texts.page_text_normal, texts.page_text_large, texts.page_text_larger].join('|'),
    `the text sizes are named from the language file (${chrome.options.join(', ')})`);

  // The slot screen.
  await page.locator(node('UISelectArchive')).waitFor();
  await axeCheck(page, 'the slot screen');

  // A game from its archive text, at home.
  await bringUp(page, GAME);
  const home = node('UIMain');
  await axeCheck(page, 'the home screen');

  // Tab through the whole page: every control is reached once, in the order of the page, each
  // with a visible ring and a name; on the phone the stops go down the screen.
  const controls = await page.evaluate(reachableControls);
  await page.focus('#themeBtn');
  const stops = [await page.evaluate(focusNow)];
  for (let i = 0; i < controls.length + 3; i += 1) {
    await page.keyboard.press('Tab');
    const f = await page.evaluate(focusNow);
    if (!f) break;
    if (stops.length && f.path === stops[0].path && f.name === stops[0].name) break;
    stops.push(f);
  }
  const names = stops.map((s) => s.name);
  check(names.join(',') === controls.join(','),
    `Tab reaches every control in page order (${names.length} of ${controls.length}${names.join(',') === controls.join(',') ? '' : `: got ${names.join(',')} wanted ${controls.join(',')}`})`);
  const noRing = stops.filter((s) => !s.ring).map((s) => s.name);
  check(noRing.length === 0, `every Tab stop shows its focus ring${noRing.length ? ` (not: ${noRing.join(', ')})` : ''}`);
  const noName = stops.filter((s) => !s.label).map((s) => s.path);
  check(noName.length === 0, `every control has a name${noName.length ? ` (not: ${noName.join(', ')})` : ''}`);
  const canvasStops = stops.filter((s) => s.inCanvas && s.height > 0);
  const upward = [];
  for (let i = 1; i < canvasStops.length; i += 1) {
    const a = canvasStops[i - 1], b = canvasStops[i];
    // The next stop lies further down, or on the same row further right.
    const sameRow = b.top < a.bottom - 2 && b.top >= a.top - a.height;
    if (!(b.top >= a.top - 2 || (sameRow && b.left > a.left))) {
      upward.push(`${a.name} (${Math.round(a.left)},${Math.round(a.top)}) -> ${b.name} (${Math.round(b.left)},${Math.round(b.top)})`);
    }
  }
  check(upward.length === 0, `Tab goes down the screen as it is drawn${upward.length ? ` (up: ${upward.join(', ')})` : ''}`);
  const cell = stops.find((s) => s.path.includes('Bag/Grid/'));
  check(!!cell && /Axe/.test(cell.label) && /\d/.test(cell.label), `a bag cell is named by its item and count (${cell?.label})`);

  // Arrow keys move in the bag's grid: right to the next cell, down a row, left and up back.
  const firstCell = page.locator(`${node('UIMain', 'Bag', 'Grid')} > button`).first();
  await firstCell.focus();
  const columns = await page.evaluate((sel) => getComputedStyle(document.querySelector(sel)).gridTemplateColumns.split(' ').length,
    node('UIMain', 'Bag', 'Grid'));
  const cellIndex = () => page.evaluate(() => {
    const el = document.activeElement;
    return el.parentElement ? Array.from(el.parentElement.children).filter((c) => !c.hidden).indexOf(el) : -1;
  });
  await page.keyboard.press('ArrowRight');
  const right = await cellIndex();
  await page.keyboard.press('ArrowDown');
  const down = await cellIndex();
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowUp');
  const back = await cellIndex();
  check(right === 1 && down === 1 + columns && back === 0,
    `arrow keys move in the bag grid (right ${right}, down ${down} with ${columns} columns, back ${back})`);

  // A redraw keeps focus where it is: a cell focused while the clock runs and the bag changes.
  await page.keyboard.press('ArrowRight');
  const before = await page.evaluate(focusNow);
  await advance(3);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const after = await page.evaluate(focusNow);
  check(after && after.path === before.path, `focus stays on ${before.path} while the screen redraws (${after?.path})`);

  // Enter presses a cell (its details come up) and focus stays on it.
  await tap(page, () => page.keyboard.press('Enter'));
  const pressed = await page.evaluate(focusNow);
  check(pressed && pressed.path === before.path, `Enter pressed the focused cell and focus stayed (${pressed?.path})`);

  // Eating the last bread by keyboard: its cell and the use button go, and focus goes to the
  // nearest control that is left rather than to the top of the screen or nowhere.
  const bread = page.locator(`${node('UIMain', 'Bag', 'Grid')} > button`).filter({ hasText: 'Bread' }).first();
  await bread.focus();
  await tap(page, () => page.keyboard.press('Enter'));
  const useBtn = page.locator(node('UIMain', 'Detial', 'Buttons', 'UseBtn'));
  await useBtn.focus();
  for (let i = 0; i < 2; i += 1) {
    await tap(page, () => page.keyboard.press('Enter'));
    await advance(0.5);
  }
  const gone = await page.locator(`${node('UIMain', 'Bag', 'Grid')} > button`).filter({ hasText: 'Bread' }).count();
  const landed = await page.evaluate(focusNow);
  const firstStop = stops.find((s2) => s2.inCanvas);
  check(gone === 0 && landed && landed.inCanvas && landed.path !== firstStop.path,
    `after the last bread focus went to a control nearby (${landed?.path}; bread cells left: ${gone})`);

  // Enter opens the settings; a fly tip from its save button reaches the live region; Escape
  // presses the screen's back button and focus returns to the button that opened it.
  const settingBtn = page.locator(node('UIMain', 'UIBuilding', 'HomeButtons', 'SettingBtn'));
  await settingBtn.focus();
  await tap(page, () => page.keyboard.press('Enter'));
  await page.locator(node('UISetting')).waitFor();
  await usable(page, node('UISetting'));
  const inSettings = await page.evaluate(focusNow);
  check(inSettings && inSettings.layer === 'UISetting', `focus moved into the settings (${inSettings?.path})`);
  await page.locator(node('UISetting', 'Commands', 'SaveBtn')).focus();
  await tap(page, () => page.keyboard.press(' '));
  await advance(0.5);
  await page.waitForFunction(() => /Game saved/.test(document.getElementById('live').textContent), null, { timeout: 5000 })
    .then(() => check(true, 'Space pressed Save and its tip was announced'),
      () => check(false, `Space pressed Save and its tip was announced (live: "${''}")`));
  await tap(page, () => page.keyboard.press('Escape'));
  await page.locator(node('UISetting')).waitFor({ state: 'hidden' });
  await page.waitForFunction(() => document.activeElement?.closest('.n')?.dataset.name === 'SettingBtn', null, { timeout: 3000 })
    .then(() => check(true, 'Escape closed the settings and focus came back to the settings button'),
      () => check(false, 'Escape closed the settings and focus came back to the settings button'));

  // The place list and the place.
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
  await page.locator(node('UIPlaceList')).waitFor();
  await axeCheck(page, 'the place list');
  await tap(page, page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).first().locator('[data-name="GoBtn"]'));
  await advance(8);
  const place = node('UIPlace');
  await page.locator(place).waitFor();
  await usable(page, place);
  await axeCheck(page, 'the place screen');
  await checkScreen(page, 'access-place', { textSizes: TEXT_SIZES });

  await tap(page, node('UIPlace', 'GoHomeBtn'));
  await advance(8);
  await usable(page, home);

  // Building, by keyboard: the waiting screen is announced, and then what the wait brought (the
  // new building's notice).
  const live = () => page.evaluate(() => document.getElementById('live').textContent);
  await page.locator(node('UIMain', 'UIBuilding', 'List', 'UIBuildingItem')).filter({ hasText: 'Build' }).first().focus();
  await tap(page, () => page.keyboard.press('Enter'));
  await page.locator(node('UIBuild')).waitFor();
  await usable(page, node('UIBuild'));
  const science = page.locator(node('UIBuild', 'List')).locator('> *').filter({ hasText: 'Science table' }).first();
  await science.locator('[data-name="BuildBtn"]').focus();
  await tap(page, () => page.keyboard.press('Enter'));
  const waitText = (await page.locator(node('UITime', 'DescText')).innerText()).trim();
  await page.waitForFunction((t) => document.getElementById('live').textContent.includes(t), waitText, { timeout: 3000 })
    .catch(() => {});
  const waiting = await live();
  check(waiting.includes(waitText), `the waiting screen is announced ("${waitText}": "${waiting}")`);
  await advance(5);
  await page.waitForFunction(() => /Paper, charcoal/.test(document.getElementById('live').textContent), null, { timeout: 3000 })
    .catch(() => {});
  const result = await live();
  check(/Paper, charcoal/.test(result), `what the wait brought is announced ("${result}")`);
  if (await page.locator(node('UIBox')).isVisible()) {
    await axeCheck(page, 'the notice');
    await tap(page, () => page.keyboard.press('Escape'));
  }
  for (let i = 0; i < 2 && await page.locator(node('UIBuild')).isVisible(); i += 1) {
    await tap(page, () => page.keyboard.press('Escape'));
  }
  await usable(page, home);

  // The workshop.
  const makeTable = page.locator(node('UIMain', 'UIBuilding', 'List', 'UIBuildingItem')).filter({ hasText: 'Make table' }).first();
  await tap(page, makeTable);
  await page.locator(node('Studio')).waitFor();
  await usable(page, node('Studio'));
  await axeCheck(page, 'the workshop');
  await checkScreen(page, 'access-workshop', { textSizes: TEXT_SIZES });
  await tap(page, () => page.keyboard.press('Escape'));
  await page.locator(node('Studio')).waitFor({ state: 'hidden' });
  await usable(page, home);

  // Text sizes: each draws the canvas larger without a reload, and the choice is kept.
  const scales = [];
  for (const size of TEXT_SIZES) {
    await setTextSize(page, size);
    scales.push(await page.evaluate(() => window.seasons.canvas.scale));
  }
  check(scales[0] < scales[1] && scales[1] < scales[2], `each text size draws larger (${scales.map((s) => s.toFixed(3)).join(' < ')})`);
  await checkScreen(page, 'access-home', { textSizes: TEXT_SIZES });
  await setTextSize(page, 'large');
  await page.reload();
  await page.waitForSelector('#canvas[data-ready="true"]');
  const kept = await page.evaluate(() => ({ size: document.getElementById('textSizeSel').value, scale: window.seasons.canvas.scale }));
  check(kept.size === 'large' && Math.abs(kept.scale - scales[1]) < 1e-6, `the text size is kept across a reload (${JSON.stringify(kept)})`);
  await setTextSize(page, 'normal');
});
