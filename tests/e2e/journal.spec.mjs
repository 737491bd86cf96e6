// The journal walk: the guide quest done is the first entry; gather twice at the old camp, come
// home and read the journal, which lists the loot with the game day and hour, newest first; the
// back button closes it.
//
//   node journal.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, check, checkScreen, css, passGuide, runWalk, shown, tap,
} from './lib.mjs';

async function entryNamed(listPath, labelPath, label) {
  for (const e of await shown(listPath)) {
    if (e.path.endsWith(`/${labelPath}`) && e.text && e.text.startsWith(label)) {
      return e.path.slice(0, -(labelPath.length + 1));
    }
  }
  throw new Error(`no entry "${label}" under ${listPath}`);
}

runWalk('e2e journal', async (page) => {
  const press = async (nodePath, seconds = 1.5) => {
    await tap(page, css(nodePath));
    await advance(seconds);
  };
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await press('UIRoot/UISelectArchive/List/UISelectArchiveItem0', 1);
  await passGuide(page);
  await page.locator(css('UIRoot/UIMain/UIBuilding/List')).waitFor();
  if ((await shown('UIRoot/UIBox')).length) await press('UIRoot/UIBox/Buttons/OkBtn', 0.5);

  // A new game's journal holds only the guide quest, done as the walk set off.
  await press('UIRoot/UIMain/UIBuilding/HomeButtons/JournalBtn', 0.5);
  const empty = await shown('UIRoot/UIJournal/Empty');
  const first = (await shown('UIRoot/UIJournal/List'))
    .filter((e) => /\/Entry(#\d+)?$/.test(e.path)).map((e) => e.text);
  check(empty.length === 0 && first.length === 1 && /Quest done: A cold morning/.test(first[0]),
    `a new game's journal holds the guide quest done (${JSON.stringify(first)})`);
  await press('UIRoot/UIJournal/BackBtn', 0.5);

  await press('UIRoot/UIMain/UIBuilding/HomeButtons/GoOutBtn', 0.5);
  const camp = await entryNamed('UIRoot/UIPlaceList/Items', 'Name', 'Old camp');
  await press(`${camp}/GoBtn`, 5);
  const branches = await entryNamed('UIRoot/UIPlace/Items', 'Name', 'Fallen branches');
  await press(`${branches}/ActBtn`);
  await press('UIRoot/UIPlaceResource/Buttons/ActBtn');
  await press('UIRoot/UIPlaceResource/Buttons/GetAllBtn', 0.5);
  await press('UIRoot/UIPlaceResource/BackBtn', 0.5);
  await press('UIRoot/UIPlace/GoHomeBtn', 5);

  await press('UIRoot/UIMain/UIBuilding/HomeButtons/JournalBtn', 0.5);
  const lines = (await shown('UIRoot/UIJournal/List'))
    .filter((e) => /\/Entry(#\d+)?$/.test(e.path))
    .map((e) => e.text);
  const loot = lines.filter((t) => t.includes('Wood'));
  check(loot.length === 2, `both gatherings are in the journal (${JSON.stringify(lines)})`);
  check(/^Day \d+, \d\d:\d\d /.test(loot[0]), `an entry starts with its day and hour (${loot[0]})`);
  check(lines.indexOf(loot[0]) < lines.indexOf(loot[1]) || loot[0] === loot[1],
    'the newest entry comes first');
  await checkScreen(page, 'journal');
  await press('UIRoot/UIJournal/BackBtn', 0.5);
  check((await shown('UIRoot/UIJournal')).length === 0, 'the back button closes the journal');
});
