#pragma once
// The bot's stock and larder: what the home lays in for the season (the winter's wood and water,
// the food in bag and box) and what it may spend. Plain reads of bag, box and calendar.
#include <string>
#include <vector>

struct ItemData;
struct MissionData;

namespace Stock {

// How many of `id` the bot wants in stock beyond what it holds: wood for the winter nights in
// the heated bed and the cooker, laid in from the second half of autumn.
int StockNeeds(const std::string& id);
// The stock of `id` the bot keeps now (0: none).
int StockTarget(const std::string& id);
// Whether paying `require` leaves the winter stock whole (before the winter wood is laid in,
// and through the winter, only what lies beyond the stock is spent).
bool SparesStock(const std::string& require);
// How much satiety one of an item gives.
int FoodValue(const ItemData& row);
// The seed the farm's free plots need for a sowing: a crop's seed stays out of the pot.
int SeedKeep(const std::string& id);
// Whether the bot can afford to hold back food for the story: out of the winter and its last
// days, with two days of food and a day of water in bag and box.
bool Comfortable();
// The satiety bag and box hold, all food counted.
int FoodInHand();
// Whether the larder is short for the season: from two weeks before the winter and through
// its first half, when the ground gives little, the bot lays in six days of food (a day's is
// about a stomach and a half), else two.
bool LarderShort();
// Whether a done hand-over that stays on offer is worth doing again: it pays gold (the dungeons'
// return scrolls cost it) while fewer than kRepeatGold are held, and bag and box hold its wants
// with kRepeatSurplus to spare, nothing edible among them (the furs past the warm clothes'
// wants, the baker's wheat past the bread's).
inline constexpr int kRepeatGold = 6;
inline constexpr int kRepeatSurplus = 12;
bool RepeatPays(const MissionData& quest);

// How many of `id` the return scroll still lacks while the dungeons are open, none is held and
// the magic table stands to make one: a run never sets out without it.
int ScrollNeeds(const std::string& id);

// The home's next storage step: the big box's next level and the bag's next pocket research.
// `StorageSteps` names their rows ("bigBox2", "bag3"); a step counts only while every material it
// asks for is held in full or sold at the home market (a cellar of bricks the bot never fires
// would hold its iron and parts for good).
std::vector<std::string> StorageSteps();
// How many of `id` those steps still lack (bag and box counted).
int StorageNeeds(const std::string& id);

}  // namespace Stock
