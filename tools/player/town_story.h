#pragma once
// The player bot's part in the valley's story up to the dungeon gate: the guide, the quests of
// the opened places (hand-overs it can pay, gifts, places, readings), the tramp under the bridge,
// what the story's next quests keep out of the pot and the market, and the errands that carry a
// payable hand-over to its place. It acts through the quest and tramp screens.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/records.h"
#include "player_kit.h"

class BagKeeper;
class BodyCare;
class LateStory;
class Outfitter;

class TownStory {
 public:
  // What the class needs from the Player and its other parts.
  struct Parts {
    Frames frames;
    BodyCare* body = nullptr;        // eats and drinks up before a long errand
    BagKeeper* bag = nullptr;        // packs for the errand
    LateStory* late = nullptr;       // what the story past the gate keeps
    Outfitter* outfitter = nullptr;  // what the quests that teach gear keep
  };

  explicit TownStory(Parts parts) : p_(std::move(parts)) {}

  // Reads the guide once, then takes every open quest at this place whose want is in the bag.
  bool Quests();
  // The tramp under the meadow bridge: fed enough (a running total of food worth), he shows the
  // way to town. The bot gives him the dishes it has to spare, a unit at a time into his grid as
  // the tramp's sheet takes them, and never its last two.
  bool Tramp();
  // How many of `id` the open hand-over quests of every opened place still want, beyond what bag
  // and box hold: the bot gathers for the quests it has read.
  int QuestNeeds(const std::string& id);
  // The most of `id` one open story quest of an opened place asks for: what the bot keeps
  // uneaten and out of the pot for it. A sale that may be made again and again (the baker buys
  // wheat for gold) counts only while another story quest lacks what it pays.
  int StoryWant(const std::string& id);
  // How many of `id` the story's open quests still lack, counting the ingredient of a lacking
  // dish (wheat for the inn's bread).
  int StoryNeeds(const std::string& id);
  // The hand-over quests at `placeId` that bag and box together can pay.
  std::vector<const MissionData*> PayableQuests(const std::string& placeId);
  // An errand: a hand-over quest of an opened place that bag and box can pay now, taken there in
  // a calm season (not in the last days before winter nor in it, and well fed), at most every
  // few days. The trip may be long (the towns lie six hours out): the bot leaves in the morning.
  bool Errand();
  // A new generation begins.
  void NewLife();

 private:
  // The quest types the bot takes: hand-overs it can pay, gifts, places, readings and the guide.
  // Fights (the thief), skills, links and the seven-day crate it leaves alone for now.
  static bool Takes(QuestType type);
  // The quests the place screen offers here now and the bot has not done.
  std::vector<const MissionData*> OpenQuests();
  std::vector<const MissionData*> OpenQuests(const std::string& placeId);
  // Whether handing `quest` in leaves what the story past the gate keeps (the monks' candles are
  // not the pastor's); the chain's own quests always may.
  bool LateSpares(const MissionData& quest) const;
  // The quests of the valley's story past the town, in order: the merchant, the baker's gold for
  // the innkeeper, the inn's map to the two towns, the miners' way to the dungeon gate.
  static bool StoryQuest(const std::string& id);
  std::map<std::string, int> WorkOutStoryWants();
  // Whether the rewards of `questId` fit the bag when a skill book is among them: the gift
  // screen's cells that find no room are lost when it closes, and a book is not found again.
  static bool BookFits(const std::string& questId);
  // The quest's want as a requirement text ("wood:6,rope:3").
  static std::string WantText(const MissionData& quest);

  Parts p_;
  std::map<std::string, int> triedQuest_;
  int trampDay_ = -1;
  int errandDay_ = -100;
  std::map<std::string, int> storyWants_;
  long storyStamp_ = -1;
};
