// Turns the compact messages of the event stream back into the scene nodes the renderer draws
// (the form GET /api/scene gives; docs/automation.md lists both).
//
// The stream leaves out what the page can work out itself: paths (the renderer computes them
// from names and positions), defaults, and a text's plain form (its text without the tags).

const DEFAULT_TEXT_COLOR = '#1A1A1AFF';
const DEFAULT_FONT_SIZE = 36;
const DEFAULT_IMAGE_COLOR = '#FFFFFFFF';

const KINDS = {
  t: 'text', i: 'image', b: 'button', g: 'toggle', s: 'slider', d: 'dropdown', n: 'input',
  r: 'progress', l: 'layout',
};

const PLAIN_TAGS = new Set(['color', 'size', 'b', 'i']);

// A rich text without its tags, read exactly as the game reads it (Text::StripTags): a `<` up to
// the next `>` goes when it names one of the four tags, opening or closing; anything else stays.
export function stripTags(rich) {
  let out = '';
  let i = 0;
  while (i < rich.length) {
    if (rich[i] === '<') {
      const close = rich.indexOf('>', i);
      if (close >= 0) {
        let inner = rich.slice(i + 1, close);
        if (inner.startsWith('/')) inner = inner.slice(1);
        const eq = inner.indexOf('=');
        if (PLAIN_TAGS.has(eq >= 0 ? inner.slice(0, eq) : inner)) {
          i = close + 1;
          continue;
        }
      }
    }
    out += rich[i++];
  }
  return out;
}

// Whether a player could act on a component now (the node's activity aside).
function interactive(w) {
  if (w.k === 'b' || w.k === 'g' || w.k === 's' || w.k === 'd' || w.k === 'n') return w.o !== 0;
  return w.x === 1;
}

function component(w) {
  const kind = KINDS[w.k] || w.k;
  const on = w.o !== 0;
  switch (w.k) {
    case 't': {
      const text = w.t ?? '';
      return {
        kind, text, plain: w.p ?? (text.includes('<') ? stripTags(text) : text),
        color: w.c ?? DEFAULT_TEXT_COLOR,
        size: w.z ?? DEFAULT_FONT_SIZE, bold: w.b === 1,
      };
    }
    case 'i': {
      const c = { kind, color: w.c ?? DEFAULT_IMAGE_COLOR, fill: w.f ?? 1 };
      if (w.sp !== undefined) c.sprite = w.sp;
      return c;
    }
    case 'b': {
      const c = { kind, interactable: on };
      if (w.h === 1) c.hold = true;
      return c;
    }
    case 'g': return { kind, isOn: w.on === 1, interactable: on };
    case 's':
      return { kind, min: w.lo ?? 0, max: w.hi ?? 1, value: w.v ?? 0, wholeNumbers: w.w === 1,
        interactable: on };
    case 'd': return { kind, options: w.op ?? [], value: w.v ?? 0, interactable: on };
    case 'n':
      return { kind, text: w.t ?? '', placeholder: w.ph ?? '', characterLimit: w.l ?? 0,
        interactable: on };
    case 'r': return { kind, value: w.v ?? 0 };
    case 'l': return { kind, layout: w.l ?? 'vertical', columns: w.cl ?? 1 };
    default: return { kind };
  }
}

// A text written on its node (the node's first component).
function inlineText(w) {
  return component({ k: 't', t: w.t, p: w.tp, c: w.tc, z: w.tz, b: w.tb });
}

// One node and everything below it. Its ancestors are shown: true of UIRoot and of every node a
// diff replaces (the server looks for changes only below shown nodes).
export function decodeNode(w, shownAbove = true) {
  const node = { name: w.n, active: w.a !== 0 };
  if (w.s !== undefined) node.style = w.s;
  if (!node.active) return node;
  const wires = w.c || [];
  const components = wires.map(component);
  if (w.t !== undefined) components.unshift(inlineText(w));
  node.interactable = shownAbove && wires.some(interactive);
  if (components.length) node.components = components;
  if (w.p) node.position = w.p;
  if (w.z) node.scale = w.z;
  if (w.k) node.children = w.k.map((c) => decodeNode(c, shownAbove));
  return node;
}

// A `snapshot` event's data: {rev, root}.
export function decodeSnapshot(text) {
  const m = JSON.parse(text);
  return { rev: m.rev, root: decodeNode(m.root) };
}

// A `diff` event's data: {from, rev, patches: [{at, node}]}.
export function decodeDiff(text) {
  const m = JSON.parse(text);
  return {
    from: m.from, rev: m.rev,
    patches: (m.patches || []).map((p) => ({ at: p.at, node: decodeNode(p.node) })),
  };
}
