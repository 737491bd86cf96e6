// seasons_player: plays a new game the way a careful player would, headless, for a number of game
// days, and reports when it reached each milestone. It acts through the same screens a player
// uses (the place, gathering, bed and build screens), so it meets every rule they check; only
// the choice of what to do next is the bot's own.
//
//   seasons_player --seed 7 --days 28            # a progress line per day, then the report
//   seasons_player --seeds 1,2,3 --days 120 --out docs/balance.md
//                                                # writes the "Playthrough" section of that file
//
// The same seed gives the same run: the game draws from the context's seeded source and the bot
// makes no random choices of its own.
//
// `Player` is the day's loop: each step it asks its parts in turn what to do, the body's care
// first (BodyCare), then the late story (LateStory), the bag and box (BagKeeper), the home's
// building, research, making and cooking (HomeWorks), the market (Market), the armourer
// (Outfitter), the robbers' hideout (Hideout), the dungeon runs (DungeonRun), the town's quests
// and errands (TownStory), and the gathering, hunting, traps, farm and trips (Forager). It keeps
// the milestones and the report.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "dungeon_run.h"
#include "persistence/archive_manager.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "story/quest_rules.h"
#include "world/place_rules.h"

#include "bag_keeper.h"
#include "body_care.h"
#include "forager.h"
#include "hideout.h"
#include "home_care.h"
#include "home_works.h"
#include "kit_upkeep.h"
#include "late_story.h"
#include "market.h"
#include "outfitter.h"
#include "player_kit.h"
#include "stock.h"
#include "town_story.h"

using namespace Look;

namespace {

struct Milestone {
  int day;
  std::string what;
  int generation = 0;  // the life it happened in: 0 for the first character
};

class Player {
 public:
  explicit Player(uint64_t seed, bool hunt = true)
      : seed_(seed),
        outfitter_(OutfitterHooks()),
        dungeon_(DungeonHooks()),
        late_(LateHooks()),
        body_({Kit(), &story_, &forager_}),
        bag_({Kit(), &story_, &works_, &late_, &outfitter_, trace_, &care_}),
        story_({Kit(), &body_, &bag_, &late_, &outfitter_}),
        market_({Kit(), &story_, &works_, &bag_, &outfitter_, &dungeon_}),
        works_({Kit(), &story_, &late_}),
        forager_({Kit(), hunt, trace_, &body_, &bag_, &story_, &works_, &late_, &care_}),
        care_(CareHooks()),
        upkeep_(UpkeepHooks()),
        hideout_({Kit(), &body_, &bag_, &outfitter_}) {}

  // A new game, or with `archive` the game of that archive text (as the settings screen copies
  // it), brought up through the loader the automation route uses. False with `problem` when the
  // tables do not load or the text does not read.
  bool Start(std::string* problem, const std::string* archive = nullptr) {
    context_ = GameBootstrap::StartHeadlessGame(seed_, problem);
    if (!context_) return false;
    if (archive) {
      const GameBootstrap::ArchiveTextLoad loaded = GameBootstrap::LoadArchiveText(*archive, 0);
      if (loaded.status != 200) {
        if (problem) *problem = "the archive does not read: " + loaded.problem;
        return false;
      }
    }
    Settle(1.0);
    Notice();
    return true;
  }

  // Plays until the given day has passed or the character died. Prints a line per day.
  void Play(int days, bool quiet) {
    GameManager& gm = GameManager::Instance();
    int lastDay = gm.day;
    int lastLife = generation_;
    int idle = 0;
    while (!gm.isDeath && pastDays_ + gm.day <= days) {
      const int before = ActionsStamp();
      // A battle turn in a dungeon moves no clock: the run counts as doing something.
      const bool inRun = dungeon_.Busy();
      Act();
      Notice();
      if (ActionsStamp() == before && !inRun) {
        // Nothing changed: let an hour pass at home, so the world moves on.
        if (++idle > 3) {
          // Nothing the bot knows helps now (no food to gather, no bed to sleep in): it
          // waits an hour at home. The hours waited are a wall the report shows.
          if (gm.curPlaceId != PlaceRules::kHome) {
            forager_.GoHome();
          } else {
            gm.UseTime(1);
            SettleHours(1);
            ++waited_;
          }
          idle = 0;
        }
      } else {
        idle = 0;
      }
      if (gm.day != lastDay) {
        // The day a new generation begins ends the old life's lines (its state is gone).
        if (!quiet && lastLife == generation_) ProgressLine(lastDay);
        lastDay = gm.day;
        lastLife = generation_;
      }
      if (++actions_ > 200000) {
        stuck_ = "the bot ran out of actions";
        break;
      }
    }
    // A death in the last hour waited is noted too.
    Notice();
    if (gm.isDeath && !quiet) ProgressLine(gm.day);
  }

  // What the care of the mind and the body at home uses of the bot: its stock and the story's
  // wants, its bed and its way home.
  HomeCare::Hooks CareHooks() {
    HomeCare::Hooks hooks;
    hooks.settle = [this](double s) { Settle(s); };
    hooks.mark = [this](const std::string& what) { Mark(what); };
    hooks.stock = [](const std::string& id) { return Stock::StockTarget(id); };
    hooks.spares = [this](const std::string& require) {
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require))
        if (Gm().GetItemCount(id, false) - count < story_.StoryWant(id)) return false;
      return true;
    };
    hooks.keep = [this](const std::string& id) { return story_.StoryWant(id); };
    hooks.larderShort = [] { return Stock::LarderShort(); };
    hooks.rest = [this](int hours) { body_.Rest(hours); };
    hooks.canSleep = [this] {
      GameManager& gm = Gm();
      if (!gm.HasBuilding("sleepPlace") || body_.noSleepDay() == gm.day) return false;
      return !Look::Winter() || (gm.HasScience("heatedBed") && gm.GetItemCount("wood", false) > 2);
    };
    hooks.goHome = [this] { forager_.GoHome(); };
    return hooks;
  }

  // What the dungeon runs use of the bot: its frames, its eating, its milestones, its loot choice.
  DungeonRunHooks DungeonHooks() {
    DungeonRunHooks hooks;
    hooks.settle = [this](double s) { Settle(s); };
    hooks.eat = [this](const std::string& state) { return body_.Eat(state); };
    hooks.mark = [this](const std::string& what) { Mark(what); };
    hooks.useful = [this](const std::string& id) { return bag_.Useful(id); };
    hooks.larderShort = [this] { return Stock::LarderShort(); };
    hooks.ready = [this](int type, int band) { return outfitter_.ReadyFor(type, band).ready; };
    hooks.gearUp = [this] { outfitter_.GearUp(); };
    hooks.lootFloor = [this](int type) { return upkeep_.LootFloor(type); };
    hooks.inArmour = [this](const std::function<void()>& judge) { outfitter_.InArmour(judge); };
    hooks.spares = [this](const std::string& require) {
      if (!Stock::SparesStock(require)) return false;
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require))
        if (Gm().GetItemCount(id, false) - count < story_.StoryWant(id)) return false;
      return true;
    };
    return hooks;
  }

  void Report(std::ostream& out, bool markdown) const {
    const GameManager& gm = GameManager::Instance();
    // A run that reached the generation altar tells the lives apart.
    const bool lives =
        generation_ > 0 || std::any_of(milestones_.begin(), milestones_.end(),
                                       [](const Milestone& m) { return m.generation > 0; });
    if (markdown) {
      out << "### Seed " << seed_ << "\n\n";
      out << "Played to day " << gm.day;
      if (lives)
        out << " of generation " << generation_ << " (" << pastDays_ + gm.day << " days in all)";
      out << (gm.isDeath ? " (dead)" : "") << ", " << actions_ << " bot actions, " << waited_
          << " hours waited at home with nothing useful to do.\n\n";
      out << (lives ? "| Generation | Day | Milestone |\n|---|---|---|\n"
                    : "| Day | Milestone |\n|---|---|\n");
      for (const Milestone& m : milestones_) {
        out << "| ";
        if (lives) out << m.generation << " | ";
        out << m.day << " | " << m.what << " |\n";
      }
      if (!stuck_.empty()) out << "\nStuck: " << stuck_ << "\n";
      out << "\n" << LateLine() << "\n\n" << OpenEnds() << "\n" << dungeon_.Summary() << "\n\n";
      return;
    }
    out << "seasons_player: seed " << seed_ << ": day " << gm.day;
    if (lives) out << " of generation " << generation_ << " (" << pastDays_ + gm.day << " in all)";
    out << (gm.isDeath ? ", dead" : ", alive") << ", " << actions_ << " actions, " << waited_
        << " hours waited\n";
    for (const Milestone& m : milestones_) {
      out << "  ";
      if (lives) out << "gen " << m.generation << " ";
      out << "day " << m.day << ": " << m.what << "\n";
    }
    out << "  " << LateLine() << "\n";
    if (!stuck_.empty()) out << "  stuck: " << stuck_ << "\n";
    out << "  " << dungeon_.Summary() << "\n";
  }

  // The story past the town in one line: the first day (and life) of each of its steps, and how
  // many generations the run began.
  std::string LateLine() const {
    static const std::vector<std::pair<std::string, std::string>> steps = {
        {"event minerTale", "gate open"},      {"event dungeonGuide", "gate keeper"},
        {"event stoneScroll1", "temple open"}, {"event stoneScroll2", "scroll copied"},
        {"event stone", "stones laid"},        {"event sealHeart1", "Dark open"},
        {"event sealHeart4", "seal ready"},    {"event sealHeart5", "heart sealed"},
    };
    std::ostringstream out;
    out << "Late story:";
    for (int life = 0; life <= generation_; ++life) {
      if (generation_ > 0) out << (life ? "; " : " ") << "generation " << life << ":";
      int n = 0;
      for (const auto& [what, name] : steps) {
        for (const Milestone& m : milestones_) {
          if (m.generation != life || m.what != what) continue;
          out << (n++ ? ", " : " ") << name << " day " << m.day;
          break;
        }
      }
      for (const Milestone& m : milestones_)
        if (m.generation == life && m.what.rfind("generation altar", 0) == 0)
          out << (n++ ? ", " : " ") << "generation altar day " << m.day;
      if (n == 0) out << " not reached";
    }
    out << " (" << generation_ + 1 << (generation_ ? " generations" : " generation") << " played).";
    return out.str();
  }

  // Where the run stopped short: the quests the opened places still offer, with what they ask.
  std::string OpenEnds() const {
    GameManager& gm = GameManager::Instance();
    std::ostringstream out;
    out << "Started in " << (gm.seasonOffset == 2 ? "autumn" : "spring") << "; "
        << gm.playerData.buildingUpdateDic.size() << " buildings, "
        << gm.playerData.scienceList.size() << " researches, " << gm.playerData.placeList.size()
        << " places. Quests still open at the opened places:";
    int n = 0;
    for (const std::string& placeId : gm.playerData.placeList) {
      const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
      if (!place || place->haveevent == "0") continue;
      std::stringstream in(place->haveevent);
      for (std::string id; std::getline(in, id, ',');) {
        const MissionData* quest = QuestRules::Find(id);
        if (!quest || QuestRules::IsDone(id)) continue;
        if (!valuetext::IsNone(quest->requireevent) && !gm.HasEvent(quest->requireevent)) continue;
        const QuestType type = QuestRules::TypeOf(*quest);
        if (type == QuestType::Get || type == QuestType::Developer || type == QuestType::OpenUrl)
          continue;  // the dated gifts and the links
        out << (n++ ? ", " : " ") << id << " (" << placeId;
        if (QuestRules::IsHandOver(type)) out << ", wants " << quest->want;
        out << ")";
      }
    }
    if (n == 0) out << " none";
    // What the next steps of the story ask for most (the inn wants bread and gold).
    out << ". Holds at the end (bag and box):";
    for (const char* id : {"bread", "wheat", "gold", "fur", "wood", "torch", "iron", "coal"})
      out << " " << id << " " << gm.GetItemCount(id, false)
          << (std::string(id) == "coal" ? "" : ",");
    out << ".\n";
    return out.str();
  }

  bool dead() const { return GameManager::Instance().isDeath; }

  Outfitter& outfitter() { return outfitter_; }

  const std::vector<Milestone>& milestones() const { return milestones_; }

 private:
  // The frames and milestones the parts call.
  Frames Kit() {
    Frames frames;
    frames.settle = [this](double seconds) { Settle(seconds); };
    frames.mark = [this](const std::string& what) { Mark(what); };
    frames.markOnce = [this](const std::string& what) { MarkOnce(what); };
    frames.markKit = [this](const std::string& what) { MarkKit(what); };
    return frames;
  }

  // The first piece made or worn is noted once, whoever made or put it on.
  void MarkKit(const std::string& what) {
    for (auto [prefix, seen] : {std::pair{std::string("made "), &madeSeen_},
                                std::pair{std::string("wears "), &wornSeen_}}) {
      if (what.rfind(prefix, 0) == 0) {
        if (seen->insert(what.substr(prefix.size())).second) Mark(what);
        return;
      }
    }
    MarkOnce(what);
  }

  // Changes the bot watches to tell an action that did something from one that did not.
  int ActionsStamp() const {
    const GameManager& gm = Gm();
    return static_cast<int>(gm.day * 2400 + gm.hour * 100) + gm.GetBagEmptyCount() * 7 +
           static_cast<int>(gm.playerData.buildingUpdateDic.size()) * 13;
  }

  // Lets `seconds` of frames pass (waiting screens, fly tips), and drops the effects.
  void Settle(double seconds) {
    context_->loop().Advance(seconds);
    (void)context_->effects().Drain();
  }

  void SettleHours(float hours) { Settle(GameManager::GetShowTime(hours) + 0.5); }

  void Act() {
    GameManager& gm = Gm();
    if (trace_) {
      std::printf("  [d%d %05.2f %s full %d moist %d ps %d hp %d san %d temp %d]\n", gm.day,
                  gm.hour, gm.curPlaceId.c_str(), State("full"), State("moist"), State("ps"),
                  State("hp"), State("san"), State("temp"));
    }
    // A dungeon run under way plays itself out (it eats and drinks on its own).
    if (dungeon_.Busy()) {
      dungeon_.Step();
      return;
    }
    if (body_.Tend()) return;
    // Thirsty with no flask left: straight to the nearest water.
    if (Share("moist") < 0.6 && gm.GetItemCount("water", false) < 1) {
      if (forager_.WaterRun()) return;
      if (gm.curPlaceId != PlaceRules::kHome && forager_.Gather()) return;
    }
    // The story past the dungeon gate: its screens at the temple, its long trips from home.
    if (late_.Act()) return;
    // The late kit's mending and renewal (nothing before a late piece is held).
    if (upkeep_.Act()) return;
    if (bag_.Tidy()) return;
    // Home before the night falls: a night hour away costs the mind.
    if (care_.Curfew()) return;
    // Something new can be built: back home to build it.
    if (gm.curPlaceId != PlaceRules::kHome && works_.CanBuildSomething()) {
      forager_.GoHome();
      return;
    }
    if (gm.curPlaceId == PlaceRules::kHome && care_.Act()) return;
    if (gm.curPlaceId == PlaceRules::kHome &&
        (bag_.Store() || bag_.ToolsOut() || bag_.ClearBox() || market_.Trade() ||
         forager_.Harvest() || forager_.Traps() ||
         (!Owns("axe") && gm.HasBuilding("sleepPlace") && works_.Craft()) || works_.Build() ||
         works_.UpgradeBox() || works_.Research() || works_.Craft() || outfitter_.Act() ||
         body_.Wear() || works_.Cook() || forager_.Farm()))
      return;
    if (gm.curPlaceId == PlaceRules::kHome && (hideout_.Act() || dungeon_.Start())) return;
    // In the evening the bot stays home (to bed) rather than set out on a trip.
    if (care_.Evening()) return;
    if (story_.Quests() || story_.Tramp()) return;
    if (forager_.PickUp()) return;
    if (forager_.Hunt()) return;
    if (forager_.Gather()) return;
    // Nothing to gather where it stands: try the next listed place.
    forager_.Travel();
  }

  void Mark(const std::string& what) {
    milestones_.push_back({Gm().day, what, Gm().playerData.generation});
  }

  // A milestone that may happen again and again: only its first time is noted.
  void MarkOnce(const std::string& what) {
    if (onceSeen_.insert(what).second) Mark(what);
  }

  // Records every first: a building, a place opened, an event or quest done, the death.
  void Notice() {
    GameManager& gm = Gm();
    if (gm.playerData.generation != generation_) NewLife();
    lifeDay_ = gm.day;
    for (const auto& row : DBManager::Instance().GetBuildingDataArray()) {
      if (gm.HasBuilding(row.id) && seenBuildings_.insert(row.id).second)
        Mark("building " + row.id);
    }
    for (const std::string& p : gm.playerData.placeList) {
      if (seenPlaces_.insert(p).second) Mark("place " + p);
    }
    for (const std::string& e : gm.playerData.eventList) {
      if (seenEvents_.insert(e).second) Mark("event " + e);
    }
    if (gm.isDeath && !deathNoted_) {
      deathNoted_ = true;
      Mark("death (" + DeathCause() + ")");
    }
  }

  std::string DeathCause() const {
    GameManager& gm = Gm();
    if (State("hp") <= 0) {
      const std::string word = gm.GetTempDesc();
      return (word == "cold" || word == "veryCold") ? "cold" : "health";
    }
    if (State("full") <= 0) return "hunger";
    if (State("moist") <= 0) return "thirst";
    return "unknown";
  }

  void ProgressLine(int day) {
    GameManager& gm = Gm();
    std::printf(
        "day %3d %-7s place %-8s hp %3d full %3d moist %3d ps %3d san %3d temp %3d bag free %2d "
        "box free %2d buildings %zu places %zu events %zu wood %d stone %d grass %d rope %d food "
        "%d%s\n",
        day, gm.GetSeason(day).c_str(), gm.curPlaceId.c_str(), State("hp"), State("full"),
        State("moist"), State("ps"), State("san"), State("temp"), gm.GetBagEmptyCount(),
        gm.HasBuilding("bigBox") ? gm.GetBigBoxEmptyCount() : 0, seenBuildings_.size(),
        seenPlaces_.size(), seenEvents_.size(), gm.GetItemCount("wood", false),
        gm.GetItemCount("stone", false), gm.GetItemCount("grass", false),
        gm.GetItemCount("rope", false), Stock::FoodInHand(),
        generation_ > 0 ? (" generation " + std::to_string(generation_)).c_str() : "");
    if (trace_) {
      std::printf("  bag:");
      for (const auto& e : gm.playerData.bagItemCountList)
        std::printf(" %s:%d", e.bKey.c_str(), e.bValue);
      if (PlayerPlaceData* camp = PlaceRules::Contents("camp")) {
        std::printf("\n  camp:");
        for (const auto& e : camp->resList) std::printf(" %s:%.1f", e.bKey.c_str(), e.bValue);
      }
      std::printf("\n  box:");
      for (const auto& e : gm.playerData.bigBoxItemCountList)
        std::printf(" %s:%d", e.bKey.c_str(), e.bValue);
      std::printf("\n");
    }
    std::fflush(stdout);
  }

  // What the armourer needs of the Player: frames, milestones, the stock and the story's wants
  // it must leave, whether the first home stands, the weather the Player dresses for.
  Outfitter::Hooks OutfitterHooks() {
    Outfitter::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { MarkKit(what); };
    hooks.spares = [this](const std::string& require) {
      if (!Stock::SparesStock(require)) return false;
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
        const int left = Gm().GetItemCount(id, false) - count;
        if (left < story_.StoryWant(id) || left < Stock::StockTarget(id) ||
            (id == "rope" && left < 6) || left < dungeon_.Keep(id))
          return false;
      }
      return true;
    };
    hooks.reserve = [this](const std::string& id) {
      return std::max(
          {story_.StoryWant(id), Stock::StockTarget(id), id == "rope" ? 6 : 0, dungeon_.Keep(id)});
    };
    hooks.settled = [this] { return works_.FirstHomeStands() && Owns("axe"); };
    hooks.keepRank = [this](const std::string& id) { return bag_.KeepRank(id); };
    hooks.weather = [this] {
      const std::string word = Gm().GetTempDesc();
      const bool cold =
          word == "cold" || word == "veryCold" || word == "cool" || Winter() || DaysToWinter() <= 3;
      const bool hot = word == "hot" || word == "veryHot";
      return (cold ? Outfitter::kCold : 0) | (hot ? Outfitter::kHot : 0);
    };
    return hooks;
  }

  // What the late story asks of the Player.
  LateStory::Hooks LateHooks() {
    LateStory::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { MarkOnce(what); };
    hooks.calm = [this] { return !Winter() && DaysToWinter() > 12 && Stock::Comfortable(); };
    hooks.eat = [this](const std::string& state) { return body_.Eat(state); };
    hooks.quests = [this] { return story_.Quests(); };
    hooks.kitKeep = [this](const std::string& id) { return upkeep_.Keep(id); };
    hooks.kitLacks = [this](const std::string& id) { return upkeep_.Lacks(id); };
    hooks.kitGuards = [this](const std::string& id) { return upkeep_.Guards(id); };
    return hooks;
  }

  KitUpkeep::Hooks UpkeepHooks() {
    KitUpkeep::Hooks hooks;
    hooks.settle = [this](double seconds) { Settle(seconds); };
    hooks.mark = [this](const std::string& what) { MarkOnce(what); };
    hooks.calm = [this] { return !Winter() && DaysToWinter() > 12 && Stock::Comfortable(); };
    hooks.eat = [this](const std::string& state) { return body_.Eat(state); };
    hooks.inKit = [this](const std::string& id) { return outfitter_.InKit(id); };
    return hooks;
  }

  // The generation altar began a new life on the slot: its day count starts again, and the
  // firsts of this life are noted as they come (the report keeps the earlier life's).
  void NewLife() {
    GameManager& gm = Gm();
    pastDays_ += lifeDay_;
    generation_ = gm.playerData.generation;
    seenBuildings_.clear();
    seenPlaces_.clear();
    seenEvents_.clear();
    onceSeen_.clear();
    madeSeen_.clear();
    wornSeen_.clear();
    body_.NewLife();
    bag_.NewLife();
    story_.NewLife();
    market_.NewLife();
    works_.NewLife();
    forager_.NewLife();
    care_.NewLife();
    hideout_.NewLife();
    dungeon_ = DungeonRun(DungeonHooks());
    late_.NewLife();
    upkeep_.NewLife();
    Mark("generation " + std::to_string(generation_) + " begins");
  }

  uint64_t seed_;
  bool trace_ = std::getenv("SEASONS_PLAYER_TRACE") != nullptr;
  Outfitter outfitter_;  // before the dungeon runs, whose hooks ask it
  DungeonRun dungeon_;
  LateStory late_;
  BodyCare body_;
  BagKeeper bag_;
  TownStory story_;
  Market market_;
  HomeWorks works_;
  Forager forager_;
  HomeCare care_;
  KitUpkeep upkeep_;
  Hideout hideout_;
  int generation_ = 0;  // the life being played
  int lifeDay_ = 1;     // its day at the last look
  int pastDays_ = 0;    // the days of the lives before it
  std::unique_ptr<platform::AppContext> context_;
  std::vector<Milestone> milestones_;
  std::set<std::string> seenBuildings_, seenPlaces_, seenEvents_;
  bool deathNoted_ = false;
  std::set<std::string> madeSeen_, wornSeen_;
  std::set<std::string> onceSeen_;
  uint64_t waited_ = 0;
  uint64_t actions_ = 0;
  std::string stuck_;
};

}  // namespace

std::string SeedList(const std::vector<uint64_t>& seeds) {
  std::string out;
  for (uint64_t s : seeds) out += (out.empty() ? "" : ",") + std::to_string(s);
  return out;
}

// Replaces the "## Playthrough" section of `text` (up to the next "## " heading), or appends it;
// the other sections of the page are left as they are.
std::string ReplaceSection(const std::string& text, const std::string& section) {
  const std::string heading = "## Playthrough";
  size_t at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) {
    std::string base = text;
    if (!base.empty() && base.back() != '\n') base += '\n';
    return base + (base.empty() ? "" : "\n") + section;
  }
  ++at;
  const size_t end = text.find("\n## ", at + heading.size());
  return text.substr(0, at) + section + (end == std::string::npos ? "" : text.substr(end));
}

int main(int argc, char** argv) {
  CLI::App app{"Plays a new game of Seasons as a careful player would and reports milestones.",
               "seasons_player"};
  uint64_t seed = 1;
  std::vector<uint64_t> seeds;
  int days = 28;
  std::string outPath;
  bool quiet = false, markdown = false;
  app.add_option("--seed", seed, "Seed of the game");
  app.add_option("--seeds", seeds, "Several seeds, played one after another (with --out)")
      ->delimiter(',');
  app.add_option("--days", days, "Game days to play")->check(CLI::Range(1, 100000));
  app.add_option("--out", outPath,
                 "Write the reports as the \"Playthrough\" section of this markdown file");
  app.add_flag("--quiet,-q", quiet, "No progress lines");
  app.add_flag("--markdown", markdown, "Print only the report, as markdown");
  bool gearReport = false;
  app.add_flag("--gear-report", gearReport,
               "After the run, print the armourer's readiness for every dungeon band");
  bool noHunt = false;
  std::string archivePath, saveArchivePath;
  app.add_option("--from-archive", archivePath,
                 "Play on from this archive text (as the settings screen copies it and POST "
                 "/api/archive loads it) instead of a new game; for developing the later stages");
  app.add_option("--save-archive", saveArchivePath,
                 "At the end, write the game as an archive text to this file");
  app.add_flag("--no-hunt", noHunt, "Never hunt the places' game (gathering, traps and farm only)");
  std::vector<std::string> expect;
  app.add_option("--expect", expect,
                 "Milestones the run must reach (as the report names them, e.g. \"building "
                 "cooker\", or \"gen 1: building cooker\" for the second life); the run fails "
                 "without them, or when the character dies")
      ->delimiter(',');
  CLI11_PARSE(app, argc, argv);
  platform::log::Init(false);
  if (seeds.empty()) seeds.push_back(seed);
  const bool hunt = !noHunt;

  std::ostringstream section;
  section << "## Playthrough\n\n"
          << "Written by `make playthrough` (`seasons_player --seeds " << SeedList(seeds)
          << " --days " << days
          << " --out docs/balance.md`): a bot plays a new game per seed through the game's own "
             "screens, "
          << "headless, and the table gives the day it first reached each milestone.\n\n";
  std::string archive;
  if (!archivePath.empty()) {
    std::ifstream in(archivePath, std::ios::binary);
    if (!in) {
      std::cerr << "seasons_player: cannot read " << archivePath << "\n";
      return 2;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    archive = buf.str();
    // A file saved by an editor ends with a line break the archive text does not have.
    while (!archive.empty() && (archive.back() == '\n' || archive.back() == '\r'))
      archive.pop_back();
    if (seeds.size() > 1) {
      std::cerr << "seasons_player: --from-archive plays one game (give --seed, not --seeds)\n";
      return 2;
    }
  }
  if (seeds.size() == 1) {
    Player player(seeds[0], hunt);
    std::string problem;
    if (!player.Start(&problem, archivePath.empty() ? nullptr : &archive)) {
      std::cerr << "seasons_player: " << (archivePath.empty() ? "" : archivePath + ": ") << problem
                << "\n";
      return 2;
    }
    // From an archive the days count from the archive's day.
    player.Play(archivePath.empty() ? days : GameManager::Instance().day + days - 1,
                quiet || markdown);
    player.Report(std::cout, markdown);
    if (gearReport) player.outfitter().PrintReadiness(std::cout);
    if (!saveArchivePath.empty()) {
      std::ofstream out(saveArchivePath, std::ios::binary);
      out << ArchiveManager::Instance().GetGameArchiveString() << "\n";
      if (!out) {
        std::cerr << "seasons_player: cannot write " << saveArchivePath << "\n";
        return 2;
      }
    }
    player.Report(section, true);
    if (!expect.empty()) {
      int missing = 0;
      for (const std::string& want : expect) {
        bool reached = false;
        // "gen 1: building cooker" asks for it in that generation's life.
        for (const Milestone& m : player.milestones())
          reached = reached || m.what == want ||
                    "gen " + std::to_string(m.generation) + ": " + m.what == want;
        if (!reached) {
          std::cerr << "seasons_player: seed " << seeds[0] << " did not reach \"" << want
                    << "\" in " << days << " days\n";
          ++missing;
        }
      }
      if (player.dead()) {
        std::cerr << "seasons_player: seed " << seeds[0] << " died within " << days << " days\n";
        ++missing;
      }
      if (missing) return 1;
    }
  } else {
    // The game's managers live once per process: every seed plays in a process of its own.
    for (uint64_t s : seeds) {
      const std::string cmd = std::string(argv[0]) + (hunt ? "" : " --no-hunt") +
                              " --markdown --seed " + std::to_string(s) + " --days " +
                              std::to_string(days);
      FILE* pipe = popen(cmd.c_str(), "r");
      if (!pipe) {
        std::cerr << "seasons_player: cannot start " << cmd << "\n";
        return 2;
      }
      std::string report;
      char buf[4096];
      while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) report.append(buf, n);
      const int status = pclose(pipe);
      if (status != 0) {
        std::cerr << "seasons_player: seed " << s << " failed (" << status << ")\n";
        return 2;
      }
      std::cout << report;
      section << report;
    }
  }
  if (!outPath.empty()) {
    std::string text;
    if (std::ifstream in(outPath); in) {
      std::ostringstream buf;
      buf << in.rdbuf();
      text = buf.str();
    }
    std::ofstream(outPath) << ReplaceSection(text, section.str());
  }
  return 0;
}
