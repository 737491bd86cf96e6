// The settings screen, in headless Chromium: a new game -> settings -> save -> copy the game as
// text (it reaches the browser's clipboard) -> redeem a gift code against the walk's own HTTPS
// service (settings.service.mjs) and take the rewards -> switch the language and see the screen
// change. Needs a game of its own (started at the logo, manual clock).
//
//   node settings.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, check, checkScreen, node, runWalk, shot, tap, textOf, typeInto, usable, passGuide,
} from './lib.mjs';

// The gift-code answer comes from another process while the game's clock stands still: move the
// clock on in small steps until `locator` shows (the answer is handled at once, the tip and the
// redraw need the clock).
async function untilShown(locator, what) {
  for (let i = 0; i < 100; i += 1) {
    if (await locator.isVisible()) return;
    await advance(0.2);
  }
  throw new Error(`${what} never showed`);
}

runWalk('e2e settings', async (page) => {
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: new URL(address).origin });
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await tap(page, node('UISelectArchive', 'List', 'UISelectArchiveItem3'));
  await page.locator(node('UIMain')).waitFor();
  await passGuide(page);
  const bag = node('UIMain', 'Bag', 'Grid');
  await page.locator(`${bag} >> text=Bread`).waitFor();

  // Settings from the home screen.
  await tap(page, node('UIMain', 'UIBuilding', 'HomeButtons', 'SettingBtn'));
  const settings = node('UISetting');
  await page.locator(settings).waitFor();
  await usable(page, settings);
  check((await textOf(page, node('UISetting', 'Title'))).includes('Settings'), 'the settings screen is open');
  await checkScreen(page, 'settings');

  // Save: the tip says so.
  await tap(page, node('UISetting', 'Commands', 'SaveBtn'));
  await advance(0.5);
  await page.locator('text=Game saved').first().waitFor();

  // The whole game as text, on the browser's clipboard.
  await tap(page, node('UISetting', 'Commands', 'CopyBtn'));
  await page.waitForFunction(async () => (await navigator.clipboard.readText()).includes('bag#'));
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(copied.includes('bag#') && copied.includes('bread'), 'the clipboard holds the game text');

  // A gift code: a wrong one is refused by the service, the right one brings its rewards.
  await tap(page, node('UISetting', 'Commands', 'GiftCodeBtn'));
  const dialog = node('GiftCodeUI');
  await page.locator(dialog).waitFor();
  await checkScreen(page, 'gift-code-dialog');
  await typeInto(page, node('GiftCodeUI', 'Input'), 'NOTACODE2026');
  await tap(page, node('GiftCodeUI', 'Buttons', 'OkBtn'));
  await untilShown(page.locator('text=This code does not exist.').first(), 'the refusal');
  check(await page.locator(dialog).isVisible(), 'the dialog stays open after a refusal');
  await typeInto(page, node('GiftCodeUI', 'Input'), '  SEASONS2026  ');
  await tap(page, node('GiftCodeUI', 'Buttons', 'OkBtn'));
  const rewards = node('UISetting', 'GiftArea', 'GiftGrid');
  await untilShown(page.locator(`${rewards} >> text=Wood`).first(), 'the rewards');
  check(!(await page.locator(dialog).isVisible()), 'the dialog closes once the code is redeemed');
  const rewardText = await textOf(page, rewards);
  check(rewardText.includes('Rope') && !rewardText.includes('No such thing'), `the rewards are the known items (${rewardText})`);
  await checkScreen(page, 'settings-gift');
  await tap(page, node('UISetting', 'GiftArea', 'GetAllBtn'));
  await page.locator(`${bag} >> text=Wood`).waitFor();
  await tap(page, node('UISetting', 'BackBtn'));
  await usable(page, node('UISetting', 'Commands'));

  // The language: the screen's texts follow at once.
  const before = await textOf(page, node('UISetting', 'Commands', 'SaveBtn'));
  await tap(page, node('UISetting', 'Switches', 'LanguageSwitch'));
  await page.waitForFunction(({ sel, was }) => {
    const el = document.querySelector(sel);
    return el && el.innerText.trim() !== was;
  }, { sel: node('UISetting', 'Commands', 'SaveBtn'), was: before });
  const after = await textOf(page, node('UISetting', 'Commands', 'SaveBtn'));
  check(after !== before, `the save button speaks the new language (${before} -> ${after})`);
  await page.screenshot({ path: shot('settings-3-language.png') });

  await tap(page, node('UISetting', 'BackBtn'));
  await page.locator(settings).waitFor({ state: 'hidden' });
});
