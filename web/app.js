// Seasons in the browser: connects to the game on this machine, draws its screens, sends taps.
import { Renderer } from './render.js';
import { decodeSnapshot, decodeDiff } from './wire.js';
import { Audio } from './audio.js';
import { fitCanvas } from './fit.js';

const params = new URLSearchParams(location.search);
// The token came in the address the game printed; the server also handed it over as a cookie.
// Keep it for this tab and take it out of the address bar.
let token = params.get('token') || sessionStorage.getItem('seasons-token') || '';
if (params.has('token')) {
  sessionStorage.setItem('seasons-token', token);
  history.replaceState(null, '', location.pathname);
}

const canvas = document.getElementById('canvas');
const phone = document.getElementById('phone');
const statusEl = document.getElementById('status');
const blockerEl = document.getElementById('blocker');
const liveEl = document.getElementById('live');
const toastsEl = document.getElementById('toasts');
const audio = new Audio();

// --- the page's own texts ----------------------------------------------------------------------

// The game writes them into the page (its language's file, keys "page_..."), and sends them again
// on the event stream when the player switches language. A text the language lacks is left as
// it is.
const texts = {};
const text = (key) => texts[key] || '';
let statusKey = '';
function showStatus(key) {
  statusKey = key;
  statusEl.textContent = text(key);
  statusEl.hidden = false;
}
function hideStatus() {
  statusKey = '';
  statusEl.hidden = true;
}
function setTexts(payload) {
  if (!payload || typeof payload !== 'object') return;
  if (typeof payload.lang === 'string' && payload.lang) document.documentElement.lang = payload.lang;
  for (const [key, value] of Object.entries(payload.texts || {})) {
    if (typeof value === 'string' && value) texts[key] = value;
  }
  nameChrome();
  if (statusKey) statusEl.textContent = text(statusKey);
}
function readPageTexts() {
  try {
    return JSON.parse(document.getElementById('page-texts').textContent || '{}');
  } catch (_) {
    return {};
  }
}

const state = { rev: 0, connected: false, ended: false, lastEffect: 0 };
// How much larger the canvas is drawn at each text size.
const TEXT_SIZES = { normal: 1, large: 1.15, larger: 1.3 };
let textSize = 'normal';
window.seasons = state; // read by the browser tests

// --- talking to the game ---------------------------------------------------------------------

function headers() {
  const h = { 'Content-Type': 'application/json' };
  if (token) h['X-Seasons-Token'] = token;
  return h;
}

// Inputs go out one at a time, in order; a text or slider value still waiting is replaced by a
// newer one for the same node.
const queue = [];
let sending = false;
function send(msg) {
  if (state.ended) return;
  const last = queue.at(-1);
  if (last && (msg.type === 'text' || msg.type === 'slider' || msg.type === 'viewport') &&
      last.type === msg.type && last.path === msg.path) {
    queue[queue.length - 1] = msg;
  } else {
    queue.push(msg);
  }
  pump();
}
async function pump() {
  if (sending) return;
  sending = true;
  state.sending = true;
  while (queue.length) {
    const msg = queue.shift();
    try {
      const r = await fetch('api/input', {
        method: 'POST', headers: headers(), body: JSON.stringify(msg), credentials: 'same-origin',
      });
      if (!r.ok) {
        const body = await r.json().catch(() => ({}));
        console.warn(`input ${msg.type} ${msg.path || ''} refused (${r.status}): ${body.error || ''}`);
      }
    } catch (err) {
      console.warn('input not delivered:', err.message);
    }
  }
  sending = false;
  state.sending = false;
}

// --- announcing ------------------------------------------------------------------------------

let liveClear = 0;
// What is said in one frame is said together (a tip and the screen that came with it).
let liveQueue = [];
function announce(said) {
  if (!said) return;
  if (!liveQueue.length) {
    requestAnimationFrame(() => {
      // Re-setting the same text would not be read again: clear first.
      liveEl.textContent = '';
      const all = liveQueue.join(' ');
      liveQueue = [];
      requestAnimationFrame(() => { liveEl.textContent = all; });
    });
  }
  if (!liveQueue.includes(said)) liveQueue.push(said);
  clearTimeout(liveClear);
  liveClear = setTimeout(() => { liveEl.textContent = ''; }, 6000);
}

function toast(said) {
  if (!said) return;
  const t = document.createElement('div');
  t.className = 'toast';
  t.textContent = said;
  toastsEl.appendChild(t);
  announce(said);
  setTimeout(() => t.remove(), 2600);
}

const renderer = new Renderer(canvas, { send, announce, text });

// --- screen fitting ----------------------------------------------------------------------------

let lastViewport = '';
function fit() {
  const chrome = document.getElementById('chrome').offsetHeight;
  const screen = { width: window.innerWidth, height: Math.max(200, window.innerHeight - chrome) };
  const f = fitCanvas(screen.width, screen.height, TEXT_SIZES[textSize] || 1);
  phone.style.width = `${screen.width}px`;
  phone.style.height = `${screen.height}px`;
  canvas.style.width = `${f.width}px`;
  canvas.style.height = `${f.height}px`;
  canvas.style.transform = `scale(${f.scale})`;
  canvas.style.setProperty('--scale', String(f.scale));
  canvas.dataset.wide = f.wide ? 'true' : 'false';
  state.canvas = { width: f.width, height: f.height, scale: f.scale, wide: f.wide };
  const key = `${Math.round(screen.width)}x${Math.round(screen.height)}`;
  if (key !== lastViewport && state.connected) {
    lastViewport = key;
    send({ type: 'viewport', width: Math.round(screen.width), height: Math.round(screen.height) });
  }
  state.fitted = `${window.innerWidth}x${window.innerHeight}`;
}
let fitTimer = 0;
window.addEventListener('resize', () => {
  clearTimeout(fitTimer);
  fitTimer = setTimeout(fit, 80);
});

// --- effects -----------------------------------------------------------------------------------

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (_) {
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.className = 'offscreen';
    document.body.appendChild(area);
    area.select();
    const ok = document.execCommand('copy');
    area.remove();
    return ok;
  }
}

function isWebAddress(url) {
  try {
    const u = new URL(url);
    return u.protocol === 'https:' || u.protocol === 'http:';
  } catch (_) {
    return false;
  }
}

function endGame() {
  state.ended = true;
  if (source) source.close();
  showStatus('page_ended');
  canvas.inert = true;
  setTimeout(() => window.close(), 300);
}

async function effect(e) {
  state.lastEffect = Math.max(state.lastEffect, e.id || 0);
  const d = e.data || {};
  switch (e.kind) {
    case 'sound':
    case 'music':
      audio.handle(d);
      break;
    case 'clipboard':
      if (typeof d.text === 'string') await copyText(d.text);
      break;
    case 'openUrl':
      if (isWebAddress(d.url)) window.open(d.url, '_blank', 'noopener,noreferrer');
      break;
    case 'share':
      if (typeof d.text !== 'string') break;
      if (navigator.share) {
        navigator.share({ text: d.text }).catch(() => {});
      } else if (await copyText(d.text)) {
        toast(text('page_copied'));
      }
      break;
    case 'toast':
      toast(d.text);
      break;
    case 'quit':
      endGame();
      break;
    default:
      break; // effects meant for other front-ends
  }
}

// --- the event stream --------------------------------------------------------------------------

// Without the stream the screen may be out of date: it takes no input until the stream is back
// (and the snapshot that opens it has been drawn).
function setBlocked(blocked) {
  blockerEl.hidden = !blocked;
  canvas.inert = blocked || state.ended;
  state.blocked = blocked;
}

let source = null;
function connect() {
  source = new EventSource(token ? `api/events?token=${encodeURIComponent(token)}` : 'api/events');
  source.addEventListener('open', () => {
    state.connected = true;
    hideStatus();
    setBlocked(false);
    lastViewport = '';
    fit();
  });
  source.addEventListener('snapshot', (ev) => {
    const snap = decodeSnapshot(ev.data);
    renderer.setSnapshot(snap.root);
    state.rev = snap.rev;
    canvas.dataset.ready = 'true';
    canvas.dataset.rev = String(snap.rev);
  });
  source.addEventListener('diff', (ev) => {
    const diff = decodeDiff(ev.data);
    if (diff.from !== state.rev || !renderer.applyDiff(diff)) {
      // Out of step: start the stream again, which begins with a full snapshot.
      source.close();
      setTimeout(connect, 50);
      return;
    }
    state.rev = diff.rev;
    canvas.dataset.rev = String(diff.rev);
  });
  source.addEventListener('effect', (ev) => effect(JSON.parse(ev.data)));
  source.addEventListener('texts', (ev) => {
    try {
      setTexts(JSON.parse(ev.data));
    } catch (_) {
      // a damaged message changes nothing: the page keeps its texts
    }
  });
  // A newer tab took this one's place: stay closed (reconnecting would push that one out).
  source.addEventListener('replaced', (ev) => {
    let message = '';
    try {
      message = JSON.parse(ev.data).message || '';
    } catch (_) {
      // keep the empty message; the page still stops
    }
    state.ended = true;
    source.close();
    statusKey = '';
    statusEl.textContent = message;
    statusEl.hidden = false;
    statusEl.dataset.replaced = 'true';
    canvas.inert = true;
  });
  source.addEventListener('error', () => {
    if (state.ended) return;
    state.connected = false;
    showStatus('page_connection_lost');
    setBlocked(true);
  });
}

// --- chrome: theme, text size and sound --------------------------------------------------------

// The switches keep their names; their state is what is pressed (and what a screen reader says).
const themeBtn = document.getElementById('themeBtn');
const textSizeSel = document.getElementById('textSizeSel');
const soundBtn = document.getElementById('soundBtn');
function nameChrome() {
  const chrome = document.getElementById('chrome');
  if (text('page_window')) chrome.setAttribute('aria-label', text('page_window'));
  const name = (el, key, hintKey) => {
    if (text(key)) el.textContent = text(key);
    if (hintKey && text(hintKey)) el.title = text(hintKey);
  };
  name(themeBtn, 'page_dark_theme', 'page_theme_hint');
  name(soundBtn, 'page_sound_off', 'page_sound_hint');
  if (text('page_text_size')) {
    textSizeSel.setAttribute('aria-label', text('page_text_size'));
    textSizeSel.title = text('page_text_size');
  }
  for (const option of textSizeSel.options) name(option, `page_text_${option.value}`);
}
setTexts(readPageTexts());

function setTheme(dark) {
  document.documentElement.dataset.theme = dark ? 'dark' : 'light';
  themeBtn.setAttribute('aria-pressed', dark ? 'true' : 'false');
  renderer.setTheme(dark);
  localStorage.setItem('seasons-theme', dark ? 'dark' : 'light');
}
themeBtn.addEventListener('click', () => setTheme(document.documentElement.dataset.theme !== 'dark'));
const saved = localStorage.getItem('seasons-theme');
setTheme(saved ? saved === 'dark' : window.matchMedia('(prefers-color-scheme: dark)').matches);

// Text size: the whole canvas is drawn larger (fewer logical pixels fit the window, and the
// screens lay themselves out again), kept with the theme in the browser's settings store.
function setTextSize(size) {
  textSize = Object.hasOwn(TEXT_SIZES, size) ? size : 'normal';
  textSizeSel.value = textSize;
  document.documentElement.dataset.textSize = textSize;
  localStorage.setItem('seasons-text-size', textSize);
  fit();
}
textSizeSel.addEventListener('change', () => setTextSize(textSizeSel.value));
setTextSize(localStorage.getItem('seasons-text-size') || 'normal');

function setMuted(muted) {
  audio.setMuted(muted);
  soundBtn.setAttribute('aria-pressed', muted ? 'true' : 'false');
  localStorage.setItem('seasons-muted', muted ? '1' : '0');
}
soundBtn.addEventListener('click', () => setMuted(!audio.muted));
setMuted(localStorage.getItem('seasons-muted') === '1');

for (const kind of ['pointerdown', 'keydown']) {
  window.addEventListener(kind, () => audio.unlock(), { capture: true });
}
window.addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && renderer.back()) e.preventDefault();
});

fit();
showStatus('page_connecting');
connect();
