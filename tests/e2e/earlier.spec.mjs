// The earlier-saves walk: slot 2 was saved on day 12, day 20 and day 30 before this game started
// (earlier.service.mjs). The slot screen offers its two earlier saves; the walk opens the list,
// picks the day-12 save, is asked first, puts it back, finds the day-30 save among the earlier
// ones now, and plays slot 2 from day 12.
//
//   node earlier.spec.mjs <address printed by seasons> <folder for screenshots>
import {
  address, advance, check, checkScreen, css, node, runWalk, shown, tap, textAt,
} from './lib.mjs';

// The text of the first shown node under `root` whose path ends with `tail`.
async function textEndingWith(root, tail) {
  const hit = (await shown(root)).find((e) => e.path.endsWith(tail));
  return hit ? hit.text || '' : '';
}

runWalk('e2e earlier saves', async (page) => {
  const press = async (nodePath, seconds = 0.5) => {
    await tap(page, css(nodePath));
    await advance(seconds);
  };
  const screen = 'UIRoot/UISelectArchive';
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await page.locator(css(`${screen}/List/UISelectArchiveItem1`)).waitFor();
  check((await textAt(`${screen}/List/UISelectArchiveItem1/Text`)).includes('Day 30'),
    'slot 2 shows its last save, day 30');
  check((await shown(`${screen}/List/UISelectArchiveEarlier0`)).length === 0,
    'an empty slot offers no earlier saves');
  const offer = await textAt(`${screen}/List/UISelectArchiveEarlier1/Text`);
  check(offer.includes('2'), `slot 2 offers its two earlier saves (${offer})`);
  await checkScreen(page, 'slots-with-earlier');

  await press(`${screen}/List/UISelectArchiveEarlier1`);
  check((await shown(`${screen}/List`)).length === 0, 'the list of earlier saves takes the slots\' place');
  const newest = await textAt(`${screen}/Earlier/Versions/Version0/Text`);
  const oldest = await textAt(`${screen}/Earlier/Versions/Version1/Text`);
  check(newest.includes('Day 20') && oldest.includes('Day 12'),
    `the earlier saves are listed newest first (${newest} / ${oldest})`);
  check(/saved \d{4}-\d\d-\d\d \d\d:\d\d/.test(oldest), `each shows when it was saved (${oldest})`);
  await checkScreen(page, 'earlier-saves');

  await press(`${screen}/Earlier/Versions/Version1`);
  const box = node('MessageBoxUI');
  await page.locator(box).waitFor();
  const question = await textEndingWith('UIRoot', '/MessageBoxUI/Content');
  check(/Day 12/.test(question), `the player is asked first (${question})`);
  await checkScreen(page, 'restore-question');
  await tap(page, node('MessageBoxUI', 'Buttons', 'OkBtn'));
  await advance(0.5);
  check((await textAt(`${screen}/List/UISelectArchiveItem1/Text`)).includes('Day 12'),
    'slot 2 is back at day 12');

  await press(`${screen}/List/UISelectArchiveEarlier1`);
  const kept = await textAt(`${screen}/Earlier/Versions/Version0/Text`);
  check(kept.includes('Day 30'), `the day-30 save it replaced is kept as an earlier save (${kept})`);
  await press(`${screen}/Earlier/CloseBtn`);

  await press(`${screen}/List/UISelectArchiveItem1`, 1);
  await page.locator(css('UIRoot/UIMain/UIBuilding/List')).waitFor();
  const texts = (await shown('UIRoot/UIMain')).map((e) => e.text || '').join(' | ');
  check(/\b12\b/.test(texts), `the game plays on from day 12 (${texts.slice(0, 200)})`);
});
