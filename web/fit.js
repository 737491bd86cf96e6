// Screen fitting, the same rules the game uses (src/app/main_app.h, ScreenFit):
// the canvas is designed at 1080 x 1920 (portrait) and matched to the screen's width when the
// screen is at least 1.778 times as tall as it is wide, else to its height.
export const REFERENCE_WIDTH = 1080;
export const REFERENCE_HEIGHT = 1920;
export const SCREEN_MIDDLE_RATE = 1.778;

// Match value: 0 = match width, 1 = match height (landscape screens swap the roles).
export function canvasMatch(width, height, rate = SCREEN_MIDDLE_RATE) {
  if (width < height) return height / width < rate ? 1 : 0;
  if (height < width) return width / height < rate ? 0 : 1;
  return null; // square: left unchanged
}

// The canvas in logical pixels and the CSS scale that maps it onto the screen.
export function fitCanvas(width, height) {
  const portrait = width <= height;
  const refW = portrait ? REFERENCE_WIDTH : REFERENCE_HEIGHT;
  const refH = portrait ? REFERENCE_HEIGHT : REFERENCE_WIDTH;
  const match = canvasMatch(width, height) ?? 0;
  const scale = match === 1 ? height / refH : width / refW;
  return { scale, width: width / scale, height: height / scale, match };
}

// The phone's screen inside the browser window: the whole window when it is portrait (a phone),
// else a portrait frame as tall as the window.
export function phoneScreen(windowWidth, windowHeight, chromeHeight = 0) {
  const h = Math.max(200, windowHeight - chromeHeight);
  if (windowWidth <= h) return { width: windowWidth, height: h };
  const w = Math.min(windowWidth, Math.round(h * 9 / 19.5));
  return { width: w, height: h };
}
