// The game in another language, in headless Chromium: a game with the make table built is
// brought up through the archive route; the home screen, a place and the workshop are shown and
// screenshotted, and none of them may show an English text of the tables (names, descriptions,
// actions) where the language has its own translation. Shared by the language walks
// (language-*.spec.mjs), each of which starts its game with --language.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  address, advance, bringUp, check, node, runWalk, shot, tap, usable,
} from './lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const assets = path.join(here, '..', '..', 'assets');

// The language's translations of the tables' texts: key ("Building.makeTable.name") -> text.
function translationsOf(language) {
  const translations = new Map();
  for (const line of fs.readFileSync(path.join(assets, 'lang', `tables.${language}.txt`), 'utf8').split('\n')) {
    const eq = line.indexOf('=');
    if (line.startsWith('#') || eq < 0) continue;
    translations.set(line.slice(0, eq).trim(), line.slice(eq + 1).trim());
  }
  return translations;
}

// The page's own texts in the language (the page_* keys of its language file).
function pageTextsOf(language) {
  const out = {};
  for (const line of fs.readFileSync(path.join(assets, 'lang', `${language}.txt`), 'utf8').split('\n')) {
    const m = /^(page_[a-z_]+)\s*=\s*(.*)$/.exec(line);
    if (m) out[m[1]] = m[2].trim();
  }
  return out;
}

// English texts of the tables that the language translates differently.
function englishTexts(translations) {
  const tables = new Map();
  const cell = (table, id, column) => {
    if (!tables.has(table)) {
      const rows = fs.readFileSync(path.join(assets, 'tables', `${table}.tsv`), 'utf8').split('\n');
      const header = rows[0].split('\t');
      const byId = new Map(rows.slice(1).filter(Boolean).map((r) => {
        const cells = r.split('\t');
        return [cells[0], Object.fromEntries(header.map((h, i) => [h, cells[i]]))];
      }));
      tables.set(table, byId);
    }
    return tables.get(table).get(id)?.[column];
  };
  const out = [];
  for (const [key, translated] of translations) {
    const [table, id, column] = key.split('.');
    const english = cell(table, id, column);
    // Words shared by both languages (Yeti, Mithril) are no sign of a missing translation.
    if (english && english.length >= 3 && english !== translated) out.push(english);
  }
  return out;
}

// Fails on every English table text shown as a whole word on the page.
async function noEnglish(page, english, where) {
  const shown = await page.evaluate(() => document.getElementById('canvas').innerText);
  const found = english.filter((t) => new RegExp(`(^|[^A-Za-z])${t.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}([^A-Za-z]|$)`).test(shown));
  check(found.length === 0, `${where}: no English text of the tables${found.length ? ` (found: ${found.slice(0, 8).join(', ')})` : ''}`);
}

const GAME = [
  'time#2,9,0',
  'playerstate#temp:0,full:100,moist:100,hp:100,ps:100,san:100,',
  'building#build:0,makeTable:0,sleepPlace:0,',
  'placeOpen#camp,',
  'event#guide,',
  'bag#axe:1,water:2,bread:2,wood:12,stone:8,grass:10,rope:2,',
].join('&') + '&';

export function languageWalk(language, label) {
  runWalk(`e2e language ${label}`, async (page) => {
    const translations = translationsOf(language);
    const english = englishTexts(translations);
    await page.goto(address);
    await page.waitForSelector('#canvas[data-ready="true"]');
    await bringUp(page, GAME);
    await page.screenshot({ path: shot(`${label}-1-home.png`) });
    await noEnglish(page, english, 'the home screen');
    // The page's own switches speak the language too.
    const own = pageTextsOf(language);
    const chrome = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      theme: document.getElementById('themeBtn').textContent,
      sound: document.getElementById('soundBtn').textContent,
      size: document.getElementById('textSizeSel').selectedOptions[0].text,
      noScript: new DOMParser().parseFromString(document.querySelector('noscript').textContent, 'text/html').body.textContent,
    }));
    check(chrome.lang === own.page_lang && chrome.theme === own.page_dark_theme &&
      chrome.sound === own.page_sound_off && chrome.size === own.page_text_normal &&
      chrome.noScript === own.page_needs_js,
    `the page's own texts are in the language (${JSON.stringify(chrome)})`);

    // A place: the camp and its resources.
    await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'GoOutBtn'));
    await page.locator(node('UIPlaceList')).waitFor();
    await tap(page, page.locator(node('UIPlaceList', 'Items', 'UIPlaceListItem')).first().locator('[data-name="GoBtn"]'));
    await advance(8);
    await page.locator(node('UIPlace')).waitFor();
    await usable(page, node('UIPlace'));
    await page.screenshot({ path: shot(`${label}-2-place.png`) });
    await noEnglish(page, english, 'the place screen');
    await tap(page, node('UIPlace', 'GoHomeBtn'));
    await advance(8);
    await usable(page, node('UIMain'));

    // The workshop: the make table's recipes.
    const makeTable = page.locator(node('UIMain', 'UIBuilding', 'List', 'UIBuildingItem'))
      .filter({ hasText: translations.get('Building.makeTable.name') }).first();
    await tap(page, makeTable);
    await page.locator(node('Studio')).waitFor();
    await usable(page, node('Studio'));
    await page.screenshot({ path: shot(`${label}-3-workshop.png`) });
    await noEnglish(page, english, 'the workshop');
  });
}
