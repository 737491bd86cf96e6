// The event stream's compact messages, decoded by the page's own decoder (web/wire.js), must give
// exactly the scene the automation API shows: first the snapshot, then after taps the snapshot
// with the diffs applied.
//
//   node wire.spec.mjs <address printed by seasons> <folder for screenshots>
import http from 'node:http';
import { advance, api, auth, base, check, runWalk } from './lib.mjs';
import { decodeDiff, decodeSnapshot, stripTags } from '../../web/wire.js';

// Reads /api/events and collects its events.
function openStream() {
  const events = [];
  const req = http.get({ host: base.hostname, port: base.port, path: '/api/events',
    headers: { Host: base.host, ...auth } }, (res) => {
    let buffer = '';
    res.setEncoding('utf8');
    res.on('data', (chunk) => {
      buffer += chunk;
      let end;
      while ((end = buffer.indexOf('\n\n')) >= 0) {
        const block = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        let event = '';
        let data = '';
        for (const line of block.split('\n')) {
          if (line.startsWith('event: ')) event = line.slice(7);
          if (line.startsWith('data: ')) data = line.slice(6);
        }
        if (event) events.push({ event, data });
      }
    });
  });
  req.on('error', () => {});
  return { events, close: () => req.destroy() };
}

async function until(pred, what) {
  for (let i = 0; i < 200; i++) {
    if (pred()) return;
    await new Promise((r) => setTimeout(r, 10));
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The automation form without what the stream leaves for the page to derive (paths).
function withoutPaths(n) {
  const out = { ...n };
  delete out.path;
  if (out.children) out.children = out.children.map(withoutPaths);
  return out;
}

// Deep equality; numbers within float precision (the stream writes floats in their short form).
function differs(a, b, at = 'root') {
  if (typeof a === 'number' && typeof b === 'number') {
    return Math.abs(a - b) <= 1e-6 * Math.max(1, Math.abs(a)) ? null : `${at}: ${a} != ${b}`;
  }
  if (typeof a !== 'object' || a === null || typeof b !== 'object' || b === null) {
    return a === b ? null : `${at}: ${JSON.stringify(a)} != ${JSON.stringify(b)}`;
  }
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const k of keys) {
    const d = differs(a[k], b[k], `${at}.${k}`);
    if (d) return d;
  }
  return null;
}

function apply(root, diff) {
  for (const p of diff.patches) {
    if (p.at.length === 0) {
      root = p.node;
      continue;
    }
    let parent = root;
    for (const i of p.at.slice(0, -1)) parent = parent.children[i];
    parent.children[p.at.at(-1)] = p.node;
  }
  return root;
}

async function scene() {
  const r = await api('GET', '/api/scene');
  return JSON.parse(r.text);
}

runWalk('e2e wire', async () => {
  // The plain form the page works out reads a text as the game does (Text::StripTags).
  for (const [rich, plain] of [
    ['<color=#FF0000>Red</color> <b>bold</b>', 'Red bold'],
    ['<size=40>big</size><i>it</i>', 'bigit'],
    ['2 < 3 <b>x</b>', '2 < 3 x'],
    ['<u>under</u> <b >b</b>', '<u>under</u> <b >b'],
    ['</color=x>a<', 'a<'],
    ['', ''],
  ]) {
    check(stripTags(rich) === plain, `${JSON.stringify(rich)} reads as ${JSON.stringify(plain)}`);
  }
  await advance(2);  // past the logo: the slot screen
  const stream = openStream();
  try {
    await until(() => stream.events.some((e) => e.event === 'snapshot'), 'the first snapshot');
    const first = stream.events.find((e) => e.event === 'snapshot');
    const snap = decodeSnapshot(first.data);
    let held = snap.root;
    let rev = snap.rev;
    const shown = await scene();
    let d = differs(held, withoutPaths(shown.root));
    check(!d, `the decoded snapshot is the scene the automation API shows${d ? ` (${d})` : ''}`);
    check(first.data.length < JSON.stringify(shown).length / 2,
      `the snapshot is compact (${first.data.length} bytes against ${JSON.stringify(shown).length})`);

    // Into a new game: the slot, then past the story screens onto the home screen.
    const taps = ['UIRoot/UISelectArchive/List/UISelectArchiveItem0'];
    for (const path of taps) {
      const r = await api('POST', '/api/input', JSON.stringify({ type: 'tap', path }));
      check(r.status === 200, `tap ${path} accepted`);
    }
    await advance(5);
    // On the home screen, taps on bag cells change the details panel.
    for (const path of ['UIRoot/UIMain/Bag/Grid/UIItem#0', 'UIRoot/UIMain/Bag/Grid/UIItem#1']) {
      const r = await api('POST', '/api/input', JSON.stringify({ type: 'tap', path }));
      check(r.status === 200, `tap ${path} accepted (${r.status})`);
    }
    const target = (await scene()).rev;
    await until(() => {
      const last = stream.events.filter((e) => e.event === 'diff').at(-1);
      return last && decodeDiff(last.data).rev >= target;
    }, 'the diffs of the taps');
    let diffs = 0;
    for (const e of stream.events) {
      if (e.event !== 'diff') continue;
      const diff = decodeDiff(e.data);
      if (diff.rev <= rev) continue;
      check(diff.from === rev, `diff ${diff.from}→${diff.rev} follows the held revision ${rev}`);
      held = apply(held, diff);
      rev = diff.rev;
      diffs += 1;
    }
    check(diffs > 0, `diffs arrived (${diffs})`);
    d = differs(held, withoutPaths((await scene()).root));
    check(!d, `the snapshot with the diffs applied is the scene now${d ? ` (${d})` : ''}`);
  } finally {
    stream.close();
  }
});
