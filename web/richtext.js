// Rich text of the game: <color=#RRGGBB[AA]>..</color>, <size=N>..</size>, <b>..</b>, <i>..</i>.
// Builds DOM nodes with textContent only: nothing the game sends is ever parsed as HTML.
const TAG = /<(\/?)(color|size|b|i)(?:=([^>]*))?>/g;
const HEX = /^#?([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/;
const NAMED = {
  red: '#FF0000', green: '#00FF00', blue: '#0000FF', white: '#FFFFFF', black: '#000000',
  yellow: '#FFFF00', orange: '#FFA500', grey: '#808080', gray: '#808080',
};

export function parseColor(value) {
  if (!value) return null;
  value = value.trim().replace(/^["']|["']$/g, '');
  if (NAMED[value.toLowerCase()]) value = NAMED[value.toLowerCase()];
  const m = HEX.exec(value);
  if (!m) return null;
  const hex = m[1];
  const r = parseInt(hex.slice(0, 2), 16), g = parseInt(hex.slice(2, 4), 16),
    b = parseInt(hex.slice(4, 6), 16);
  const a = hex.length === 8 ? parseInt(hex.slice(6, 8), 16) / 255 : 1;
  return { r, g, b, a };
}

// Splits rich text into runs {text, color, size, bold, italic}.
export function parseRich(text) {
  const runs = [];
  const stack = { color: [], size: [], b: 0, i: 0 };
  let last = 0;
  const push = (s) => {
    if (!s) return;
    runs.push({
      text: s,
      color: stack.color.at(-1) ?? null,
      size: stack.size.at(-1) ?? null,
      bold: stack.b > 0,
      italic: stack.i > 0,
    });
  };
  TAG.lastIndex = 0;
  let m;
  while ((m = TAG.exec(text)) !== null) {
    push(text.slice(last, m.index));
    last = TAG.lastIndex;
    const closing = m[1] === '/';
    const tag = m[2];
    if (tag === 'color') {
      if (closing) stack.color.pop();
      else stack.color.push(parseColor(m[3]));
    } else if (tag === 'size') {
      if (closing) stack.size.pop();
      else {
        const n = parseFloat(m[3]);
        stack.size.push(Number.isFinite(n) && n > 0 && n < 1000 ? n : null);
      }
    } else if (tag === 'b') {
      stack.b = Math.max(0, stack.b + (closing ? -1 : 1));
    } else {
      stack.i = Math.max(0, stack.i + (closing ? -1 : 1));
    }
  }
  push(text.slice(last));
  return runs;
}

export function luminance({ r, g, b }) {
  const lin = (v) => {
    v /= 255;
    return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// A colour readable on the theme's background: dark colours are lifted in the dark theme and
// very light ones deepened in the light theme, keeping their hue.
export function readable(color, dark) {
  if (!color) return null;
  const l = luminance(color);
  const mix = (c, t, k) => Math.round(c + (t - c) * k);
  let { r, g, b } = color;
  if (dark && l < 0.18) {
    const k = Math.min(0.75, (0.18 - l) * 4 + 0.3);
    r = mix(r, 255, k); g = mix(g, 255, k); b = mix(b, 255, k);
  } else if (!dark && l > 0.7) {
    const k = Math.min(0.6, (l - 0.7) * 2 + 0.25);
    r = mix(r, 0, k); g = mix(g, 0, k); b = mix(b, 0, k);
  }
  return `rgba(${r}, ${g}, ${b}, ${color.a})`;
}

// Appends the runs of `text` to `el`. Line breaks in the text ("\n") become <br>.
export function renderRich(el, text, dark) {
  for (const run of parseRich(text)) {
    const span = document.createElement('span');
    const lines = run.text.split('\n');
    lines.forEach((line, k) => {
      if (k > 0) span.appendChild(document.createElement('br'));
      if (line) span.appendChild(document.createTextNode(line));
    });
    if (run.color) span.style.color = readable(run.color, dark);
    if (run.size) span.style.fontSize = `${run.size}px`;
    if (run.bold) span.style.fontWeight = '700';
    if (run.italic) span.style.fontStyle = 'italic';
    el.appendChild(span);
  }
}
