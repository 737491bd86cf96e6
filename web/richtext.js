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

export function contrast(a, b) {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

// The darkest of the light theme's backgrounds and the lightest of the dark theme's: a text
// colour readable on these is readable on every surface of the theme.
const THEME_BACKGROUND = { light: { r: 0xef, g: 0xe9, b: 0xdf }, dark: { r: 0x2a, g: 0x30, b: 0x36 } };
const TARGET_CONTRAST = 4.7;

// A colour readable on the theme's background (or on `background`, a tile's own colour): the
// game's colour, darkened or lightened just enough, keeping its hue.
export function readable(color, dark, background = null) {
  if (!color) return null;
  const bg = background || THEME_BACKGROUND[dark ? 'dark' : 'light'];
  const towards = luminance(bg) > 0.3 ? 0 : 255;
  const mix = (c, k) => Math.round(c + (towards - c) * k);
  let out = color;
  for (let k = 0; k <= 1.0001 && contrast(out, bg) < TARGET_CONTRAST; k += 0.05) {
    out = { r: mix(color.r, k), g: mix(color.g, k), b: mix(color.b, k) };
  }
  return `rgba(${out.r}, ${out.g}, ${out.b}, ${color.a})`;
}

// Entries of a list (requirements, effects) are joined by SEPARATOR; a line holding one is drawn
// as a row of chips, one per entry.
export const SEPARATOR = ' \u00b7 ';

// Appends the runs of `text` to `el`. Line breaks in the text ("\n") become <br>. Sizes below
// `minSize` are raised to it.
export function renderRich(el, text, dark, minSize = 0, background = null) {
  const lines = [[]];
  for (const run of parseRich(text)) {
    run.text.split('\n').forEach((part, k) => {
      if (k > 0) lines.push([]);
      if (part) lines.at(-1).push({ ...run, text: part });
    });
  }
  const styled = (run, str) => {
    const span = document.createElement('span');
    span.textContent = str;
    if (run.color) span.style.color = readable(run.color, dark, background);
    if (run.size) span.style.fontSize = `${Math.max(minSize, run.size)}px`;
    if (run.bold) span.style.fontWeight = '700';
    if (run.italic) span.style.fontStyle = 'italic';
    return span;
  };
  lines.forEach((runs, k) => {
    if (k > 0) el.appendChild(document.createElement('br'));
    const chips = runs.some((r) => r.text.includes(SEPARATOR.trim()) && r.text.includes(SEPARATOR));
    if (!chips) {
      for (const run of runs) el.appendChild(styled(run, run.text));
      return;
    }
    const row = document.createElement('span');
    row.className = 'chips';
    let chip = null;
    const open = () => {
      chip = document.createElement('span');
      chip.className = 'chip';
      row.appendChild(chip);
    };
    open();
    for (const run of runs) {
      run.text.split(SEPARATOR).forEach((part, i) => {
        if (i > 0) open();
        if (part) chip.appendChild(styled(run, part));
      });
    }
    for (const c of Array.from(row.children)) if (!c.textContent.trim()) c.remove();
    el.appendChild(row);
  });
}
