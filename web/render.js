// Draws the game's canvas from the scene snapshots the server streams.
//
// The renderer keeps a mirror of the scene (the JSON nodes, each linked to its parent and to its
// element) and reconciles the DOM in place when a diff replaces a node: elements of the same
// kind are updated rather than rebuilt, so focus, caret and animations survive an update.
import { renderRich, parseColor, readable, contrast } from './richtext.js';

const DEFAULT_TEXT_COLOR = '#1A1A1AFF';
const DEFAULT_FONT_SIZE = 36;
// The smallest text size in logical pixels: 12 CSS pixels on a phone at the smallest scale.
export const MIN_FONT_SIZE = 30;
// Layers (children of the canvas) that cover what is under them.
const COVERING = /\b(panel|dialog|overlay|box|home)\b/;
const SHEET = /\bsheet\b/;
const DIALOG = /\b(dialog|box)\b/;
const FLYTIP = /\bflytip\b/;
// Image sprites the page has an icon for (web/icons/<sprite>.svg).
const ICON = /^(state|season|time|item)-[a-z0-9-]{1,40}$/;

function comp(node, kind) {
  return node.components ? node.components.find((c) => c.kind === kind) : undefined;
}

function elementKind(node) {
  if (!node.active) return 'stub';
  if (comp(node, 'button')) return 'button';
  if (comp(node, 'toggle')) return 'toggle';
  return 'div';
}

function styleTokens(node) {
  return (node.style || '').split(/\s+/).filter((s) => /^[A-Za-z0-9_-]+$/.test(s));
}

// The node's path, computed from the mirror as the server does ("Name" or "Name#k").
export function pathOf(node) {
  const parts = [];
  for (let n = node; n; n = n._parent) {
    if (!n._parent) {
      parts.push(n.name);
      break;
    }
    const siblings = n._parent.children || [];
    const same = siblings.filter((s) => s.name === n.name);
    parts.push(same.length <= 1 ? n.name : `${n.name}#${same.indexOf(n)}`);
  }
  return parts.reverse().join('/');
}

// The text a control without text of its own is known by: the label before it (a slider under
// its caption), else its parent's own text.
function labelOf(node) {
  const own = comp(node, 'text');
  if (own && own.plain) return own.plain.trim();
  const parent = node._parent;
  if (!parent) return '';
  const siblings = (parent.children || []).filter((n) => n.active);
  for (let i = siblings.indexOf(node) - 1; i >= 0; i--) {
    const said = plainOf(siblings[i]);
    if (said) return said;
  }
  const up = comp(parent, 'text');
  return up && up.plain ? up.plain.trim() : '';
}

// What a screen says, piece by piece: each control as a whole (a cell: its name and count),
// each other text on its own.
function sayings(layer) {
  const out = [];
  const walk = (n) => {
    if (!n.active) return;
    if (comp(n, 'button') || comp(n, 'toggle')) {
      const said = plainOf(n);
      if (said) out.push(said);
      return;
    }
    const t = comp(n, 'text');
    if (t && t.plain && t.plain.trim()) out.push(t.plain.trim());
    (n.children || []).forEach(walk);
  };
  walk(layer);
  return out;
}

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), select:not([disabled]), [tabindex="0"]';
const ARROWS = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };

function plainOf(node) {
  const out = [];
  const walk = (n) => {
    if (!n.active) return;
    const t = comp(n, 'text');
    if (t && t.plain) out.push(t.plain);
    (n.children || []).forEach(walk);
  };
  walk(node);
  return out.join(' ').trim();
}

export class Renderer {
  constructor(canvas, { send, announce, text = () => '' }) {
    this.canvas = canvas;
    this.send = send;
    this.announce = announce;
    this.text = text;
    this.root = null;
    this.dark = false;
    this.topLayer = null;
    canvas.addEventListener('click', (e) => this.onClick(e));
    canvas.addEventListener('change', (e) => this.onChange(e));
    canvas.addEventListener('input', (e) => this.onInput(e));
    canvas.addEventListener('pointerdown', (e) => this.onPointerDown(e));
    // A hold ends wherever the pointer goes up: off the button, or over the waiting screen that
    // covers it while the repeated action's hours pass. A lost window ends it too.
    this.held = null;
    for (const kind of ['pointerup', 'pointercancel']) window.addEventListener(kind, () => this.releaseHold());
    window.addEventListener('blur', () => this.releaseHold());
    // A long press on a touch screen must not open the context menu over a hold button.
    canvas.addEventListener('contextmenu', (e) => {
      const btn = e.target.closest && e.target.closest('button');
      if (btn && btn._node && comp(btn._node, 'button')?.hold) e.preventDefault();
    });
    canvas.addEventListener('keydown', (e) => this.onKey(e));
    // Where focus was on each screen, so that closing a screen gives it back where it was.
    this.focusByLayer = new Map();
  }

  setTheme(dark) {
    this.dark = dark;
    if (this.root) this.setSnapshot(this.root, true);
  }

  // A full snapshot: {rev, root}.
  setSnapshot(root, keepFocus = false) {
    const focusPath = keepFocus || this.root ? this.focusedPath() : null;
    const el = this.build(root, null, 0);
    this.canvas.replaceChildren(el);
    this.root = root;
    this.afterChange(focusPath);
  }

  // A diff: {from, rev, patches: [{at: [...], node}]}.
  applyDiff(diff) {
    if (!this.root) return false;
    const focusPath = this.focusedPath();
    for (const p of diff.patches) {
      if (p.at.length === 0) {
        const el = this.reconcile(this.root, p.node, null, 0);
        if (el !== this.canvas.firstChild) this.canvas.replaceChildren(el);
        this.root = p.node;
        continue;
      }
      let parent = this.root;
      for (let k = 0; k < p.at.length - 1; k++) {
        parent = parent.children && parent.children[p.at[k]];
        if (!parent) return false;
      }
      const index = p.at[p.at.length - 1];
      const old = parent.children && parent.children[index];
      if (!old) return false;
      const oldEl = old._el;
      const el = this.reconcile(old, p.node, parent, p.at.length);
      parent.children[index] = p.node;
      if (el !== oldEl) oldEl.replaceWith(el);
    }
    this.afterChange(focusPath);
    return true;
  }

  // --- building and updating elements ---------------------------------------------------------

  build(node, parent, depth) {
    node._parent = parent;
    const kind = elementKind(node);
    let el;
    if (kind === 'stub') {
      el = document.createElement('div');
      el.hidden = true;
    } else if (kind === 'button' || kind === 'toggle') {
      el = document.createElement('button');
      el.type = 'button';
    } else {
      el = document.createElement('div');
    }
    el._kind = kind;
    node._el = el;
    el._node = node;
    if (kind === 'stub') {
      el.dataset.name = node.name;
      return el;
    }
    this.update(el, null, node, depth);
    for (const child of node.children || []) el.appendChild(this.build(child, node, depth + 1));
    return el;
  }

  // Updates `old`'s element to show `node`, or builds a new one when the kind changed.
  reconcile(old, node, parent, depth) {
    const el = old && old._el;
    if (!el || el._kind !== elementKind(node)) return this.build(node, parent, depth);
    node._parent = parent;
    node._el = el;
    el._node = node;
    if (el._kind === 'stub') {
      el.dataset.name = node.name;
      return el;
    }
    this.update(el, old, node, depth);
    const oldKids = old.children || [];
    const newKids = node.children || [];
    // The lead elements (text, bar, control) come first; children follow in order.
    newKids.forEach((child, i) => {
      const prev = oldKids[i];
      if (prev) {
        const prevEl = prev._el;
        const childEl = this.reconcile(prev, child, node, depth + 1);
        if (childEl !== prevEl) prevEl.replaceWith(childEl);
      } else {
        el.appendChild(this.build(child, node, depth + 1));
      }
    });
    for (let i = newKids.length; i < oldKids.length; i++) oldKids[i]._el.remove();
    return el;
  }

  update(el, old, node, depth) {
    const styles = styleTokens(node);
    const classes = ['n', ...styles.map((s) => `st-${s}`)];
    const layout = comp(node, 'layout');
    if (layout) classes.push(`lay-${layout.layout}`);
    if (depth === 1) classes.push('layer');
    const text = comp(node, 'text');
    const image = comp(node, 'image');
    const bar = comp(node, 'progress');
    if (image) classes.push('has-img');
    const icon = image && ICON.test(image.sprite || '') ? image.sprite : '';
    if (icon) classes.push('has-icon');
    if (image && !text && !(node.children && node.children.length) && el._kind === 'div') {
      classes.push('img-only');
    }
    if (!node.interactable && (el._kind === 'button' || el._kind === 'toggle')) {
      classes.push('off');
    }
    const className = classes.join(' ');
    if (el.className !== className) el.className = className;
    el.dataset.name = node.name;

    const iconUrl = icon ? `url(icons/${icon}.svg)` : '';
    if (el.style.getPropertyValue('--icon') !== iconUrl) el.style.setProperty('--icon', iconUrl);

    if (depth === 1) {
      const covering = COVERING.test(node.style || '');
      el.dataset.covering = covering ? 'true' : 'false';
      if (DIALOG.test(node.style || '')) {
        el.setAttribute('role', 'dialog');
        el.setAttribute('aria-modal', 'true');
        // A question is known by its first text (its title or the question itself).
        const first = sayings(node)[0]?.slice(0, 160);
        if (first) el.setAttribute('aria-label', first);
        else el.removeAttribute('aria-label');
      }
      if (old && !old.active && covering) el.classList.add('entering');
    }

    // Placement set by tweens: the game's y axis points up.
    const [x, y] = node.position || [0, 0];
    const [sx, sy] = node.scale || [1, 1];
    const transform = x || y || sx !== 1 || sy !== 1 ?
      `translate(${x}px, ${-y}px) scale(${sx}, ${sy})` : '';
    if (el.style.transform !== transform) el.style.transform = transform;

    if (layout && layout.layout === 'grid') {
      el.style.setProperty('--columns', String(Math.max(1, Math.min(12, layout.columns || 1))));
    }

    let background = null;
    if (image) {
      const c = parseColor(image.color);
      if (c) {
        background = c;
        el.style.setProperty('--img', `rgba(${c.r}, ${c.g}, ${c.b}, ${c.a})`);
        // Dark or light ink, whichever reads better on the tile's colour.
        const onDark = contrast(c, { r: 0xf4, g: 0xf4, b: 0xf4 });
        const onLight = contrast(c, { r: 0x11, g: 0x11, b: 0x11 });
        el.style.setProperty('--img-ink', onLight >= onDark ? '#111' : '#f4f4f4');
      }
      el.style.setProperty('--fill', String(Math.max(0, Math.min(1, image.fill ?? 1))));
      el.classList.toggle('img-fill', (image.fill ?? 1) < 1);
    }

    this.updateLead(el, node, text, bar, background);

    if (el._kind === 'button' || el._kind === 'toggle') {
      // A control shows its name as its text; an empty bag cell has none to show.
      const said = plainOf(node) ? '' : styles.includes('empty') ? this.text('page_empty_cell') : '';
      if (said) el.setAttribute('aria-label', said);
      else if (el.hasAttribute('aria-label')) el.removeAttribute('aria-label');
    }
    if (el._kind === 'button') {
      const b = comp(node, 'button');
      el.disabled = !node.interactable;
      el.setAttribute('aria-disabled', b && b.interactable ? 'false' : 'true');
    } else if (el._kind === 'toggle') {
      const t = comp(node, 'toggle');
      el.setAttribute('role', 'switch');
      el.setAttribute('aria-checked', t && t.isOn ? 'true' : 'false');
      el.disabled = !node.interactable;
    }

    if (FLYTIP.test(node.style || '')) {
      const said = plainOf(node);
      const before = old && old.active ? plainOf(old) : '';
      if (said && said !== before) this.announce(said);
    }
  }

  // The elements a node draws before its children: its text, its bar and its control.
  updateLead(el, node, text, bar, background) {
    const lead = el._lead || (el._lead = []);
    const want = [];
    if (text) want.push('text');
    if (bar) want.push('bar');
    const slider = comp(node, 'slider');
    const dropdown = comp(node, 'dropdown');
    const input = comp(node, 'input');
    if (slider) want.push('slider');
    if (dropdown) want.push('dropdown');
    if (input) want.push('input');

    // Rebuild the lead elements when their set changed.
    if (lead.map((l) => l._role).join() !== want.join()) {
      for (const l of lead) l.remove();
      lead.length = 0;
      const first = el.firstChild;
      for (const role of want) {
        let le;
        if (role === 'text') {
          le = document.createElement('span');
          le.className = 'txt';
        } else if (role === 'bar') {
          le = document.createElement('div');
          le.className = 'bar';
          le.setAttribute('role', 'progressbar');
          le.setAttribute('aria-valuemin', '0');
          le.setAttribute('aria-valuemax', '100');
          le.appendChild(document.createElement('div')).className = 'bar-fill';
        } else if (role === 'slider') {
          le = document.createElement('input');
          le.type = 'range';
          le.className = 'ctl';
        } else if (role === 'dropdown') {
          le = document.createElement('select');
          le.className = 'ctl';
        } else {
          le = document.createElement('input');
          le.type = 'text';
          le.className = 'ctl';
          le.autocomplete = 'off';
          le.spellcheck = false;
        }
        le._role = role;
        el.insertBefore(le, first);
        lead.push(le);
      }
    }
    for (const le of lead) {
      if (le._role === 'text') this.updateText(le, text, background);
      else if (le._role === 'bar') {
        const v = Math.round((bar.value ?? 0) * 100);
        le.setAttribute('aria-valuenow', String(v));
        const said = labelOf(node) || node.name;
        if (le.getAttribute('aria-label') !== said) le.setAttribute('aria-label', said);
        le.firstChild.style.width = `${v}%`;
      } else if (le._role === 'slider') {
        le.min = String(slider.min);
        le.max = String(slider.max);
        le.step = slider.wholeNumbers ? '1' : 'any';
        if (document.activeElement !== le) le.value = String(slider.value);
        le.disabled = !node.interactable;
        le.setAttribute('aria-label', labelOf(node) || node.name);
      } else if (le._role === 'dropdown') {
        const opts = dropdown.options || [];
        const now = Array.from(le.options).map((o) => o.text);
        if (now.join('\u0000') !== opts.join('\u0000')) {
          le.replaceChildren(...opts.map((o, i) => {
            const option = document.createElement('option');
            option.value = String(i);
            option.text = o;
            return option;
          }));
        }
        le.value = String(dropdown.value);
        le.disabled = !node.interactable;
        le.setAttribute('aria-label', labelOf(node) || node.name);
      } else if (le._role === 'input') {
        le.placeholder = input.placeholder || '';
        if (input.characterLimit > 0) le.maxLength = input.characterLimit;
        else le.removeAttribute('maxlength');
        // While the player types, the field keeps what they typed.
        if (document.activeElement !== le && le.value !== input.text) le.value = input.text;
        le.disabled = !node.interactable;
        le.setAttribute('aria-label', input.placeholder || labelOf(node) || node.name);
      }
    }
  }

  updateText(span, text, background) {
    const key = [text.text, text.color, text.size, text.bold, this.dark,
      background ? `${background.r},${background.g},${background.b}` : ''].join('\u0001');
    if (span._key === key) return;
    span._key = key;
    span.replaceChildren();
    renderRich(span, text.text || '', this.dark, MIN_FONT_SIZE, background);
    const base = text.color && text.color.toUpperCase() !== DEFAULT_TEXT_COLOR ?
      parseColor(text.color) : null;
    span.style.color = base ? readable(base, this.dark, background) : '';
    span.style.fontSize = text.size && text.size !== DEFAULT_FONT_SIZE ?
      `${Math.max(MIN_FONT_SIZE, text.size)}px` : '';
    span.style.fontWeight = text.bold ? '700' : '';
  }

  // --- after each change: layers, focus ---------------------------------------------------------

  layers() {
    const root = this.root;
    if (!root || !root.active) return [];
    return (root.children || []).filter((n) => n.active);
  }

  afterChange(focusPath) {
    const layers = this.layers();
    let top = null;
    for (const l of layers) if (COVERING.test(l.style || '')) top = l;
    // Only the top covering layer and what floats above it take keyboard and pointer. A sheet
    // leaves the bag usable: the home screen under it stays live too (or, without the home, the
    // covering layer right under the sheet).
    const live = new Set(top ? [top] : []);
    if (top && SHEET.test(top.style || '')) {
      const under = layers.slice(0, layers.indexOf(top)).filter((l) => COVERING.test(l.style || ''));
      const homeLayer = under.find((l) => /\bhome\b/.test(l.style || ''));
      if (homeLayer || under.length) live.add(homeLayer || under.at(-1));
    }
    // The page lays the home screen out by what lies over it: nothing, a screen (a panel: the
    // home shrinks to its compact strip) or a sheet (the home keeps the bag above the sheet).
    const home = layers.find((l) => /\bhome\b/.test(l.style || ''));
    const screens = layers.filter((l) => /\bpanel\b/.test(l.style || ''));
    const screen = screens.at(-1);
    const mode = !screen ? 'none' : SHEET.test(screen.style || '') ? 'sheet' : 'panel';
    if (this.canvas.dataset.home !== String(!!home)) this.canvas.dataset.home = String(!!home);
    if (this.canvas.dataset.screen !== mode) this.canvas.dataset.screen = mode;
    this.watchStrip(home ? home._el : null);
    // Covering layers under the top one are inert, except the one a sheet leaves live. The
    // modal panels (message box, waiting screen, ad, game over) are covering layers, so what is
    // under them is inert here as the game refuses it.
    const topIndex = top ? layers.indexOf(top) : -1;
    layers.forEach((l, i) => {
      const inert = i < topIndex && COVERING.test(l.style || '') && !live.has(l);
      if (l._el.inert !== inert) l._el.inert = inert;
    });
    for (const el of this.canvas.querySelectorAll('.entering')) {
      el.addEventListener('animationend', () => el.classList.remove('entering'), { once: true });
    }
    this.announceLayers(layers);
    const topKey = top ? pathOf(top) : null;
    if (topKey !== this.topLayer) {
      // Leaving a screen: remember where focus was on it, for when it is on top again.
      if (this.topLayer && focusPath) this.focusByLayer.set(this.topLayer, focusPath);
      this.topLayer = topKey;
      if (top && top._el && !top._el.contains(document.activeElement)) {
        const back = this.focusByLayer.get(topKey);
        this.focusByLayer.delete(topKey);
        if (back && this.focusPath(back)) return;
        // A question takes focus on its safe answer, so that Enter never confirms by accident.
        const buttons = Array.from(top._el.querySelectorAll('button:not([disabled])'));
        const safe = DIALOG.test(top.style || '') &&
          buttons.find((b) => b._node && /(cancel|^no|close|back)/i.test(b._node.name));
        const first = safe || top._el.querySelector(FOCUSABLE);
        if (first) first.focus({ preventScroll: true });
      }
      return;
    }
    if (focusPath && !this.canvas.contains(document.activeElement)) {
      // The focused control was redrawn, or went (a stack used up): focus goes back to it, or to
      // the control that took its place, never to the top of the page.
      if (!this.focusPath(focusPath) && this.focusNear) this.focusNear();
    }
    this.focusNear = null;
  }

  // Says what the waiting screen shows when it comes up, and what the wait changed when it goes:
  // the screen it led to, or what is new on the screen it came back to (a cell that filled, a
  // count that grew), so that the result of the wait is heard as it is seen.
  announceLayers(layers) {
    const overlay = layers.find((l) => /\boverlay\b/.test(l.style || '') && !/\bhouse-ad\b/.test(l.style || ''));
    const overlayKey = overlay ? pathOf(overlay) : null;
    if (overlayKey === this.overlayShown) return;
    const covering = layers.filter((l) => COVERING.test(l.style || '') && l !== overlay);
    const top = covering.at(-1);
    if (overlayKey) {
      this.announce(plainOf(overlay).slice(0, 400));
      this.underOverlay = top ? { path: pathOf(top), said: new Set(sayings(top)) } : null;
    } else if (this.overlayShown && top) {
      const before = this.underOverlay;
      const said = before && before.path === pathOf(top) ?
        sayings(top).filter((t) => !before.said.has(t)).join(' ') : plainOf(top);
      if (said) this.announce(said.slice(0, 400));
      this.underOverlay = null;
    }
    this.overlayShown = overlayKey;
  }

  // On a phone a screen starts right under the body's compact strip, however tall the strip's
  // texts make it (a language with longer names wraps a state tile onto two lines).
  watchStrip(el) {
    if (this.stripEl === el) return;
    if (!this.stripObserver) {
      this.stripObserver = new ResizeObserver(() => {
        const strip = this.stripEl;
        if (!strip || this.canvas.dataset.screen !== 'panel') return;
        const h = `${Math.ceil(strip.offsetHeight)}px`;
        if (this.canvas.style.getPropertyValue('--hud') !== h) this.canvas.style.setProperty('--hud', h);
      });
    }
    if (this.stripEl) this.stripObserver.unobserve(this.stripEl);
    this.stripEl = el;
    if (el) this.stripObserver.observe(el);
  }

  focusedPath() {
    const a = document.activeElement;
    if (!a || !this.canvas.contains(a)) return null;
    const el = a.closest('.n');
    if (!el || !el._node) return null;
    // Should the control go, the nearest control that is left takes focus: its neighbour in the
    // same list (the cell after a used-up stack, or the one before the last), else the nearest
    // in the list around that, and so on out to its screen.
    const levels = [];
    for (let child = el, up = el.parentElement && el.parentElement.closest('.n'); up && this.canvas.contains(up);
      child = up, up = up.parentElement && up.parentElement.closest('.n')) {
      if (!up._node) break;
      const kids = Array.from(up.children).filter((c) => !c.hidden);
      levels.push({ path: pathOf(up._node), index: kids.indexOf(child) });
      if (up.classList.contains('layer')) break;
    }
    this.focusNear = () => {
      for (const level of levels) {
        const n = this.findPath(level.path);
        if (!n || !n._el || n._el.closest('[inert]')) continue;
        const kids = Array.from(n._el.children).filter((c) => !c.hidden);
        const at = Math.max(0, Math.min(level.index, kids.length));
        const target = kids.slice(at).concat(kids.slice(0, at).reverse())
          .map((c) => (c.matches(FOCUSABLE) ? c : c.querySelector(FOCUSABLE)))
          .find((c) => c && c.getClientRects().length);
        if (target) {
          target.focus({ preventScroll: true });
          return;
        }
      }
    };
    return pathOf(el._node);
  }

  // The shown node at `path`, or null.
  findPath(path) {
    let n = this.root;
    const segs = path.split('/');
    if (!n || !n.active || segs[0] !== n.name) return null;
    for (const seg of segs.slice(1)) {
      const [name, k] = seg.split('#');
      const same = (n.children || []).filter((c) => c.name === name);
      n = same[k === undefined ? 0 : Number(k)];
      if (!n || !n.active) return null;
    }
    return n;
  }

  focusPath(path) {
    const n = this.findPath(path);
    if (!n || !n._el || n._el.closest('[inert]')) return false;
    const target = n._el.matches(FOCUSABLE) ? n._el : n._el.querySelector(FOCUSABLE);
    if (!target) return false;
    target.focus({ preventScroll: true });
    return document.activeElement === target;
  }

  // Presses the top layer's back or close button (the Escape key), or the only answer of a notice.
  back() {
    const layers = this.layers().filter((l) => COVERING.test(l.style || '') && l.style !== 'home');
    const top = layers.at(-1);
    if (!top) return false;
    const buttons = Array.from(top._el.querySelectorAll('button')).filter((b) => b._node && !b.disabled);
    // A notice with one answer (OK) is closed by it.
    const only = DIALOG.test(top.style || '') && buttons.length === 1 ? buttons[0] : null;
    const btn = buttons.find((b) => /(back|close|cancel|exit|return)/i.test(b._node.name)) || only;
    if (!btn) return false;
    btn.click();
    return true;
  }

  // --- input ------------------------------------------------------------------------------------

  // Arrow keys move between the entries of a grid or a list: to the nearest entry that way in
  // the innermost list that has one (a row of buttons, then the list of rows). Fields, sliders
  // and choices keep their own arrow keys.
  onKey(e) {
    const move = ARROWS[e.key];
    if (!move || e.altKey || e.ctrlKey || e.metaKey || e.shiftKey) return;
    const from = e.target;
    if (!from.matches || from.matches('input, select, textarea')) return;
    const layer = from.closest('.layer');
    const [dx, dy] = move;
    for (let list = from.parentElement; list && list !== layer && this.canvas.contains(list);
      list = list.parentElement) {
      const kind = (/\blay-(grid|vertical|horizontal|scroll)\b/.exec(list.className) || [])[1];
      if (!kind) continue;
      const entries = Array.from(list.children).filter((c) => !c.hidden)
        .map((c) => ({ c, control: c.matches(FOCUSABLE) ? c : c.querySelector(FOCUSABLE) }))
        .filter((x) => x.control && !x.control.closest('[inert]') && x.control.getClientRects().length);
      const at = entries.findIndex((x) => x.c.contains(from));
      if (at < 0) continue;
      let target = null;
      if (kind === 'grid' && dy) {
        // Up or down a grid: the entry of the next row that lies closest to this one's column.
        const here = entries[at].c.getBoundingClientRect();
        let best = Infinity;
        for (const x of entries) {
          const r = x.c.getBoundingClientRect();
          const rows = dy > 0 ? r.top - here.bottom : here.top - r.bottom;
          if (rows < -1) continue;
          const score = rows * 1000 + Math.abs((r.left + r.right) - (here.left + here.right));
          if (score < best) {
            best = score;
            target = x;
          }
        }
      } else if (kind === 'grid' || (kind === 'horizontal') === (dx !== 0)) {
        target = entries[at + (dx || dy)];
      }
      if (target) {
        e.preventDefault();
        target.control.focus();
        target.control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
        return;
      }
    }
  }

  nodeOf(target) {
    const el = target.closest && target.closest('.n');
    return el && this.canvas.contains(el) ? el._node : null;
  }

  onClick(e) {
    const btn = e.target.closest('button');
    if (!btn || !this.canvas.contains(btn) || !btn._node) return;
    if (btn.disabled) return;
    // A hold button's press already acted when the pointer went down; the click a pointer makes
    // after it is not one more action. (Enter and Space make clicks of detail 0: one tap each.)
    if (comp(btn._node, 'button')?.hold && e.detail > 0) return;
    this.send({ type: 'tap', path: pathOf(btn._node) });
  }

  // Hold buttons: the press and its release go to the game, which repeats the action meanwhile.
  onPointerDown(e) {
    if (e.button !== 0) return;
    const btn = e.target.closest('button');
    if (!btn || !btn._node || btn.disabled || !comp(btn._node, 'button')?.hold) return;
    this.releaseHold();
    this.held = pathOf(btn._node);
    this.send({ type: 'pointerDown', path: this.held });
  }

  releaseHold() {
    if (!this.held) return;
    const path = this.held;
    this.held = null;
    this.send({ type: 'pointerUp', path });
  }

  onChange(e) {
    const t = e.target;
    const node = this.nodeOf(t);
    if (!node) return;
    if (t._role === 'dropdown') {
      this.send({ type: 'dropdown', path: pathOf(node), value: Number(t.value) });
    } else if (t._role === 'slider') {
      this.send({ type: 'slider', path: pathOf(node), value: Number(t.value) });
    } else if (t._role === 'input') {
      this.send({ type: 'text', path: pathOf(node), value: t.value });
      this.send({ type: 'endEdit', path: pathOf(node) });
    }
  }

  onInput(e) {
    const t = e.target;
    const node = this.nodeOf(t);
    if (!node) return;
    if (t._role === 'slider') this.send({ type: 'slider', path: pathOf(node), value: Number(t.value) });
    else if (t._role === 'input') this.send({ type: 'text', path: pathOf(node), value: t.value });
  }
}
