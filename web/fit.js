// Screen fitting. The screens are laid out in logical pixels, designed for a 1080-wide portrait
// phone; the canvas is scaled as a whole onto the window. The scale is kept between a floor
// (so that a 30-pixel caption is still 12 CSS pixels on a 360-wide phone) and a ceiling (so that a
// desktop window gets more room rather than giant letters). The canvas fills the whole window:
// a window wider than WIDE logical pixels gets the two-column layout (the body beside the screen).
export const REFERENCE_WIDTH = 1080;
export const MIN_SCALE = 0.4;
export const MAX_SCALE = 0.62;
// Landscape and desktop windows: the scale that gives this many logical pixels of height.
export const LANDSCAPE_HEIGHT = 1700;
export const WIDE = 1700;

const clamp = (v, lo, hi) => Math.max(lo, Math.min(hi, v));

// The canvas in logical pixels, the CSS scale that maps it onto the window and whether the
// two-column layout applies. `textScale` (the player's text size) draws everything that much
// larger: fewer logical pixels fit the window, and the screens lay themselves out in them.
export function fitCanvas(width, height, textScale = 1) {
  const portrait = width <= height;
  const scale = textScale *
    clamp(portrait ? width / REFERENCE_WIDTH : height / LANDSCAPE_HEIGHT, MIN_SCALE, MAX_SCALE);
  const w = width / scale;
  const h = height / scale;
  return { scale, width: w, height: h, wide: w >= WIDE };
}
