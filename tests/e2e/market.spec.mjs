// The market, gear and collections walk in the browser: a game brought in through the archive
// route (timber and a fur hat in the bag, the market open with the iron monger), then: trade wood
// for iron, put the hat on and read its effect, look at the skills, open both handbooks and see
// their new entries lose the highlight, claim day 1 of the seven-day gift at the camp, hunt there,
// claim day 2 once the device's date has moved on, and have the blacksmith of Ember town mend the
// worn spear for a house ad.
//
//   node market.spec.mjs <address printed by seasons> <folder for screenshots>
//
// The game must run with --manual-clock on a fresh data folder.
import {
  address, advance, api, bringUp, check, checkScreen, css, node, runWalk, shown, tap, textAt, textOf, usable,
} from './lib.mjs';

const GAME = [
  'time#1,8,0&',
  'building#build:0,sleepPlace:0,&',
  'bag#wood:60,furHat:1,stoneSpear:1,bread:3,&',
  'event#guide,trade,townRumor,&',
  'durable#stoneSpear:5,&',
  'trade#iron:200,&',
  'skill#manage:2,melee:1,&',
  'itemhandbook#wood,furHat,stoneSpear,bread,&',
].join('');

// Item name -> count of an item grid.
async function grid(gridPath) {
  const list = await shown(gridPath);
  const at = new Map(list.map((e) => [e.path, e.text]));
  const out = {};
  for (const e of list) {
    if (!e.path.endsWith('/Root/Name')) continue;
    out[e.text] = Number(at.get(`${e.path.slice(0, -'/Root/Name'.length)}/Root/Amount`));
  }
  return out;
}

// The path of the first shown node under `under` whose path ends with `suffix` and whose text
// starts with `label`, minus `strip` trailing segments.
async function findNode(under, suffix, label, strip = 1) {
  for (const e of await shown(under)) {
    if (e.path.endsWith(suffix) && e.text && e.text.startsWith(label)) {
      return e.path.split('/').slice(0, -strip).join('/');
    }
  }
  throw new Error(`no "${label}" under ${under}`);
}

async function setDate(year, month, day) {
  const r = await api('POST', '/api/date', JSON.stringify({ year, month, day }));
  if (r.status !== 200) throw new Error(`date refused: ${r.status} ${r.text}`);
}

runWalk('e2e market', async (page) => {
  const press = async (nodePath, seconds = 0.5) => {
    await tap(page, css(nodePath));
    await advance(seconds);
  };
  const bag = () => grid('UIRoot/UIMain/Bag/Grid');
  const tapBag = async (name) => press(await findNode('UIRoot/UIMain/Bag/Grid', '/Root/Name', name, 2));
  const closeNotice = async () => {
    if ((await shown('UIRoot/UIBox')).length) await press('UIRoot/UIBox/Buttons/OkBtn');
  };
  const home = 'UIRoot/UIMain/UIBuilding/HomeButtons';

  await setDate(2026, 12, 24);
  await page.goto(address);
  await page.waitForSelector('#canvas[data-ready="true"]');
  await advance(2);
  await bringUp(page, GAME, { seconds: 0, ready: false });
  await page.locator(css('UIRoot/UIMain/UIBuilding/List')).waitFor();
  await closeNotice();

  // --- the market ---
  check((await textAt(`${home}/TradeBtn/Text`)).includes('!'), 'the market button is marked while a trader waits');
  await press(`${home}/TradeBtn`);
  await page.locator(css('UIRoot/UITradeList')).waitFor();
  check((await textAt('UIRoot/UITradeList/Items/UITradeItem/Name')) === 'Iron monger', 'the iron monger is on the list');
  await checkScreen(page, 'trade-list');
  await press('UIRoot/UITradeList/Items/UITradeItem/TradeBtn');
  await page.locator(css('UIRoot/UITrade')).waitFor();
  check((await textAt('UIRoot/UITrade/Title')) === '-Iron monger-', 'the trade screen names the trader');
  await press('UIRoot/UITrade/Counts/X10Btn');
  await press('UIRoot/UITrade/Counts/X10Btn');
  check((await textAt('UIRoot/UITrade/Counts/CountText')).includes('100'), 'a tap now moves up to 100');
  await tapBag('Wood');
  const offer = await grid('UIRoot/UITrade/Grid');
  check(offer.Wood === 60, `all 60 wood are on offer (${JSON.stringify(offer)})`);
  // 60 x 3 x 0.75 = 135 against iron worth 15: 9 pieces.
  const reply = await textAt('UIRoot/UITrade/Tip');
  check(reply.includes('9'), `the trader offers 9 iron (${reply})`);
  await checkScreen(page, 'trade');
  await press('UIRoot/UITrade/Buttons/DealBtn');
  check((await grid('UIRoot/UITrade/Grid')).Iron === 9, 'the deal leaves 9 iron in the grid');
  await press('UIRoot/UITrade/Buttons/GetAllBtn');
  const afterDeal = await bag();
  check(afterDeal.Iron === 9 && !afterDeal.Wood, `the iron is in the bag and the wood is gone (${JSON.stringify(afterDeal)})`);
  await press('UIRoot/UITrade/BackBtn');
  await page.locator(css('UIRoot/UITrade')).waitFor({ state: 'hidden' });
  const shownOffers = await shown('UIRoot/UITradeList/Items');
  check(!shownOffers.some((e) => e.text === 'Iron monger'), 'the dealt offer has left the list');
  await press('UIRoot/UITradeList/BackBtn');
  check(!(await textAt(`${home}/TradeBtn/Text`)).includes('!'), 'the market button loses its mark');

  // --- equipment ---
  await press(`${home}/EquipBtn`);
  await page.locator(css('UIRoot/UIEquip')).waitFor();
  check((await textAt('UIRoot/UIEquip/Slot_body/Title')) === 'Body', 'the first slot is the body');
  await tapBag('Fur hat');
  await press('UIRoot/UIMain/Detial/Buttons/UseBtn');
  check((await textAt('UIRoot/UIEquip/Slot_head/Cell/UIItem/Root/Name')) === 'Fur hat', 'the fur hat is worn');
  const effect = await textAt('UIRoot/UIEquip/Slot_head/Effects');
  check(/\+6/.test(effect || ''), `the hat's effect line shows its warmth (${effect})`);
  check(!(await bag())['Fur hat'], 'the hat left the bag');
  await checkScreen(page, 'equip');
  await press('UIRoot/UIEquip/BackBtn');

  // --- skills ---
  await press(`${home}/SkillBtn`);
  await page.locator(css('UIRoot/UISkill')).waitFor();
  check((await textOf(page, css('UIRoot/UISkill/Items'))).includes('Lv:1'), 'the skills show their levels');
  await checkScreen(page, 'skill');
  await press('UIRoot/UISkill/BackBtn');

  // --- the item handbook: iron is new ---
  check((await textAt(`${home}/ItemHandbookBtn/Text`)).includes('!'), 'the item handbook button is marked');
  await press(`${home}/ItemHandbookBtn`);
  await page.locator(css('UIRoot/UIItemHandbook')).waitFor();
  const ironEntry = await findNode('UIRoot/UIItemHandbook/Items', '/NameBtn/Text', 'Iron', 2);
  check((await shown(`${ironEntry}/NewMark`)).length === 1, 'iron is highlighted as new');
  check((await shown(`${await findNode('UIRoot/UIItemHandbook/Items', '/NameBtn/Text', 'Wood', 2)}/NewMark`)).length === 0,
    'wood, recorded before, is not');
  await checkScreen(page, 'item-handbook');
  await press(`${ironEntry}/NameBtn`);
  await page.locator(css('UIRoot/UIItemHandbookInfo')).waitFor();
  check((await textAt('UIRoot/UIItemHandbookInfo/Content')).includes('Market'), 'iron can be bought at the market');
  await checkScreen(page, 'item-handbook-info');
  await press('UIRoot/UIItemHandbookInfo/BackBtn');
  await press('UIRoot/UIItemHandbook/BackBtn');
  check(!(await textAt(`${home}/ItemHandbookBtn/Text`)).includes('!'), 'the item handbook button loses its mark');
  await press(`${home}/ItemHandbookBtn`);
  const ironAgain = await findNode('UIRoot/UIItemHandbook/Items', '/NameBtn/Text', 'Iron', 2);
  check((await shown(`${ironAgain}/NewMark`)).length === 0, 'reopened, iron is shown plain');
  await press('UIRoot/UIItemHandbook/BackBtn');

  // --- out to the camp: the seven-day gift and a hunt ---
  await press(`${home}/GoOutBtn`);
  const campGo = await findNode('UIRoot/UIPlaceList/Items', '/Name', 'Old camp');
  await press(`${campGo}/GoBtn`, 5);
  await page.locator(css('UIRoot/UIPlace')).waitFor();
  await usable(page, css('UIRoot/UIPlace'));
  const giftEntry = await findNode('UIRoot/UIPlace/Items', '/Name', 'Seven-day gift');
  await press(`${giftEntry}/ActBtn`);
  await page.locator(css('UIRoot/UISevenDayGift')).waitFor();
  check((await shown('UIRoot/UISevenDayGift/Days/Day1/ActBtn')).length > 0, 'day 1 can be claimed');
  check((await shown('UIRoot/UISevenDayGift/Days/Day2/ActBtn')).length === 0, 'day 2 has no button yet');
  await checkScreen(page, 'seven-day-gift');
  await press('UIRoot/UISevenDayGift/Days/Day1/ActBtn');
  await page.locator(css('UIRoot/UIPlaceResource')).waitFor();
  const gift1 = await grid('UIRoot/UIPlaceResource/Grid');
  check(gift1.Gem === 5, `day 1 hands over 5 gems (${JSON.stringify(gift1)})`);
  await press('UIRoot/UIPlaceResource/Buttons/GetAllBtn');
  check((await bag()).Gem === 5, 'the gems are in the bag');
  await press('UIRoot/UIPlaceResource/BackBtn');
  check((await textAt('UIRoot/UISevenDayGift/Days/Day1/ActBtn/Text')) === 'Claimed', 'day 1 reads claimed');
  check((await shown('UIRoot/UISevenDayGift/Days/Day2/ActBtn')).length === 0, 'day 2 waits for another date');
  await press('UIRoot/UISevenDayGift/BackBtn');

  await setDate(2026, 12, 25);
  await press(`${giftEntry}/ActBtn`);
  check((await shown('UIRoot/UISevenDayGift/Days/Day2/ActBtn')).length > 0, 'the next date opens day 2');
  await press('UIRoot/UISevenDayGift/Days/Day2/ActBtn');
  await page.locator(css('UIRoot/UIPlaceResource')).waitFor();
  const gift2 = await grid('UIRoot/UIPlaceResource/Grid');
  check(Object.keys(gift2).length === 3, `day 2 hands over three drinks (${JSON.stringify(gift2)})`);
  await press('UIRoot/UIPlaceResource/Buttons/GetAllBtn');
  await press('UIRoot/UIPlaceResource/BackBtn');
  check((await shown('UIRoot/UISevenDayGift/Days/Day3/ActBtn')).length === 0, 'day 3 waits again');
  await press('UIRoot/UISevenDayGift/BackBtn');

  // A hunt meets a monster: the bestiary records it.
  const hunt = await findNode('UIRoot/UIPlace/Items', '/Name', 'Small game');
  await press(`${hunt}/ActBtn`, 1);
  const battle = css('UIRoot/UIBattle');
  await page.locator(battle).waitFor();
  for (let i = 0; i < 30 && (await page.locator(battle).isVisible()); i += 1) {
    await usable(page, battle);
    await tap(page, `${css('UIRoot/UIBattle/Choices/Choice1')} [data-name="ActBtn"]`);
    await advance(0.5);
  }
  if (await page.locator(css('UIRoot/UIPlaceResource')).isVisible()) {
    await press('UIRoot/UIPlaceResource/Buttons/GetAllBtn');
    await press('UIRoot/UIPlaceResource/BackBtn');
  }
  await closeNotice();
  await usable(page, css('UIRoot/UIPlace'));
  await press('UIRoot/UIPlace/GoHomeBtn', 5);
  await usable(page, css('UIRoot/UIMain'));

  check((await textAt(`${home}/MstHandbookBtn/Text`)).includes('!'), 'the bestiary button is marked');
  await press(`${home}/MstHandbookBtn`);
  await page.locator(css('UIRoot/UIMstHandbook')).waitFor();
  check((await shown('UIRoot/UIMstHandbook/Items/UIMstHandbookItem/NewMark')).length === 1, 'the hunted monster is new');
  await checkScreen(page, 'mst-handbook');
  await press('UIRoot/UIMstHandbook/Items/UIMstHandbookItem/NameBtn');
  await page.locator(css('UIRoot/UIMstHandbookInfo')).waitFor();
  check((await textAt('UIRoot/UIMstHandbookInfo/Content')).includes('Old camp'), 'its page says where it lives');
  await checkScreen(page, 'mst-handbook-info');
  await press('UIRoot/UIMstHandbookInfo/BackBtn');
  await press('UIRoot/UIMstHandbook/BackBtn');
  await press(`${home}/MstHandbookBtn`);
  check((await shown('UIRoot/UIMstHandbook/Items/UIMstHandbookItem/NewMark')).length === 0, 'reopened, it is shown plain');
  await press('UIRoot/UIMstHandbook/BackBtn');

  // --- the blacksmith of Ember town mends the worn spear for an advert ---
  await press(`${home}/GoOutBtn`);
  const townGo = await findNode('UIRoot/UIPlaceList/Items', '/Name', 'Ember town');
  await press(`${townGo}/GoBtn`, 10);
  await closeNotice();
  await page.locator(css('UIRoot/UIPlace')).waitFor();
  await usable(page, css('UIRoot/UIPlace'));
  const smith = await findNode('UIRoot/UIPlace/Items', '/Name', 'The blacksmith');
  await press(`${smith}/ActBtn`);
  await page.locator(css('UIRoot/UIBlacksmith')).waitFor();
  await tapBag('Stone spear');
  check((await textAt('UIRoot/UIBlacksmith/Cell/UIItem/Root/Name')) === 'Stone spear', 'the spear is on the blacksmith\'s cell');
  await checkScreen(page, 'blacksmith');
  await tap(page, css('UIRoot/UIBlacksmith/RepairBtn'));
  const ad = node('HouseAd');
  await page.locator(ad).waitFor();
  await advance(5.2);
  await page.waitForFunction((sel) => /earned/i.test(document.querySelector(sel)?.innerText || ''),
    node('HouseAd', 'CountdownText'));
  await tap(page, node('HouseAd', 'CloseBtn'));
  await page.locator(ad).waitFor({ state: 'hidden' });
  await advance(0.5);
  check((await shown('UIRoot/UIBlacksmith/Cell/UIItem/Root')).length === 0, 'the cell is emptied after the repair');
  const spear = await findNode('UIRoot/UIMain/Bag/Grid', '/Root/Name', 'Stone spear', 2);
  const bar = (await shown('UIRoot/UIMain/Bag/Grid')).find((e) => e.path === `${spear}/Root/Bar`);
  const fill = bar && (bar.node.components || []).find((c) => c.kind === 'progress');
  check(fill && fill.value === 1, `the spear is as new (${fill ? fill.value : 'no bar'})`);
  await press('UIRoot/UIBlacksmith/BackBtn');
});
