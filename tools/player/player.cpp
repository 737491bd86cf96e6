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
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/localization.h"
#include "app/sound_manager.h"
#include "app/ui_manager.h"
#include "bag_moves.h"
#include "bootstrap/game_bootstrap.h"
#include "bootstrap/headless_game.h"
#include "combat/battle_manager.h"
#include "core/game_manager.h"
#include "core/item_use_rules.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "dungeon_run.h"
#include "facilities/cooker_rules.h"
#include "facilities/production_rules.h"
#include "facilities/studio.h"
#include "facilities/studio_handle.h"
#include "facilities/studio_item.h"
#include "facilities/trap_rules.h"
#include "facilities/ui_bed.h"
#include "facilities/ui_big_box.h"
#include "facilities/ui_build.h"
#include "facilities/ui_build_item.h"
#include "persistence/archive_manager.h"
#include "platform/app_context.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/scene/components.h"
#include "story/quest_rules.h"
#include "story/tramp_rules.h"
#include "story/ui_quest.h"
#include "story/ui_tramp.h"
#include "world/place_rules.h"
#include "world/trade_rules.h"
#include "world/ui_place.h"
#include "world/ui_place_resource.h"
#include "world/ui_trade.h"
#include "world/world_hooks.h"

#include "late_story.h"
#include "outfitter.h"

namespace {

// The hour the bot wants to be home by (the game's night starts later).
constexpr float kNightStarts = 21.5f;

struct Milestone {
  int day;
  std::string what;
  int generation = 0;  // the life it happened in: 0 for the first character
};

class Player {
 public:
  explicit Player(uint64_t seed, bool hunt = true)
      : seed_(seed),
        hunt_(hunt),
        outfitter_(OutfitterHooks()),
        dungeon_(DungeonHooks()),
        late_(LateHooks()) {}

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
            GoHome();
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
    if (gm.isDeath && !quiet) ProgressLine(gm.day);
  }

  // What the dungeon runs use of the bot: its frames, its eating, its milestones, its loot choice.
  DungeonRunHooks DungeonHooks() {
    DungeonRunHooks hooks;
    hooks.settle = [this](double s) { Settle(s); };
    hooks.eat = [this](const std::string& state) { return Eat(state); };
    hooks.mark = [this](const std::string& what) { Mark(what); };
    hooks.useful = [this](const std::string& id) { return Useful(id); };
    hooks.larderShort = [this] { return LarderShort(); };
    hooks.ready = [this](int type, int band) { return outfitter_.ReadyFor(type, band).ready; };
    hooks.gearUp = [this] { outfitter_.GearUp(); };
    hooks.spares = [this](const std::string& require) {
      if (!SparesStock(require)) return false;
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require))
        if (Gm().GetItemCount(id, false) - count < StoryWant(id)) return false;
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
  static GameManager& Gm() { return GameManager::Instance(); }

  int State(const char* id) const { return Gm().GetPlayerStateAmount(id); }
  double Share(const char* id) const {
    const int max = Gm().GetMaxState(id);
    return max > 0 ? static_cast<double>(State(id)) / max : 1.0;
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
      std::printf("  [d%d %05.2f %s full %d moist %d ps %d]\n", gm.day, gm.hour,
                  gm.curPlaceId.c_str(), State("full"), State("moist"), State("ps"));
    }
    // A dungeon run under way plays itself out (it eats and drinks on its own).
    if (dungeon_.Busy()) {
      dungeon_.Step();
      return;
    }
    if (Share("full") < 0.6 && Eat("full")) return;
    if (Share("moist") < 0.6 && Eat("moist")) return;
    if (Share("hp") < 0.5 && Eat("hp")) return;
    const bool night = GameManager::IsInNight(gm.hour);
    const bool canSleep = gm.HasBuilding("sleepPlace") && noSleepDay_ != gm.day;
    if (canSleep && (night || Share("ps") < 0.3)) {
      if (gm.curPlaceId != PlaceRules::kHome) {
        GoHome();
        return;
      }
      // Sleep through the night, or a few hours when merely tired.
      int hours = night ? static_cast<int>(gm.hour >= 12 ? 24 - gm.hour + 6 : 6 - gm.hour) : 4;
      // A winter night in the heated bed burns a log an hour: as long as the wood lasts, keeping
      // a few logs for the cooker.
      if (Winter()) hours = std::min(hours, gm.GetItemCount("wood", false) - 2);
      if (hours < 1) {
        noSleepDay_ = gm.day;
        return;
      }
      const float before = gm.hour;
      Rest(std::max(1, hours));
      // The bed refused (a cold bed in winter): the bot stays up and works this day.
      if (gm.hour == before && gm.curPlaceId == PlaceRules::kHome) noSleepDay_ = gm.day;
      return;
    }
    // Thirsty with no flask left: straight to the nearest water.
    if (Share("moist") < 0.6 && gm.GetItemCount("water", false) < 1) {
      if (WaterRun()) return;
      if (gm.curPlaceId != PlaceRules::kHome && Gather()) return;
    }
    // The story past the dungeon gate: its screens at the temple, its long trips from home.
    if (late_.Act()) return;
    if (Tidy()) return;
    // Something new can be built: back home to build it.
    if (gm.curPlaceId != PlaceRules::kHome && CanBuildSomething()) {
      GoHome();
      return;
    }
    if (gm.curPlaceId == PlaceRules::kHome &&
        (Store() || ToolsOut() || ClearBox() || Market() || Harvest() || Traps() ||
         (!Owns("axe") && gm.HasBuilding("sleepPlace") && Craft()) || Build() || UpgradeBox() ||
         Research() || Craft() || outfitter_.Act() || Wear() || Cook() || Farm()))
      return;
    if (gm.curPlaceId == PlaceRules::kHome && dungeon_.Start()) return;
    if (Quests() || Tramp()) return;
    if (PickUp()) return;
    if (Hunt()) return;
    if (Gather()) return;
    // Nothing to gather where it stands: try the next listed place.
    Travel();
  }

  // Eats or drinks the bag item that gives most of `state`; false when the bag has none.
  bool Eat(const std::string& state) {
    GameManager& gm = Gm();
    auto& gf = GlobalFunction::Instance();
    auto& db = DBManager::Instance();
    std::string best;
    int bestGain = 0;
    const bool box = gm.curPlaceId == PlaceRules::kHome && gm.HasBuilding("bigBox");
    // What the story's next quest asks for is eaten last (only with a safe margin of food and
    // water and not near the winter): only when nothing else in reach gives `state`.
    // Out of the calm seasons too, as long as something else in reach feeds: bread kept through
    // a lean winter is bread the inn and the miners need not wait a season for.
    const bool keepStory = Share(state.c_str()) >= 0.35;
    const std::string word = gm.GetTempDesc();
    const bool hot = word == "hot" || word == "veryHot";
    const bool cold = word == "cold" || word == "veryCold";
    for (const bool story : {false, true}) {
      for (const auto& row : db.GetItemDataArray()) {
        if (!row.canuse || !gm.CheckItem(row.id, 1, !box)) continue;
        if (!story && keepStory && row.id != "water" &&
            gm.GetItemCount(row.id, false) <= StoryWant(row.id))
          continue;
        int gain = 0;
        bool harms = false;
        for (const auto& [id, count] : gf.SplitStringBrelkValue(row.effect)) {
          if (id == state) gain += count;
          if ((id == "hp" || id == "san") && count < 0) harms = true;
          // No warming dish for a body already hot (the heat drinks the flasks, in the heated
          // bed too), no cooling one for a cold body.
          if (id == "temp" && ((count > 0 && hot) || (count < 0 && cold))) harms = true;
        }
        // Starving, the mushroom that dims the mind still beats an empty stomach.
        if (harms && Share(state.c_str()) < 0.25) harms = false;
        if (harms || gain <= 0) continue;
        if (gain > bestGain) {
          bestGain = gain;
          best = row.id;
        }
      }
      if (!best.empty()) break;
    }
    if (best.empty()) return false;
    // At home the big box's sheet eats from the box as the bag's does from the bag.
    gm.HandleClickItem(
        best, gm.GetItemCount(best, true) > 0 ? ItemUseSource::Bag : ItemUseSource::Box, 1);
    Settle(0.5);
    return true;
  }

  void Rest(int hours) {
    GameManager& gm = Gm();
    if (gm.curPlaceId != PlaceRules::kHome) {
      GoHome();
      return;
    }
    UIBed& bed = UIBed::Instance();
    bed.Show();
    bed.GetMaxSleepTime();
    bed.OnSliderValueChange(static_cast<float>(hours));
    bed.Sleep();
    // The bed screen stays open while the hours pass, as it does for a player: a winter night in
    // the heated bed is warm only while the character lies in it.
    SettleHours(static_cast<float>(hours));
    if (bed.IsShow()) bed.Hide();
  }

  bool Winter() const { return Gm().curSeason == "winter"; }

  // Days until the next winter starts (0 in winter).
  int DaysToWinter() const {
    GameManager& gm = Gm();
    if (Winter()) return 0;
    for (int d = gm.day + 1; d < gm.day + 61; ++d) {
      if (gm.GetSeason(d) == "winter") {
        gm.GetSeason(gm.day);  // puts the season fields back
        return d - gm.day;
      }
    }
    return 60;
  }

  // How many of `id` the bot wants in stock beyond what it holds: wood for the winter nights in
  // the heated bed and the cooker, laid in from the second half of autumn.
  int StockNeeds(const std::string& id) const {
    return std::max(0, StockTarget(id) - Gm().GetItemCount(id, false));
  }
  int StockTarget(const std::string& id) const {
    GameManager& gm = Gm();
    // Water: a flask or two a day, and the streams stop in winter (nothing regrows then).
    // In the summer heat a flask lasts a few hours.
    if (id == "water")
      return (Winter() || DaysToWinter() <= 8) ? 30 : (Gm().curSeason == "summer" ? 20 : 8);
    if (id != "wood") return 0;
    int want = 12;
    if (gm.HasScience("heatedBed") || gm.HasEvent("woodsmanGrave")) {
      // A winter in the heated bed burns a log an hour: laid in from the summer on.
      const int days = DaysToWinter();
      if (Winter())
        want = 40;
      else if (days <= 12)
        want = 80;
      else if (days <= 25)
        want = 40;
    }
    return want;
  }

  // Whether paying `require` leaves the winter stock whole (before the winter wood is laid in,
  // and through the winter, only what lies beyond the stock is spent).
  bool SparesStock(const std::string& require) const {
    for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
      const int target = StockTarget(id);
      if (target > 12 && Gm().GetItemCount(id, false) - count < target) return false;
    }
    return true;
  }

  // Collects every trap's catch, then baits the free slots with the cheapest bait in bag and
  // box, as the trap shed's sheet does.
  bool Traps() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding(TrapRules::kBuilding)) return false;
    bool did = false;
    for (size_t slot = gm.playerData.trapDataList.size(); slot-- > 0;) {
      if (TrapRules::HasCatch(slot) && TrapRules::Collect(slot)) {
        MarkOnce("trap catch");
        did = true;
      }
    }
    if (TrapRules::FreeSlots() <= 0) return did;
    // The traps whose catch the bot wants most first: fur while the story or the warm clothes
    // lack it, food, and nothing for a catch that is all junk.
    auto& gf = GlobalFunction::Instance();
    std::vector<std::pair<int, const TrapData*>> ranked;
    for (const TrapData* trap : TrapRules::ListedTraps()) {
      int score = 0;
      for (const auto& [got, count] : gf.SplitStringBrelkValue(trap->itemget)) {
        const ItemData* row = DBManager::Instance().GetItemData(got);
        if (!row) continue;
        if (got == "fur")
          score += (WantsFur() || StoryNeeds("fur") > 0) ? 10 : 3;
        else if (StoryNeeds(got) > 0)
          score += 10;
        else if (row->type == UConst::ItemType_Met || FoodValue(*row) > 0)
          score += 3;
      }
      if (score > 0) ranked.push_back({-score, trap});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Bait the bot can spare: never the meat it would eat, nor the wheat the farm or the
    // story's bread needs.
    for (const auto& [score, trap] : ranked) {
      if (TrapRules::FreeSlots() <= 0) break;
      bool spare = true;
      for (const auto& [need, count] : gf.SplitStringBrelkValue(trap->require)) {
        int keep = (need == "rope") ? 3 : (need == "wheat") ? 4 : 0;
        keep = std::max(keep, StoryWant(need) + SeedKeep(need));
        if (gm.GetItemCount(need, false) < count + keep) spare = false;
      }
      if (!spare) continue;
      if (TrapRules::Set(trap->id)) {
        if (trapsSeen_.insert(trap->id).second) Mark("set trap " + trap->desc);
        did = true;
      }
    }
    if (did) Settle(0.5);
    return did;
  }

  // Harvests what the farm has grown.
  bool Harvest() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding(ProductionRules::kFarm)) return false;
    bool did = false;
    auto& batches = ProductionRules::Batches(ProductionRules::kFarm);
    for (size_t slot = batches.size(); slot-- > 0;) {
      if (ProductionRules::IsReady(ProductionRules::kFarm, slot) &&
          ProductionRules::Harvest(ProductionRules::kFarm, slot)) {
        if (!harvested_) Mark("harvest");
        harvested_ = true;
        did = true;
      }
    }
    if (did) Settle(0.5);
    return did;
  }

  // Sows the free farm plots outside winter with the crop whose seed the bag and box hold most
  // of, keeping a flask of water to drink.
  bool Farm() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding(ProductionRules::kFarm) || Winter()) return false;
    if (ProductionRules::FreeSlots(ProductionRules::kFarm) <= 0) return false;
    // A crop sown too late for the season would stand through the winter.
    if (DaysToWinter() < 3) return false;
    for (const auto& kind : ProductionRules::Kinds(ProductionRules::kFarm)) {
      bool spare = true;
      for (const auto& [need, count] :
           GlobalFunction::Instance().SplitStringBrelkValue(kind.require)) {
        const int keep = (need == "water") ? 2 : 0;
        if (gm.GetItemCount(need, false) < count + keep) spare = false;
      }
      if (!spare) continue;
      if (ProductionRules::Start(ProductionRules::kFarm, kind.id)) {
        if (sownSeen_.insert(kind.desc).second) Mark("sow " + kind.desc);
        SettleHours(kind.timeneed);
        return true;
      }
    }
    return false;
  }

  // A building the bot went home for and could not raise there does not call it home again
  // for the rest of the day.
  bool CanBuildSomething() { return buildFailedDay_ != Gm().day && PickBuilding() != nullptr; }

  // The order a careful player raises the home: a bed before anything, then the tools.
  int Priority(const std::string& id) const {
    // Winter near and no heated bed yet: the science table comes right after the cooker.
    if (id == "scienceTable" && !Gm().HasScience("heatedBed") && DaysToWinter() <= 14) return 5;
    return BasePriority(id) * 2;
  }
  static int BasePriority(const std::string& id) {
    static const std::vector<std::string> order = {
        "sleepPlace", "makeTable", "cooker", "bigBox", "scienceTable", "farm",
        "trap",       "well",      "toilet", "alco",   "alchemyTable", "magicTable"};
    auto it = std::find(order.begin(), order.end(), id);
    return static_cast<int>(it - order.begin());
  }

  // The building the bot saves up for: the first on offer in priority order.
  const BuildingData* Goal() {
    UIBuild& build = UIBuild::Instance();
    build.UpdateUI();
    const BuildingData* best = nullptr;
    for (UIBuildItem* item : build.ShownItems()) {
      const BuildingData* data = DBManager::Instance().GetBuildingData(item->id);
      if (data && (!best || Priority(data->id) < Priority(best->id))) best = data;
    }
    return best;
  }

  // Builds what is on offer and paid for, the most wanted first.
  UIBuildItem* PickBuilding() {
    UIBuild& build = UIBuild::Instance();
    build.UpdateUI();
    UIBuildItem* pick = nullptr;
    // Past the bed and the make table, nothing is built before the axe: the camp's fallen
    // branches are all the wood there is without it.
    const bool axe = Owns("axe");
    for (UIBuildItem* item : build.ShownItems()) {
      item->Init(item->id);
      if (!item->conform) continue;
      if (!axe && item->id != "sleepPlace" && item->id != "makeTable") continue;
      // The bed before anything but the make table: without it stamina never comes back.
      if (!Gm().HasBuilding("sleepPlace") && item->id != "sleepPlace" && item->id != "makeTable")
        continue;
      // The science table is the way to the heated bed: it may dig into the winter wood.
      // So is the rest of the first home (the cooker and the box): a winter without them is worse
      // than one with fewer logs.
      const bool forBed = item->id == "scienceTable" && !Gm().HasScience("heatedBed");
      const bool firstHome = BasePriority(item->id) <= 4;
      if (item->buildingData && !forBed && !firstHome && !SparesStock(item->buildingData->require))
        continue;
      // The first home goes up in order (bed, make table, cooker, box, science table): a farm
      // or a trap shed bought first leaves the cooker or the box unpaid for days.
      if (BasePriority(item->id) > 4 && !FirstHomeStands()) continue;
      if (!pick || Priority(item->id) < Priority(pick->id)) pick = item;
    }
    return pick;
  }

  // A bigger box when the box is nearly full, through the box sheet's upgrade area.
  bool UpgradeBox() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding("bigBox") || gm.GetBigBoxEmptyCount() > 2) return false;
    if (upgradeTriedDay_ == gm.day) return false;
    upgradeTriedDay_ = gm.day;
    UIBigBox& box = UIBigBox::Instance();
    box.Show();
    box.UpdateUI();
    bool done = false;
    const BuildingUpdateData* row = box.upgrade.updateData();
    if (row && box.upgrade.conform() && SparesStock(row->require)) {
      const int before = gm.GetBuindingLevel("bigBox");
      box.Upgrade();
      SettleHours(row->timeneed);
      done = gm.GetBuindingLevel("bigBox") > before;
      if (done) Mark("upgrade " + row->id);
    }
    if (box.IsShow()) box.Hide();
    return done;
  }

  static int BuildingLevels() {
    int sum = 0;
    for (const auto& row : DBManager::Instance().GetBuildingDataArray())
      sum += Gm().GetBuindingLevel(row.id);
    return sum;
  }

  static bool FirstHomeStands() {
    for (const char* id : {"sleepPlace", "makeTable", "cooker", "bigBox", "scienceTable"})
      if (!Gm().HasBuilding(id)) return false;
    return true;
  }

  bool Build() {
    UIBuild& build = UIBuild::Instance();
    build.Show();
    UIBuildItem* pick = PickBuilding();
    const size_t before = Gm().playerData.buildingUpdateDic.size();
    const int levels = BuildingLevels();
    if (pick) pick->OnBuildBtn();
    if (build.IsShow()) build.Hide();
    if (pick) Settle(8.0);
    if (pick && Gm().playerData.buildingUpdateDic.size() == before && BuildingLevels() == levels)
      buildFailedDay_ = Gm().day;
    return pick != nullptr;
  }

  // How many of `id` the goal building still needs.
  int GoalNeeds(const std::string& id) {
    // Before the second winter matters anything else: the heated bed.
    GameManager& gm = Gm();
    if (gm.HasBuilding("scienceTable") && !gm.HasScience("heatedBed") &&
        gm.HasEvent("woodsmanGrave")) {
      StudioRecipe bed;
      if (StudioRecipe::Find(UConst::StudioType_Science, "heatedBed", bed)) {
        for (const auto& [need, count] :
             GlobalFunction::Instance().SplitStringBrelkValue(bed.require)) {
          if (need == id && count > gm.GetItemCount(id, false))
            return count - gm.GetItemCount(id, false);
        }
      }
    }
    // The axe before more buildings: the pines are the wood for the rest of the year. A new
    // generation starts without one: the bed comes first there, or the stamina runs out.
    if (gm.HasBuilding("makeTable") && gm.HasBuilding("sleepPlace") && !Owns("axe")) {
      if (const MakeTableData* axe = DBManager::Instance().GetMakeTableData("axe")) {
        for (const auto& [need, count] :
             GlobalFunction::Instance().SplitStringBrelkValue(axe->require)) {
          if (need == id) return std::max(0, count - gm.GetItemCount(id, false));
        }
        return 0;
      }
    }
    const BuildingData* goal = Goal();
    if (!goal) return 0;
    for (const auto& [need, count] :
         GlobalFunction::Instance().SplitStringBrelkValue(goal->require)) {
      if (need == id) return std::max(0, count - Gm().GetItemCount(id, false));
    }
    return 0;
  }

  // What stays in the bag on the way out: the tools that gathering asks for, the weapons and
  // their ammunition, water and ready food. The rest waits in the big box.
  static bool KeepInBag(const ItemData& row) {
    return row.type == UConst::ItemType_Tool || row.type == UConst::ItemType_Weaapon ||
           row.type == UConst::ItemType_Bullet || row.type == UConst::ItemType_Cooked ||
           row.type == UConst::ItemType_Food || row.type == UConst::ItemType_Potion;
  }

  // Moves what the bag need not carry into the big box, as the box sheet does a stack at a time:
  // everything but the tools, weapons, water and the two most filling dishes (the bot fetches
  // the rest back when hungry).
  bool Store() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding("bigBox") || gm.curPlaceId != PlaceRules::kHome) return false;
    // Back from an errand that changed a box stack for a bag stack: the two change back.
    bool swapped = false;
    for (const auto& [want, swap] : swapBack_) {
      const int left = gm.GetItemCount(want, true);
      const int boxed = gm.GetItemCount(swap, false) - gm.GetItemCount(swap, true);
      if (left > 0 && boxed > 0) {
        gm.UseItem(want, left, ItemUseSource::Bag);
        gm.UseItem(swap, boxed, ItemUseSource::Box);
        if (!gm.AddItem(want, left, false)) gm.AddItem(want, left, true);
        if (!gm.AddItem(swap, boxed, true)) gm.AddItem(swap, boxed, false);
        swapped = true;
      }
    }
    swapBack_.clear();
    if (swapped) {
      Settle(0.5);
      return true;
    }
    auto& db = DBManager::Instance();
    std::vector<std::pair<int, std::string>> dishes;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = db.GetItemData(e.bKey);
      if (row && FoodValue(*row) > 0) dishes.push_back({-FoodValue(*row), row->id});
    }
    std::sort(dishes.begin(), dishes.end());
    std::set<std::string> keep;
    for (size_t i = 0; i < dishes.size() && i < 2; ++i) keep.insert(dishes[i].second);
    bool moved = false;
    for (const auto& row : db.GetItemDataArray()) {
      const bool tool = row.type == UConst::ItemType_Tool || row.type == UConst::ItemType_Weaapon ||
                        row.type == UConst::ItemType_Bullet || row.type == UConst::ItemType_Potion;
      if (tool || row.id == "water" || keep.contains(row.id) || toLeave_.contains(row.id)) continue;
      const int n = gm.GetItemCount(row.id, true);
      if (n <= 0) continue;
      if (gm.GetBigBoxEmptyCount() <= 0 && gm.GetItemCount(row.id, false) == n) continue;
      if (!gm.AddItem(row.id, n, false)) continue;
      gm.UseItem(row.id, n, ItemUseSource::Bag);
      moved = true;
    }
    if (moved) Settle(0.5);
    return moved;
  }

  // The tools the places' gathering asks for in the bag (the axe for the pines, the pickaxe, the
  // shovel, ...), in table order.
  static const std::vector<std::string>& GatheringTools() {
    static const std::vector<std::string> tools = [] {
      std::vector<std::string> out;
      auto& db = DBManager::Instance();
      for (const auto& res : db.GetPlaceResourceDataArray()) {
        for (const auto& [id, n] : GlobalFunction::Instance().SplitStringBrelkValue(res.require)) {
          const ItemData* row = db.GetItemData(id);
          if (row && row->type == UConst::ItemType_Tool &&
              std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
        }
      }
      return out;
    }();
    return tools;
  }

  // A gathering tool left in the box (a dungeon run's plunder filled the bag on the way home, or
  // the bag was full when the tool came back) comes back into the bag: a place asks for its tool
  // there, and without the axe in the bag no log is cut all autumn. With the bag full, a tool no
  // gathering asks for (the dungeon's key and rope, the return scroll; never what the late story
  // keeps) changes places with it, as a player drags one onto the other; the axe may also push
  // out the bag's least kept stack that is neither a tool nor water.
  bool ToolsOut() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding("bigBox") || gm.curPlaceId != PlaceRules::kHome) return false;
    auto& db = DBManager::Instance();
    const auto& gathering = GatheringTools();
    // Only the axe, and only while the winter wood is short: every other tool carried costs a
    // cell the day's gathering wants, and the dungeon runs box them on purpose.
    if (StockNeeds("wood") <= 0) return false;
    for (const std::string& id : {std::string("axe")}) {
      const int boxed = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
      if (boxed <= 0 || gm.GetItemCount(id, true) > 0) continue;
      if (gm.GetBagEmptyCount() > 0) {
        gm.UseItem(id, boxed, ItemUseSource::Box);
        if (!gm.AddItem(id, boxed, true)) gm.AddItem(id, boxed, false);
        Settle(0.5);
        return true;
      }
      std::string out;
      int outRank = 1 << 30;
      for (const auto& e : gm.playerData.bagItemCountList) {
        const ItemData* row = db.GetItemData(e.bKey);
        if (!row || e.bKey == "water" || late_.Keep(e.bKey) > 0) continue;
        if (gm.GetItemCount(e.bKey, false) > e.bValue) continue;  // the box holds some too
        const bool spareTool =
            row->type == UConst::ItemType_Tool &&
            std::find(gathering.begin(), gathering.end(), e.bKey) == gathering.end();
        // A spare tool goes first; for the axe, also the least kept of the rest.
        const int rank = spareTool ? -1 : KeepRank(e.bKey);
        if (!spareTool && (id != "axe" || rank >= 1000)) continue;
        if (rank < outRank) {
          out = e.bKey;
          outRank = rank;
        }
      }
      if (out.empty()) continue;
      const int in = gm.GetItemCount(out, true);
      const bool toBag = BagMoves::Swap(id, boxed, out, in).toBag;
      MarkOnce("tool out of the box " + id);
      Settle(0.5);
      return toBag;
    }
    return false;
  }

  // How much satiety one of an item gives.
  static int FoodValue(const ItemData& row) {
    int gain = 0;
    for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(row.effect))
      if (id == "full") gain += count;
    return gain;
  }

  // Researches at the science table: the heated bed first (winter nights), then whatever the
  // table offers and the bag and box pay for, in table order.
  bool Research() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding("scienceTable") || !Owns("axe")) return false;
    Studio& studio = Studio::Instance();
    studio.Show(UConst::StudioType_Science);
    studio.UpdateUI();
    std::string pick;
    for (StudioItem* item : studio.ShownItems()) {
      item->Init(item->id, UConst::StudioType_Science);
      if (!item->conform || gm.HasScience(item->id)) continue;
      // Past the heated bed and the survey, research waits for the first home to stand.
      if (item->id != "heatedBed" && item->id != "survey" && !FirstHomeStands()) continue;
      StudioRecipe recipe;
      if (item->id != "heatedBed" &&
          StudioRecipe::Find(UConst::StudioType_Science, item->id, recipe) &&
          (!SparesStock(recipe.require) || !late_.Spares(recipe.require)))
        continue;
      // The heated bed first; the survey next while stone is short (it opens the quarry).
      if (pick.empty() || item->id == "heatedBed" || (item->id == "survey" && pick != "heatedBed"))
        pick = item->id;
    }
    // Save up for the heated bed rather than spend its wood and stone on other research.
    if (pick != "heatedBed" && pick != "survey" && !gm.HasScience("heatedBed") &&
        gm.HasEvent("woodsmanGrave")) {
      pick.clear();
    }
    bool done = false;
    if (!pick.empty()) {
      StudioHandle& handle = StudioHandle::Instance();
      handle.Open(UConst::StudioType_Science, pick);
      handle.Handle();
      Settle(4.0);
      if (handle.IsShow()) handle.Hide();
      done = gm.HasScience(pick);
      if (done) Mark("research " + pick);
    }
    if (studio.IsShow()) studio.Hide();
    return done;
  }

  // Whether the character owns `id` anywhere: bag, box or worn.
  bool Owns(const std::string& id) const {
    GameManager& gm = Gm();
    if (gm.GetItemCount(id, false) > 0) return true;
    for (const auto& [slot, worn] : gm.playerData.equipDic) {
      if (worn.bKey == id) return true;
    }
    return false;
  }

  // Makes one of each tool, weapon and piece of warm clothing the make table offers and the bag
  // pays for, in the order a player needs them.
  bool Craft() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding("makeTable")) return false;
    static const std::vector<std::string> wanted = {
        "axe",     "pickaxe", "grassCloak", "stoneSpear", "furBoots", "furHat",
        "furCoat", "sling",   "strawHat",   "shovel",     "sickle",   "summerShirt"};
    Studio& studio = Studio::Instance();
    studio.Show(UConst::StudioType_Make);
    studio.UpdateUI();
    std::string pick;
    int count = 1;
    // The make table lists tools, weapons and gear on three tabs: look through each, as a
    // player taps them, and note what can be paid for.
    std::set<std::string> payable;
    for (const char* tab : {"Tabs/ToolTab", "Tabs/WeaponTab", "Tabs/EquipTab"}) {
      platform::Node* node = studio.root() ? studio.root()->Find(tab) : nullptr;
      if (auto* toggle = node ? node->GetComponent<platform::Toggle>() : nullptr) {
        toggle->SetIsOn(true);
      }
      for (StudioItem* item : studio.ShownItems()) {
        item->Init(item->id, UConst::StudioType_Make);
        if (item->conform) payable.insert(item->id);
      }
    }
    // A stock of rope first: the buildings, the tools, the traps and the research ask for it.
    if (gm.GetItemCount("rope", false) < 6 && payable.contains("rope")) {
      pick = "rope";
      count = std::max(1, std::min(6, gm.GetItemCount("grass", false) / 3));
    }
    // Torches when the story's next step asks for them (the miners' tale): wood and grass.
    if (pick.empty() && payable.contains("torch") && StoryNeeds("torch") > 0) {
      pick = "torch";
      count = std::max(1, std::min({StoryNeeds("torch"), gm.GetItemCount("grass", false) / 3,
                                    gm.GetItemCount("wood", false) - 2}));
    }
    for (const std::string& id : wanted) {
      if (!pick.empty()) break;
      // The spade and the sickle wait for the big box: without it they take bag cells the
      // day's gathering needs.
      if ((id == "shovel" || id == "sickle") && !gm.HasBuilding("bigBox")) continue;
      if (!Owns(id) && payable.contains(id)) pick = id;
    }
    // A spare axe once the box stands: the axe wears out, and without one the pines are shut.
    if (pick.empty() && gm.HasBuilding("bigBox") && gm.GetItemCount("axe", false) < 2 &&
        payable.contains("axe") && SparesStock("wood:3"))
      pick = "axe";
    bool made = false;
    const int axesBefore = gm.GetItemCount("axe", false);
    if (!pick.empty() && gm.GetBagEmptyCount() > 0) {
      StudioHandle& handle = StudioHandle::Instance();
      handle.Open(UConst::StudioType_Make, pick);
      if (count > 1) handle.OnSliderValueChange(static_cast<float>(count));
      handle.Handle();
      Settle(4.0);
      if (handle.IsShow()) handle.Hide();
      made = Owns(pick) && (pick != "axe" || gm.GetItemCount("axe", false) > axesBefore);
      if (made && madeSeen_.insert(pick).second) Mark("made " + pick);
    }
    if (studio.IsShow()) studio.Hide();
    return made;
  }

  // Dresses for the weather, as the equipment grid does: in the cold (and from a few days before
  // winter) the warm clothes go on, in the heat they come off and the summer clothes go on.
  bool Wear() {
    GameManager& gm = Gm();
    const std::string word = gm.GetTempDesc();
    const bool hot = word == "hot" || word == "veryHot";
    const bool cold =
        word == "cold" || word == "veryCold" || word == "cool" || Winter() || DaysToWinter() <= 3;
    if (!hot && !cold) return false;
    auto& data = gm.playerData;
    // Off first: what works against the weather.
    for (auto it = data.equipDic.begin(); it != data.equipDic.end(); ++it) {
      const ItemData* worn = DBManager::Instance().GetItemData(it->second.bKey);
      if (!worn || worn->tempbuff == 0) continue;
      if ((hot && worn->tempbuff > 0) || (cold && worn->tempbuff < 0)) {
        return ItemUseRules::TakeOff(worn->id, 1) == ItemUseRules::WearResult::Done;
      }
    }
    for (const auto& row : DBManager::Instance().GetItemDataArray()) {
      if (valuetext::IsNone(row.equiptype) || row.tempbuff == 0) continue;
      if ((cold && row.tempbuff < 0) || (hot && row.tempbuff > 0)) continue;
      auto slot = data.equipDic.find(row.equiptype);
      if (slot != data.equipDic.end() && !slot->second.bKey.empty()) continue;
      if (gm.GetItemCount(row.id, true) < 1) {
        // At home the big box's clothes count too: into the bag first, as its sheet does.
        if (gm.curPlaceId != PlaceRules::kHome || gm.GetItemCount(row.id, false) < 1) continue;
        if (!gm.AddItem(row.id, 1, true)) continue;
        gm.UseItem(row.id, 1, ItemUseSource::Box);
      }
      if (ItemUseRules::PutOn(row.id, 1) != ItemUseRules::WearResult::Done) continue;
      if (wornSeen_.insert(row.id).second) Mark("wears " + row.id);
      return true;
    }
    return false;
  }

  // Cooks every dish the formula book allows from what the bag and box hold, one recipe at a
  // time, through the cooker's slots as the cooker screen fills them, and takes the dishes.
  bool Cook() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding(CookerRules::kBuilding)) return false;
    CookerData& cooker = gm.playerData.cookerData;
    if (cooker.material1KV.bKey != "0" || cooker.material2KV.bKey != "0") return false;
    for (const CookData* recipe : CookerRules::FormulaBook()) {
      std::vector<std::string> parts;
      std::stringstream in(recipe->require);
      for (std::string piece; std::getline(in, piece, ',');) parts.push_back(piece);
      if (parts.size() != 2 || parts[0] == parts[1]) continue;
      // Raw meat keeps only in the cooker's dish: roast it even from the last wood.
      const ItemData* first = DBManager::Instance().GetItemData(parts[0]);
      const bool raw = first && first->type == UConst::ItemType_Met;
      // Keep a flask of water to drink and some wood for the bed and the fire.
      // What the story's next quest asks for stays out of the pot, unless the dish itself is
      // what it still lacks (bread for the inn before wheat for the baker).
      const bool comfortable = Comfortable();
      const bool dishWanted = gm.GetItemCount(recipe->itemid, false) < StoryWant(recipe->itemid);
      auto spare = [&](const std::string& id) {
        const int have = gm.GetItemCount(id, false);
        int keep = (id == "water") ? 6 : (id == "wood") ? (raw ? 2 : 6) : 0;
        if (comfortable && !dishWanted && id != "water" && id != "wood") keep += StoryWant(id);
        if (comfortable && StoryNeeds(id) > 0) keep += SeedKeep(id);
        return have - keep;
      };
      const int n = std::min({spare(parts[0]), spare(parts[1]), 5});
      if (n <= 0) continue;
      gm.UseItem(parts[0], n, ItemUseSource::BagAndBox);
      gm.UseItem(parts[1], n, ItemUseSource::BagAndBox);
      cooker.material1KV = {parts[0], n};
      cooker.material2KV = {parts[1], n};
      if (!CookerRules::Cook(n)) {
        gm.AddItem(parts[0], cooker.material1KV.bValue, true);
        gm.AddItem(parts[1], cooker.material2KV.bValue, true);
        cooker.material1KV = {"0", 0};
        cooker.material2KV = {"0", 0};
        continue;
      }
      Settle(6.0);
      if (cooker.finishKV.bKey != "0" && cooker.finishKV.bValue > 0 &&
          gm.AddItem(cooker.finishKV.bKey, cooker.finishKV.bValue, true)) {
        cooker.finishKV = {"0", 0};
      }
      return true;
    }
    return false;
  }

  // The quest types the bot takes: hand-overs it can pay, gifts, places, readings and the guide.
  // Fights (the thief), skills, links and the seven-day crate it leaves alone for now.
  static bool Takes(QuestType type) {
    return QuestRules::IsHandOver(type) || type == QuestType::Get ||
           type == QuestType::GetAndPlace || type == QuestType::Place || type == QuestType::Guide ||
           type == QuestType::Dialog;
  }

  // The quests the place screen offers here now and the bot has not done.
  std::vector<const MissionData*> OpenQuests() { return OpenQuests(Gm().curPlaceId); }
  std::vector<const MissionData*> OpenQuests(const std::string& placeId) {
    GameManager& gm = Gm();
    std::vector<const MissionData*> out;
    const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
    if (!place || place->haveevent == "0") return out;
    const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
    std::stringstream in(place->haveevent);
    for (std::string id; std::getline(in, id, ',');) {
      const MissionData* quest = QuestRules::Find(id);
      if (!quest || QuestRules::IsDone(id) || !PlaceRules::OfferEventEntry(id, today)) continue;
      if (!Takes(QuestRules::TypeOf(*quest))) continue;
      if (quest->requireevent != "0" && !quest->requireevent.empty() &&
          !gm.HasEvent(quest->requireevent))
        continue;
      out.push_back(quest);
    }
    return out;
  }

  // Whether handing `quest` in leaves what the story past the gate keeps (the monks' candles are
  // not the pastor's); the chain's own quests always may.
  bool LateSpares(const MissionData& quest) const {
    const auto& chain = LateStory::Chain();
    if (std::find(chain.begin(), chain.end(), quest.id) != chain.end()) return true;
    return late_.Spares(WantText(quest));
  }

  // Reads the guide once, then takes every open quest at this place whose want is in the bag.
  bool Quests() {
    GameManager& gm = Gm();
    std::vector<std::string> todo;
    if (!QuestRules::IsDone(QuestRules::kGuide)) todo.push_back(QuestRules::kGuide);
    if (gm.curPlaceId != PlaceRules::kHome) {
      for (const MissionData* quest : OpenQuests()) {
        if (QuestRules::IsHandOver(QuestRules::TypeOf(*quest)) &&
            (!QuestRules::CheckWant(*quest, 1).conform || !SparesStock(WantText(*quest)) ||
             !LateSpares(*quest)))
          continue;
        todo.push_back(quest->id);
      }
    }
    for (const std::string& id : todo) {
      if (triedQuest_[id] == gm.day) continue;  // one try a day: a refusal will not change
      triedQuest_[id] = gm.day;
      UIQuest& screen = UIQuest::Instance();
      screen.Show(id);
      screen.UpdateUI();
      screen.ActBtnPress();
      Settle(2.0);
      if (screen.IsShow()) {
        screen.GetAll();
        screen.Hide();
      }
      Settle(0.5);
      return true;
    }
    return false;
  }

  // How many of `id` the bot would buy at the market now: food for a short larder or an empty
  // stomach, what the story, the next building or the winter stock still lack.
  int MarketWant(const std::string& id) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row) return 0;
    // The armourer's materials only with the larder full: gold buys food first.
    const int gear = LarderShort() ? 0 : outfitter_.Keep(id) - Gm().GetItemCount(id, false);
    int want = std::max({StoryNeeds(id), GoalNeeds(id), StockNeeds(id), gear});
    const int value = FoodValue(*row);
    // Food worth a cell and a trade: a few spices fill nobody.
    if (value >= 10 && (LarderShort() || Share("full") < 0.4)) {
      const int lean = (DaysToWinter() <= 14 || Winter()) ? 9 : 3;
      want = std::max(want, (lean * Gm().GetMaxState("full") - FoodInHand()) / value + 1);
    }
    return want;
  }

  // How many of `id` the bot can part with at the market: junk, and what lies beyond its needs
  // of gold, fur and iron.
  int MarketSpare(const std::string& id) {
    GameManager& gm = Gm();
    const int have = gm.GetItemCount(id, false);
    if (have <= 0 || GlobalFunction::Instance().GetValue(id) <= 0) return 0;
    if (id == "gold") return have - StoryWant("gold") - 2;
    if (id == "fur") return have - std::max(12, StoryWant("fur"));
    if (id == "iron") return have - std::max({12, StoryWant("iron"), outfitter_.Keep("iron")});
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (row && row->type == UConst::ItemType_Art && KeepRank(id) < 100)
      return have - outfitter_.Keep(id);
    return 0;
  }

  // Trades at the home market, as its list and offer screens do: for the offer of something it
  // wants, the bot taps its spare goods into the grid, the cheapest first, until the reply buys
  // what it wants (or the deal's cap), makes the deal and takes the goods.
  bool Market() {
    GameManager& gm = Gm();
    if (gm.curPlaceId != PlaceRules::kHome || !QuestRules::IsDone("trade")) return false;
    const int stamp = gm.day * 24 + static_cast<int>(gm.hour);
    if (stamp - marketStamp_ < 6) return false;
    marketStamp_ = stamp;
    auto& gf = GlobalFunction::Instance();
    for (const TradeData* offer : TradeRules::Offers()) {
      if (TradeRules::IsAdOffer(*offer)) continue;
      const int want = std::min(MarketWant(offer->give), TradeRules::Cap(*offer));
      if (want <= 0) continue;
      const int unit = gf.GetValue(offer->give);
      if (unit <= 0) continue;
      // The spare goods, cheapest first, and whether they buy the want.
      std::vector<std::pair<int, std::string>> spare;
      for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
        for (const auto& e : *list)
          if (e.bKey != offer->give && MarketSpare(e.bKey) > 0)
            spare.push_back({gf.GetValue(e.bKey), e.bKey});
      std::sort(spare.begin(), spare.end());
      spare.erase(std::unique(spare.begin(), spare.end()), spare.end());
      OrderedDic<std::string, int> grid;
      TradeQuote quote;
      for (const auto& [value, id] : spare) {
        for (int n = MarketSpare(id); n > 0 && quote.amount < want; --n) {
          grid[id] += 1;
          quote = TradeRules::Quote(grid, offer->give, TradeRules::Cap(*offer));
        }
        if (quote.amount >= want) break;
      }
      if (!quote.CanDeal()) continue;
      // The goods come into the bag: a cell for them, and the box's stacks go into the bag
      // first, as the box sheet beside the offer moves them. A box stack paid whole leaves its
      // cell again before the next one comes, so one free cell does for the whole deal.
      if (gm.GetBagEmptyCount() < 1) continue;
      UITrade& screen = UITrade::Instance();
      screen.Show(offer->id);
      if (!screen.IsShow()) continue;
      for (const auto& [id, n] : grid) {
        const int inBag = gm.GetItemCount(id, true);
        if (inBag < n) {
          gm.UseItem(id, n - inBag, ItemUseSource::Box);
          gm.AddItem(id, n - inBag, true);
        }
        gm.UseItem(id, n, ItemUseSource::Bag);
        screen.AddItem(id, n);
      }
      screen.UpdateUI();
      screen.Deal();
      Settle(0.5);
      screen.GetAll();
      Settle(0.5);
      if (screen.IsShow()) screen.Hide();
      MarkOnce("bought at the market: " + offer->give);
      return true;
    }
    return false;
  }

  // The tramp under the meadow bridge: fed enough (a running total of food worth), he shows the
  // way to town. The bot gives him the dishes it has to spare, a unit at a time into his grid as
  // the tramp's sheet takes them, and never its last two.
  bool Tramp() {
    GameManager& gm = Gm();
    const char* id = QuestRules::kTramp;
    if (QuestRules::IsDone(id) || gm.curPlaceId != "meadow") return false;
    if (trampDay_ == gm.day || Share("full") < 0.5) return false;
    const platform::LocalDateTime today = platform::AppContext::Current().clock().Local();
    if (!PlaceRules::OfferEventEntry(id, today)) return false;
    auto& gf = GlobalFunction::Instance();
    std::vector<std::pair<std::string, int>> offer;
    int value = 0;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
      if (!row || row->type != UConst::ItemType_Cooked || row->isdrink) continue;
      const int spare = e.bValue - std::max(2, StoryWant(row->id));
      if (spare <= 0) continue;
      offer.push_back({row->id, spare});
      value += spare * gf.GetValue(row->id);
    }
    if (value <= 0) return false;
    // A gift that does not reach the way still counts towards it, but only worth the trip
    // when it brings a good share of it.
    if (TrampRules::SavedTotal() + value < TrampRules::kWayValue && value < 15) return false;
    trampDay_ = gm.day;
    UITramp& screen = UITramp::Instance();
    screen.Show(id);
    for (const auto& [item, n] : offer) {
      gm.UseItem(item, n, ItemUseSource::Bag);
      screen.AddItem(item, n);
    }
    screen.UpdateUI();
    screen.ActBtnPress();  // give
    Settle(0.5);
    if (screen.IsShow()) screen.ActBtnPress();  // the way, or the thanks
    Settle(0.5);
    if (screen.IsShow()) screen.Hide();
    MarkOnce("fed the tramp");
    return true;
  }

  // How many of `id` the open hand-over quests of every opened place still want, beyond what bag
  // and box hold: the bot gathers for the quests it has read.
  int QuestNeeds(const std::string& id) {
    int need = 0;
    for (const std::string& placeId : Gm().playerData.placeList) {
      for (const MissionData* quest : OpenQuests(placeId)) {
        if (!QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) continue;
        for (const auto& [want, count] : QuestRules::Want(*quest, 1)) {
          if (want == id) need = std::max(need, count - Gm().GetItemCount(id, false));
        }
      }
    }
    return need;
  }

  // The quests of the valley's story past the town, in order: the merchant, the baker's gold for
  // the innkeeper, the inn's map to the two towns, the miners' way to the dungeon gate.
  static bool StoryQuest(const std::string& id) {
    static const std::set<std::string> story = {"trade", "bakeryOrder", "townRumor", "minerTale"};
    return story.contains(id);
  }

  // The most of `id` one open story quest of an opened place asks for: what the bot keeps
  // uneaten and out of the pot for it. A sale that may be made again and again (the baker buys
  // wheat for gold) counts only while another story quest lacks what it pays.
  int StoryWant(const std::string& id) {
    // Asked for every item many times an action: worked out for all items once an hour (and
    // again when a quest is done).
    const long stamp = static_cast<long>(Gm().day * 100 + Gm().hour * 2) * 1000 +
                       static_cast<long>(Gm().playerData.eventList.size());
    if (stamp != storyStamp_) {
      storyStamp_ = stamp;
      storyWants_ = WorkOutStoryWants();
    }
    auto it = storyWants_.find(id);
    return std::max(
        {it == storyWants_.end() ? 0 : it->second, late_.Keep(id), outfitter_.QuestKeep(id)});
  }
  std::map<std::string, int> WorkOutStoryWants() {
    GameManager& gm = Gm();
    std::vector<const MissionData*> open;
    for (const std::string& placeId : gm.playerData.placeList)
      for (const MissionData* quest : OpenQuests(placeId))
        if (StoryQuest(quest->id) && QuestRules::IsHandOver(QuestRules::TypeOf(*quest)))
          open.push_back(quest);
    auto& gf = GlobalFunction::Instance();
    auto lacks = [&](const std::string& item, const MissionData* other) {
      for (const MissionData* quest : open) {
        if (quest == other) continue;
        for (const auto& [want, count] : QuestRules::Want(*quest, 1))
          if (want == item && gm.GetItemCount(item, false) < count) return true;
      }
      return false;
    };
    std::map<std::string, int> most;
    for (const MissionData* quest : open) {
      if (quest->forever) {
        bool pays = false;
        for (const auto& [item, count] : gf.SplitStringBrelkValue(quest->get))
          pays = pays || lacks(item, quest);
        if (!pays) continue;
      }
      for (const auto& [item, count] : QuestRules::Want(*quest, 1))
        most[item] = std::max(most[item], count);
    }
    return most;
  }

  // How many of `id` the story's open quests still lack, counting the ingredient of a lacking
  // dish (wheat for the inn's bread).
  int StoryNeeds(const std::string& id) {
    GameManager& gm = Gm();
    // Beyond the winter stock: the errand spends only what lies above it.
    const int stock = StockTarget(id) > 12 ? StockTarget(id) : 0;
    const int want = StoryWant(id);
    int need = want > 0 ? std::max(0, want + stock - gm.GetItemCount(id, false)) : 0;
    for (const CookData* recipe : CookerRules::FormulaBook()) {
      const int lack = StoryWant(recipe->itemid) - gm.GetItemCount(recipe->itemid, false);
      if (lack <= 0) continue;
      std::stringstream in(recipe->require);  // "wheat,water": one of each a dish
      for (std::string part; std::getline(in, part, ',');)
        if (part == id && id != "water" && id != "wood")
          need = std::max(need, lack - std::max(0, gm.GetItemCount(id, false) - SeedKeep(id)));
    }
    // And the make table's inputs of a lacking tool (the grass and wood of the miners' torches).
    for (const char* made : {"torch"}) {
      const int lack = StoryWant(made) - gm.GetItemCount(made, false);
      const MakeTableData* row = lack > 0 ? DBManager::Instance().GetMakeTableData(made) : nullptr;
      if (!row) continue;
      for (const auto& [part, count] :
           GlobalFunction::Instance().SplitStringBrelkValue(row->require))
        if (part == id) need = std::max(need, count * lack - gm.GetItemCount(id, false));
    }
    return need;
  }

  // The seed the farm's free plots need for a sowing: a crop's seed stays out of the pot.
  int SeedKeep(const std::string& id) const {
    if (!Gm().HasBuilding(ProductionRules::kFarm) || Winter()) return 0;
    for (const auto& kind : ProductionRules::Kinds(ProductionRules::kFarm)) {
      for (const auto& [need, count] :
           GlobalFunction::Instance().SplitStringBrelkValue(kind.require)) {
        if (need == id && need != "water" && need != "fertilizer")
          return count * ProductionRules::FreeSlots(ProductionRules::kFarm);
      }
    }
    return 0;
  }

  // Whether the bot can afford to hold back food for the story: out of the winter and its last
  // days, with two days of food and a day of water in bag and box.
  bool Comfortable() const {
    GameManager& gm = Gm();
    if (Winter() || DaysToWinter() <= 12 || gm.GetItemCount("water", false) < 8) return false;
    return FoodInHand() >= 2 * gm.GetMaxState("full");
  }

  // The satiety bag and box hold, all food counted.
  int FoodInHand() const {
    GameManager& gm = Gm();
    int food = 0;
    auto& db = DBManager::Instance();
    for (const auto* list : {&gm.playerData.bagItemCountList, &gm.playerData.bigBoxItemCountList})
      for (const auto& e : *list)
        if (const ItemData* row = db.GetItemData(e.bKey); row && row->canuse)
          food += FoodValue(*row) * e.bValue;
    return food;
  }

  // Whether the larder is short for the season: from two weeks before the winter and through
  // its first half, when the ground gives little, the bot lays in six days of food (a day's is
  // about a stomach and a half), else two.
  bool LarderShort() const {
    const int days = DaysToWinter();
    const bool lean = (days > 0 && days <= 14) || (Winter() && WinterDaysLeft() > 6);
    return FoodInHand() < (lean ? 9 : 3) * Gm().GetMaxState("full");
  }
  int WinterDaysLeft() const {
    GameManager& gm = Gm();
    if (!Winter()) return 0;
    for (int d = gm.day + 1; d < gm.day + 40; ++d) {
      if (gm.GetSeason(d) != "winter") {
        gm.GetSeason(gm.day);  // puts the season fields back
        return d - gm.day;
      }
    }
    gm.GetSeason(gm.day);
    return 0;
  }

  // The hand-over quests at `placeId` that bag and box together can pay.
  std::vector<const MissionData*> PayableQuests(const std::string& placeId) {
    std::vector<const MissionData*> out;
    for (const MissionData* quest : OpenQuests(placeId)) {
      if (!QuestRules::IsHandOver(QuestRules::TypeOf(*quest))) continue;
      bool pays = true;
      for (const auto& [want, count] : QuestRules::Want(*quest, 1))
        pays = pays && Gm().GetItemCount(want, false) >= count;
      if (pays) out.push_back(quest);
    }
    return out;
  }

  // Before a trip: what the quests there ask for goes from the box into the bag, as the box
  // sheet moves a stack.
  // With the bag full, the box's whole stack changes places with a bag stack the trip can do
  // without, as a player drags one onto the other.
  void Pack(const std::string& placeId, bool swapStacks = false) {
    GameManager& gm = Gm();
    for (const MissionData* quest : PayableQuests(placeId)) {
      std::set<std::string> wanted;
      for (const auto& [want, count] : QuestRules::Want(*quest, 1)) wanted.insert(want);
      for (const auto& [want, count] : QuestRules::Want(*quest, 1)) {
        const int missing = count - gm.GetItemCount(want, true);
        if (missing <= 0) continue;
        if (gm.AddItem(want, missing, true)) {
          gm.UseItem(want, missing, ItemUseSource::Box);
          continue;
        }
        if (!swapStacks || gm.curPlaceId != PlaceRules::kHome || !gm.HasBuilding("bigBox"))
          continue;
        const int boxed = gm.GetItemCount(want, false) - gm.GetItemCount(want, true);
        if (boxed < missing || gm.GetItemCount(want, true) > 0) continue;
        std::string swap;
        for (const auto& e : gm.playerData.bagItemCountList) {
          const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
          if (!row || KeepInBag(*row) || e.bKey == "water" || wanted.contains(e.bKey)) continue;
          swap = e.bKey;
          break;
        }
        if (swap.empty()) continue;
        const int n = gm.GetItemCount(swap, true);
        const BagMoves::Swapped moved = BagMoves::Swap(want, boxed, swap, n);
        if (moved.toBag && moved.toBox) swapBack_.push_back({want, swap});
      }
    }
  }

  // Hunts the place's game when food runs short and the character is fit, as the hunt entry
  // does; each turn the weapon with the most damage it can pay for, running when hurt.
  bool Hunt() {
    GameManager& gm = Gm();
    if (!hunt_) return false;
    if (gm.curPlaceId == PlaceRules::kHome || Share("hp") < 0.7 || State("ps") < 20) return false;
    // Game is food only with a cooker to roast it, and its meat, hides and feathers need room.
    if (!gm.HasBuilding(CookerRules::kBuilding)) return false;
    const int room = gm.GetBagEmptyCount() + (gm.HasBuilding("bigBox") ? 2 : 0);
    if (room < 3) return false;
    if (Share("full") > 0.75 && !WantsFur() && !LarderShort() && StoryNeeds("fur") <= 0)
      return false;
    if (huntedDay_[gm.curPlaceId] >= gm.day) return false;  // one hunt a day a place
    const PlaceData* place = DBManager::Instance().GetPlaceData(gm.curPlaceId);
    if (!place || valuetext::IsNone(place->mst)) return false;
    PlaceRules::AlignMstList(gm.curPlaceId, *place);
    if (!PlaceRules::HasMstToHunt(gm.curPlaceId)) return false;
    // No hunting where game roams that the bot has seen it cannot beat: the draw may bring it.
    if (PlayerPlaceData* here = PlaceRules::Contents(gm.curPlaceId)) {
      for (const auto& m : here->mstList) {
        if (m.bValue >= 1 && tooStrong_.contains(m.bKey)) return false;
      }
    }
    const std::string mstId = PlaceRules::DrawMst(gm.curPlaceId);
    const MstData* mst = mstId.empty() ? nullptr : DBManager::Instance().GetMstData(mstId);
    auto& hooks = WorldHooks::Instance();
    if (!mst || !hooks.startBattle) return false;
    huntedDay_[gm.curPlaceId] = gm.day;
    const std::string placeId = gm.curPlaceId;
    bool won = false, fled = false;
    hooks.startBattle(*mst, [placeId, mstId, &won](bool w) {
      won = w;
      if (w) PlaceRules::RemoveMst(placeId, mstId);
    });
    BattleManager& battle = BattleManager::Instance();
    for (int turn = 0; turn < 200 && battle.inBattle && !gm.isDeath; ++turn) {
      if (Share("hp") < 0.35) {
        battle.HandleRun();
      } else {
        std::string best;
        int bestDamage = -1;
        for (const std::string& w : gm.GetAllWeaponsIdInBag()) {
          if (!battle.CanPay(w)) continue;
          const int d = battle.GetPlayerDamage(w);
          if (d > bestDamage) {
            bestDamage = d;
            best = w;
          }
        }
        // A fight the character would not survive: away at once, as a careful player would
        // on seeing the damage exchange the screen shows.
        const MonsterData& foe = battle.monsterData;
        const int turns = bestDamage > 0 ? (foe.hp + bestDamage - 1) / bestDamage : 1000;
        if (best.empty() || turns * battle.GetMstDamage() > State("hp") * 6 / 10) {
          tooStrong_.insert(mstId);
          fled = true;
          battle.HandleRun();
        } else {
          const BrelkCountList cost = battle.GetRequire(best);
          if (battle.HandleAttack(best) && !cost.empty()) gm.PlayerStateUse(cost, true);
        }
      }
      Settle(0.5);
    }
    Settle(2.0);
    UIPlaceResource& screen = UIPlaceResource::Instance();
    if (screen.IsShow()) {
      TakeLoot(screen);
      screen.BackBtnPress();
      Settle(0.5);
      if (screen.IsShow()) screen.Hide();
    }
    if (!won && !fled) tooStrong_.insert(mstId);
    MarkOnce(std::string(won ? "hunt won: " : fled ? "hunt fled: " : "hunt lost: ") + mstId);
    if (gm.curPlaceId == placeId && !UIPlace::Instance().IsShow() && !gm.isDeath)
      UIPlace::Instance().Show(placeId);
    return true;
  }

  // Whether the warm clothes of the make table still lack fur: hunting brings it.
  bool WantsFur() {
    int need = 0;
    for (const char* id : {"furHat", "furCoat", "furBoots"}) {
      if (!Owns(id)) need += (std::string(id) == "furCoat") ? 6 : 3;
    }
    return need > Gm().GetItemCount("fur", false);
  }

  // How many of a material the bot keeps (bag and box): what its buildings, tools, research and
  // winter ask for. More of it is left lying, so the bag and the box stay free for food.
  int Cap(const ItemData& row) const {
    static const std::map<std::string, int> caps = {
        {"wood", 120},  {"stone", 40},  {"grass", 30}, {"rope", 12},   {"fur", 12},
        {"hide", 6},    {"iron", 24},   {"coal", 10},  {"salt", 6},    {"gold", 999},
        {"feather", 4}, {"leather", 8}, {"paper", 8},  {"cloth", 8},   {"crystal", 10},
        {"gem", 10},    {"part", 12},   {"wheat", 20}, {"potato", 12}, {"carrot", 12}};
    if (auto it = caps.find(row.id); it != caps.end()) return it->second;
    if (row.type == UConst::ItemType_Quest || row.type == UConst::ItemType_Special) return 999;
    // Other materials only when a building, the axe or a quest here asks for them.
    if (row.type == UConst::ItemType_Art) return 0;
    if (row.type == UConst::ItemType_Tool || row.type == UConst::ItemType_Weaapon ||
        row.type == UConst::ItemType_Equip)
      return 1;
    return 40;  // food, drink, potions, ammunition
  }

  bool Useful(const std::string& id) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row) return false;
    if (id == "water") return Gm().GetItemCount(id, false) < 40;
    if (dropped_.contains(id) && Gm().GetItemCount(id, false) == 0)
      return GoalNeeds(id) > 0 || StoryNeeds(id) > 0;
    if (Gm().GetItemCount(id, false) < Cap(*row)) return true;
    // The armourer's materials only while the bag has room to spare.
    return GoalNeeds(id) > 0 || QuestNeeds(id) > 0 || late_.Lacks(id) > 0 ||
           (outfitter_.Keep(id) > Gm().GetItemCount(id, false) && Gm().GetBagEmptyCount() > 4);
  }

  // Takes from a loot or gathering grid what the bot has a use for, a cell at a time, as a
  // player touches the cells; the rest is left behind.
  void TakeLoot(UIPlaceResource& screen) {
    GameManager& gm = Gm();
    std::vector<std::pair<std::string, int>> cells;
    for (const auto& [id, n] : screen.itemDic()) cells.push_back({id, n});
    for (const auto& [id, n] : cells) {
      if (n <= 0 || !Useful(id)) continue;
      if (gm.AddItem(id, n, true)) screen.RemoveItem(id, n);
    }
  }

  // Searches the place's ground (the camp's tents) while something lies there, as the place
  // screen's search entry does.
  bool PickUp() {
    GameManager& gm = Gm();
    if (gm.curPlaceId == PlaceRules::kHome || gm.GetBagEmptyCount() <= 1 || State("ps") < 6)
      return false;
    PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
    if (!contents || contents->thingsList.empty()) return false;
    // Once a day: the ground holds little, and the hours are better spent gathering.
    if (pickedDay_[gm.curPlaceId] == gm.day) return false;
    pickedDay_[gm.curPlaceId] = gm.day;
    const std::string placeId = gm.curPlaceId;
    gm.UseTime(PlaceRules::kPickHours, [placeId] {
      BrelkWeightList take = PlaceRules::TakeRandomThings(placeId);
      UIPlaceResource::Instance().ShowThings(take);
      GameManager::Instance().PlayerStateUse(
          GlobalFunction::Instance().SplitStringBrelkValue(PlaceRules::kPickRequire), true);
    });
    SettleHours(PlaceRules::kPickHours);
    UIPlaceResource& screen = UIPlaceResource::Instance();
    if (screen.IsShow()) {
      TakeLoot(screen);
      screen.BackBtnPress();
      Settle(0.5);
      if (screen.IsShow()) screen.Hide();
    }
    return true;
  }

  // The bag count of the least held thing a resource gives: the bot gathers what it lacks.
  int Scarcity(const PlaceResourceData& res) const {
    int least = 1 << 30;
    for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res.things)) {
      least = std::min(least, Gm().GetItemCount(id, false));
    }
    return least;
  }

  // How much the bot wants what a resource gives now: water when thirsty, food when hungry.
  int Want(const PlaceResourceData& res) const {
    int want = 0;
    auto& gf = GlobalFunction::Instance();
    for (const auto& [id, count] : gf.SplitStringBrelkValue(res.things)) {
      const ItemData* item = DBManager::Instance().GetItemData(id);
      if (!item || !item->canuse) continue;
      for (const auto& [state, gain] : gf.SplitStringBrelkValue(item->effect)) {
        if (gain <= 0) continue;
        // Water in stock: a summer day's heat drinks a flask every few hours.
        if (state == "moist" && StockNeeds(id) > 0) want += 20;
        if (state == "moist" && Share("moist") < 0.5) want += 30;
        if (state == "full" && Share("full") < 0.7) want += 10;
        if (state == "full" && LarderShort()) want += 12;
        // Going hungry: food outweighs whatever the next building lacks.
        if (state == "full" && Share("full") < 0.4) want += 40;
      }
    }
    return want;
  }

  // Whether the bot leaves a resource alone to regrow: a stand cut to nothing comes back at a
  // tenth of a unit a day, one left at half comes back fastest. Winter regrows nothing, so then
  // (and when the character is starving or parched) it takes what is there.
  bool Spare(const PlaceResourceData& res, float amount) const {
    if (Winter() || Share("full") < 0.3 || Share("moist") < 0.3) return false;
    // Water is drawn whenever the flasks run low: going thirsty is never the careful choice.
    if (res.things.rfind("water:", 0) == 0 && StockNeeds("water") > 0) return false;
    // Without an axe the fallen branches are the only wood, and the next axe needs some.
    if (res.things.rfind("wood:", 0) == 0 && !Owns("axe")) return false;
    return amount < res.initamount * 0.4f;
  }

  // The quest's want as a requirement text ("wood:6,rope:3").
  static std::string WantText(const MissionData& quest) {
    std::string out;
    for (const auto& [id, count] : QuestRules::Want(quest, 1))
      out += (out.empty() ? "" : ",") + id + ":" + std::to_string(count);
    return out;
  }

  // How much the bot wants to keep a kind it holds, for the cell its stack takes (stacks are
  // unbounded, cells are not): 0 is junk, below 100 is a kind it can do without.
  int KeepRank(const std::string& id) {
    // The ranks change with the hour's needs, not within an hour: asked again and again by
    // the tidying, they are worked out once an hour.
    const int stamp = static_cast<int>(Gm().day * 100 + Gm().hour * 2) * 1000 +
                      static_cast<int>(Gm().playerData.eventList.size());
    if (stamp != rankStamp_) {
      rankStamp_ = stamp;
      ranks_.clear();
    }
    if (auto it = ranks_.find(id); it != ranks_.end()) return it->second;
    return ranks_[id] = WorkOutKeepRank(id);
  }
  int WorkOutKeepRank(const std::string& id) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row) return 0;
    if (id == "water" || row->type == UConst::ItemType_Tool ||
        row->type == UConst::ItemType_Weaapon || row->type == UConst::ItemType_Bullet ||
        row->type == UConst::ItemType_Potion || row->type == UConst::ItemType_Quest ||
        row->type == UConst::ItemType_Special)
      return 1000;
    if (row->type == UConst::ItemType_Equip) return 500;
    if (StoryWant(id) > 0 || StoryNeeds(id) > 0 || GoalNeeds(id) > 0 || StockTarget(id) > 0)
      return 400;
    static const std::set<std::string> core = {"wood",  "stone",   "grass", "rope",  "fur",
                                               "iron",  "coal",    "gold",  "torch", "wheat",
                                               "bread", "leather", "cloth", "paper", "crystal"};
    if (core.contains(id)) return 300;
    int food = 0;
    for (const auto& [state, gain] : GlobalFunction::Instance().SplitStringBrelkValue(row->effect))
      if ((state == "full" || state == "moist") && gain > 0) food += gain;
    if (row->canuse && food > 0)
      return 100 + std::min(150, food * Gm().GetItemCount(id, false) / 20);
    // Raw meat is the cooker's: a dish once roasted.
    if (row->type == UConst::ItemType_Met)
      return Gm().HasBuilding(CookerRules::kBuilding) ? 150 : 60;
    if (QuestNeeds(id) > 0) return 80;
    if (dropped_.contains(id)) return 0;
    return Cap(*row) > 0 ? 40 : 0;
  }

  // The bag stack (or, at home, the box stack) the bot would part with first, and its rank.
  std::pair<std::string, int> LeastKept(bool box) {
    GameManager& gm = Gm();
    const auto& list = box ? gm.playerData.bigBoxItemCountList : gm.playerData.bagItemCountList;
    std::pair<std::string, int> worst{"", 1 << 30};
    for (const auto& e : list) {
      const int rank = KeepRank(e.bKey);
      if (rank < worst.second) worst = {e.bKey, rank};
    }
    return worst;
  }

  // Leaves the bag stack `id` at this place, as a player drops it into a gathering grid and
  // walks away from it. Its kind is picked up again only when something asks for it.
  bool LeaveHere(const std::string& id, bool junk = true) {
    GameManager& gm = Gm();
    PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
    if (gm.curPlaceId == PlaceRules::kHome || !contents || contents->resList.empty()) return false;
    const int n = gm.GetItemCount(id, true);
    if (n <= 0) return false;
    UIPlaceResource& screen = UIPlaceResource::Instance();
    screen.Show(gm.curPlaceId, contents->resList.front().bKey);
    gm.UseItem(id, n, ItemUseSource::Bag);
    screen.AddItem(id, n);
    screen.BackBtnPress();
    Settle(0.5);
    if (screen.IsShow()) screen.Hide();
    if (junk) dropped_.insert(id);
    toLeave_.erase(id);
    MarkOnce("left behind " + id);
    return true;
  }

  // Keeps cells free for the day's gathering: away from home, what was taken from the box to
  // be left goes first, then junk whenever the bag is nearly full.
  bool Tidy() {
    GameManager& gm = Gm();
    if (gm.curPlaceId == PlaceRules::kHome) return false;
    for (const std::string& id : std::vector<std::string>(toLeave_.begin(), toLeave_.end())) {
      if (gm.GetItemCount(id, true) <= 0) {
        toLeave_.erase(id);
        continue;
      }
      const bool forced = forcedLeave_.erase(id) > 0;
      if ((forced || KeepRank(id) < 100) && LeaveHere(id, !forced)) return true;
      toLeave_.erase(id);
    }
    if (gm.GetBagEmptyCount() > 1) return false;
    // Nearly full: junk goes. Full (and the box full too, or it would have taken the stack): the
    // thinnest food or a spare material goes, or the bag shuttles home and back with nothing.
    const auto [id, rank] = LeastKept(false);
    const bool stuck =
        gm.GetBagEmptyCount() <= 0 && gm.HasBuilding("bigBox") && gm.GetBigBoxEmptyCount() <= 0;
    if (!id.empty() && rank < 100) return LeaveHere(id);
    // Stuck: a spare material the box also holds none of goes (never food: the bag's food is
    // what the day is eaten from).
    if (stuck) {
      std::pair<std::string, int> spare{"", 1 << 30};
      for (const auto& e : gm.playerData.bagItemCountList) {
        const ItemData* row = DBManager::Instance().GetItemData(e.bKey);
        const int r = KeepRank(e.bKey);
        if (row && row->type == UConst::ItemType_Art && r < 400 && r < spare.second)
          spare = {e.bKey, r};
      }
      if (!spare.first.empty()) return LeaveHere(spare.first, false);
    }
    return false;
  }

  // At home with the box full: its least kept stack (junk only) goes into the bag, to be left at
  // the next place, so the box has a cell for what the bag brings home.
  bool ClearBox() {
    GameManager& gm = Gm();
    if (!gm.HasBuilding("bigBox") || gm.curPlaceId != PlaceRules::kHome) return false;
    if (gm.GetBigBoxEmptyCount() <= 0 && gm.GetBagEmptyCount() <= 0) return HomeFull();
    if (gm.GetBigBoxEmptyCount() > 1 || gm.GetBagEmptyCount() < 1) return false;
    const auto [id, rank] = LeastKept(true);
    if (id.empty() || rank >= 100 || toLeave_.contains(id)) return false;
    const int n = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
    if (n <= 0 || !gm.AddItem(id, n, true)) return false;
    gm.UseItem(id, n, ItemUseSource::Box);
    toLeave_.insert(id);
    Settle(0.5);
    return true;
  }

  // Bag and box both full at home: no cell to take off armour for the warm clothes, to take
  // wood from the box or to bring a find home. The least kept stack of either (no tool, no
  // clothes, nothing the story, the next building or the winter stock asks for) goes out with
  // the bot and is left at the next place; one in the box first changes places with the bag's
  // least kept stack, as a player drags one onto the other.
  bool HomeFull() {
    GameManager& gm = Gm();
    if (!forcedLeave_.empty()) return false;
    const auto bag = LeastKept(false);
    const auto box = LeastKept(true);
    const bool fromBox = box.second < bag.second;
    const auto& [id, rank] = fromBox ? box : bag;
    if (id.empty() || rank >= 400) return false;
    if (fromBox) {
      if (bag.first.empty() || bag.second >= 500) return false;
      const int out = gm.GetItemCount(id, false) - gm.GetItemCount(id, true);
      const int in = gm.GetItemCount(bag.first, true);
      if (out <= 0 || in <= 0 || gm.GetItemCount(bag.first, false) > in) return false;
      gm.UseItem(id, out, ItemUseSource::Box);
      gm.UseItem(bag.first, in, ItemUseSource::Bag);
      if (!gm.AddItem(id, out, true) || !gm.AddItem(bag.first, in, false)) return false;
    }
    toLeave_.insert(id);
    forcedLeave_.insert(id);
    Settle(0.5);
    return true;
  }

  // With a full bag and no box: the stack the bot needs least is left at this place, as a player
  // drops it into the gathering grid and walks away from it.
  bool Discard() {
    GameManager& gm = Gm();
    auto& db = DBManager::Instance();
    std::string worst;
    int worstScore = 1 << 30;
    for (const auto& e : gm.playerData.bagItemCountList) {
      const ItemData* row = db.GetItemData(e.bKey);
      if (!row || row->type == UConst::ItemType_Tool || row->type == UConst::ItemType_Weaapon ||
          row->type == UConst::ItemType_Quest)
        continue;
      // Nor the ammunition and the healing potions the dungeons need.
      if (row->type == UConst::ItemType_Bullet || row->type == UConst::ItemType_Potion) continue;
      // Building materials and water never: the next building and the winter need them.
      if (row->type == UConst::ItemType_Art && Cap(*row) > 0) continue;
      if (row->id == "water") continue;
      int score = 0;
      if (GoalNeeds(row->id) > 0 || QuestNeeds(row->id) > 0 || StockNeeds(row->id) > 0)
        score += 100;
      if (row->id == "water") score += 80;
      score += FoodValue(*row) * 2;
      if (Useful(row->id)) score += 20;
      if (score < worstScore) {
        worstScore = score;
        worst = row->id;
      }
    }
    if (worst.empty() || worstScore >= 100) return false;
    PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
    if (!contents || contents->resList.empty()) return false;
    UIPlaceResource& screen = UIPlaceResource::Instance();
    screen.Show(gm.curPlaceId, contents->resList.front().bKey);
    const int n = gm.GetItemCount(worst, true);
    gm.UseItem(worst, n, ItemUseSource::Bag);
    screen.AddItem(worst, n);
    screen.BackBtnPress();
    Settle(0.5);
    if (screen.IsShow()) screen.Hide();
    MarkOnce("left behind " + worst);
    return true;
  }

  bool Gather() {
    GameManager& gm = Gm();
    if (gm.curPlaceId == PlaceRules::kHome) return false;
    if (gm.GetBagEmptyCount() <= 0) {
      if (!gm.HasBuilding("bigBox") && Discard()) return true;
      // Thirsty with bag and box both full: going home frees no cell for water, so the least
      // needed stack stays here.
      if (gm.GetBigBoxEmptyCount() <= 0 && Share("moist") < 0.6 &&
          gm.GetItemCount("water", false) < 1 && Discard())
        return true;
      // Nor does it free a cell for the winter's wood: a log short at home is a cold night.
      if (gm.GetBigBoxEmptyCount() <= 0 && StockNeeds("wood") > 0 && Gives("wood") && Discard())
        return true;
      GoHome();
      return true;
    }
    PlayerPlaceData* contents = PlaceRules::Contents(gm.curPlaceId);
    if (!contents) return false;
    // Wanted first: water when thirsty, food when hungry, else the scarcest thing.
    std::vector<std::pair<int, std::string>> order;
    for (const auto& entry : contents->resList) {
      if (entry.bValue < 1) continue;
      const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(entry.bKey);
      if (!res || Spare(*res, entry.bValue)) continue;
      bool useful = false;
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res->things))
        useful = useful || Useful(id);
      if (!useful) continue;
      int goal = 0;
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(res->things))
        goal += (GoalNeeds(id) > 0 ? 15 : 0) + (QuestNeeds(id) > 0 ? 12 : 0) +
                (StockNeeds(id) > 0 ? 14 : 0) + (id == "grass" && GoalNeeds("rope") > 0 ? 15 : 0) +
                (StoryNeeds(id) > 0 || late_.Lacks(id) > 0 ? 12 : 0);
      order.push_back({Scarcity(*res) - Want(*res) - goal, entry.bKey});
    }
    std::sort(order.begin(), order.end());
    UIPlaceResource& screen = UIPlaceResource::Instance();
    const PlaceData* here = DBManager::Instance().GetPlaceData(gm.curPlaceId);
    const float wayHome = here ? GlobalFunction::Instance().GetTimeNeedOnWay(here->timeneed) : 0;
    for (const auto& [scarcity, resId] : order) {
      // No gathering that would keep the character out past nightfall: nights away from home
      // cost sanity, and the bed is at home.
      const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(resId);
      if (res && gm.HasBuilding("sleepPlace") && noSleepDay_ != gm.day &&
          gm.hour + PlaceRules::GatherTime(res->timeneed) + wayHome > kNightStarts)
        continue;
      screen.Show(gm.curPlaceId, resId);
      screen.UpdateUI();
      if (!screen.actConform()) {
        screen.Hide();
        continue;
      }
      if (trace_) std::printf("  gather %s\n", resId.c_str());
      screen.ActionBtnPress();
      Settle(6.0);
      if (screen.IsShow()) {
        TakeLoot(screen);
        screen.BackBtnPress();
      }
      Settle(0.5);
      if (screen.IsShow()) screen.Hide();
      return true;
    }
    return false;
  }

  // Whether a resource of the place here gives `id` now.
  bool Gives(const std::string& id) const {
    PlayerPlaceData* contents = PlaceRules::Contents(Gm().curPlaceId);
    if (!contents) return false;
    for (const auto& entry : contents->resList) {
      const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(entry.bKey);
      if (!res || entry.bValue < 1) continue;
      for (const auto& [got, n] : GlobalFunction::Instance().SplitStringBrelkValue(res->things))
        if (got == id) return true;
    }
    return false;
  }

  void GoHome() {
    if (Gm().curPlaceId == PlaceRules::kHome) return;
    UIPlace::Instance().GoHome();
    Settle(8.0);
  }

  // How worth a trip a place is now: what can be gathered there, food counted high when hungry,
  // what lies on the ground, and the quests the bot can hand in there.
  int Worth(const PlaceData& place) {
    GameManager& gm = Gm();
    auto& gf = GlobalFunction::Instance();
    PlayerPlaceData* contents = PlaceRules::Contents(place.id);
    if (!contents) return 12;  // never seen: worth a look
    int worth = 0;
    std::set<std::string> storyNeeds;
    if (Comfortable()) {
      for (const char* id : {"wheat", "bread", "wood", "fur", "torch", "iron", "grass", "coal"})
        if (StoryNeeds(id) > 0) storyNeeds.insert(id);
    }
    for (const auto& entry : contents->resList) {
      if (entry.bValue < 1) continue;
      const PlaceResourceData* res = DBManager::Instance().GetPlaceResourceData(entry.bKey);
      if (!res || Spare(*res, entry.bValue)) continue;
      if (res->requireevent != "0" && !gm.HasEvent(res->requireevent)) continue;
      if (!valuetext::IsNone(res->require)) {
        bool conform = true;
        std::string tip;
        gf.GetRequireItemDesc(res->require, true, false, conform, tip);
        if (!conform) continue;
      }
      worth += 2 + std::max(0, Want(*res) + 1) / 2;
      // What the next building or the heated bed lacks draws the bot to where it grows.
      for (const auto& [id, count] : gf.SplitStringBrelkValue(res->things)) {
        if (GoalNeeds(id) > 0) worth += 8;
        if (StockNeeds(id) > 0) worth += 8;
        if (storyNeeds.contains(id)) worth += 8;
        if (late_.Lacks(id) > 0) worth += 8;
      }
    }
    if (!contents->thingsList.empty() && pickedDay_[place.id] != gm.day) worth += 6;
    return worth;
  }

  // Goes to the nearest opened place with water to draw; false when there is none or the bot
  // is already at one.
  bool WaterRun() {
    GameManager& gm = Gm();
    auto& db = DBManager::Instance();
    auto hasWater = [&](const std::string& placeId) {
      PlayerPlaceData* contents = PlaceRules::Contents(placeId);
      if (!contents) return false;
      for (const auto& entry : contents->resList) {
        const PlaceResourceData* res = db.GetPlaceResourceData(entry.bKey);
        if (res && entry.bValue >= 1 && res->things.rfind("water:", 0) == 0) return true;
      }
      return false;
    };
    if (gm.curPlaceId != PlaceRules::kHome) {
      if (hasWater(gm.curPlaceId)) return false;  // Gather draws it here
      GoHome();
      return true;
    }
    const PlaceData* best = nullptr;
    float bestHours = 1e9f;
    for (const PlaceData* p : PlaceRules::ListedPlaces()) {
      const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(p->timeneed);
      if (hours < bestHours && hasWater(p->id)) {
        best = p;
        bestHours = hours;
      }
    }
    if (!best) return false;
    const std::string id = best->id;
    gm.UseTime(bestHours, [id] { UIPlace::Instance().Show(id); });
    SettleHours(bestHours);
    return true;
  }

  // Goes from home to the place most worth a trip of at most a few hours; from elsewhere, home.
  // An errand: a hand-over quest of an opened place that bag and box can pay now, taken there in
  // a calm season (not in the last days before winter nor in it, and well fed), at most every
  // few days. The trip may be long (the towns lie six hours out): the bot leaves in the morning.
  bool Errand() {
    GameManager& gm = Gm();
    if (gm.curPlaceId != PlaceRules::kHome) return false;
    // Not in the winter, and back well before it: the nearer places (the market town lies four
    // hours out) until a few days before it, the far towns until a week and more before it.
    if (Winter() || DaysToWinter() <= 4) return false;
    if (gm.day - errandDay_ < 3 || gm.hour > 10) return false;
    // A long walk starts on a full stomach and with the flasks drunk: the bot eats and drinks
    // up first when it has an errand to run.
    if (Share("full") < 0.7 || Share("moist") < 0.7) {
      bool errand = false;
      for (const std::string& placeId : gm.playerData.placeList)
        errand = errand || (placeId != PlaceRules::kHome && !PayableQuests(placeId).empty());
      if (!errand) return false;
      if (Share("full") < 0.7 && Eat("full")) return true;
      if (Share("moist") < 0.7 && Eat("moist")) return true;
      return false;
    }
    for (const std::string& placeId : gm.playerData.placeList) {
      const PlaceData* place = DBManager::Instance().GetPlaceData(placeId);
      if (!place || placeId == PlaceRules::kHome) continue;
      const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(place->timeneed);
      if (hours > 8 || (hours > 4.5f && DaysToWinter() <= 10)) continue;
      for (const MissionData* quest : PayableQuests(placeId)) {
        if (!SparesStock(WantText(*quest)) || !LateSpares(*quest)) continue;
        errandDay_ = gm.day;
        Pack(placeId, true);
        // What did not fit in the bag makes the trip pointless.
        if (!QuestRules::CheckWant(*quest, 1).conform) continue;
        const std::string id = placeId;
        gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
        SettleHours(hours);
        MarkOnce("errand " + quest->id);
        return true;
      }
    }
    return false;
  }

  void Travel() {
    GameManager& gm = Gm();
    if (gm.curPlaceId != PlaceRules::kHome) {
      GoHome();  // the place screens do not chain trips
      return;
    }
    if (Errand()) return;
    const PlaceData* best = nullptr;
    int bestWorth = 0;
    for (const PlaceData* p : PlaceRules::ListedPlaces()) {
      const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(p->timeneed);
      if (hours > 4) continue;
      const int worth = Worth(*p) * 10 - static_cast<int>(hours * 4);
      if (!best || worth > bestWorth) {
        best = p;
        bestWorth = worth;
      }
    }
    if (!best) return;
    if (!PlaceRules::Contents(best->id)) gm.AddNewPlace(best->id);
    const std::string id = best->id;
    Pack(id);
    const float hours = GlobalFunction::Instance().GetTimeNeedOnWay(best->timeneed);
    gm.UseTime(hours, [id] { UIPlace::Instance().Show(id); });
    SettleHours(hours);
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
        "buildings %zu places %zu events %zu wood %d stone %d grass %d rope %d food %d%s\n",
        day, gm.GetSeason(day).c_str(), gm.curPlaceId.c_str(), State("hp"), State("full"),
        State("moist"), State("ps"), State("san"), State("temp"), gm.GetBagEmptyCount(),
        seenBuildings_.size(), seenPlaces_.size(), seenEvents_.size(),
        gm.GetItemCount("wood", false), gm.GetItemCount("stone", false),
        gm.GetItemCount("grass", false), gm.GetItemCount("rope", false), FoodInHand(),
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
    // The first piece made or worn is noted once, whoever made or put it on.
    hooks.mark = [this](const std::string& what) {
      for (auto [prefix, seen] : {std::pair{std::string("made "), &madeSeen_},
                                  std::pair{std::string("wears "), &wornSeen_}}) {
        if (what.rfind(prefix, 0) == 0) {
          if (seen->insert(what.substr(prefix.size())).second) Mark(what);
          return;
        }
      }
      MarkOnce(what);
    };
    hooks.spares = [this](const std::string& require) {
      if (!SparesStock(require)) return false;
      for (const auto& [id, count] : GlobalFunction::Instance().SplitStringBrelkValue(require)) {
        const int left = Gm().GetItemCount(id, false) - count;
        if (left < StoryWant(id) || left < StockTarget(id) || (id == "rope" && left < 6))
          return false;
      }
      return true;
    };
    hooks.settled = [this] { return FirstHomeStands() && Owns("axe"); };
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
    hooks.calm = [this] { return !Winter() && DaysToWinter() > 12 && Comfortable(); };
    hooks.eat = [this](const std::string& state) { return Eat(state); };
    hooks.quests = [this] { return Quests(); };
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
    trapsSeen_.clear();
    sownSeen_.clear();
    pickedDay_.clear();
    huntedDay_.clear();
    triedQuest_.clear();
    swapBack_.clear();
    harvested_ = false;
    trampDay_ = -1;
    upgradeTriedDay_ = -1;
    errandDay_ = -100;
    noSleepDay_ = -1;
    dropped_.clear();
    toLeave_.clear();
    rankStamp_ = -1;
    marketStamp_ = -100;
    storyStamp_ = -1;
    dungeon_ = DungeonRun(DungeonHooks());
    late_.NewLife();
    Mark("generation " + std::to_string(generation_) + " begins");
  }

  uint64_t seed_;
  bool hunt_;
  Outfitter outfitter_;  // before the dungeon runs, whose hooks ask it
  DungeonRun dungeon_;
  LateStory late_;
  int generation_ = 0;  // the life being played
  int lifeDay_ = 1;     // its day at the last look
  int pastDays_ = 0;    // the days of the lives before it
  bool trace_ = std::getenv("SEASONS_PLAYER_TRACE") != nullptr;
  std::unique_ptr<platform::AppContext> context_;
  std::vector<Milestone> milestones_;
  std::set<std::string> seenBuildings_, seenPlaces_, seenEvents_;
  bool deathNoted_ = false;
  std::map<std::string, int> pickedDay_;
  std::map<std::string, int> huntedDay_;
  std::map<std::string, int> triedQuest_;
  std::set<std::string> madeSeen_, wornSeen_;
  std::set<int> trapsSeen_;
  int trampDay_ = -1;
  int upgradeTriedDay_ = -1;
  int errandDay_ = -100;
  // The exchanges of an errand's packing: {box stack taken, bag stack boxed}.
  std::vector<std::pair<std::string, std::string>> swapBack_;
  std::set<std::string> onceSeen_;
  std::set<std::string> dropped_;      // kinds left behind as junk, not picked up unasked
  std::set<std::string> toLeave_;      // box junk carried out to be left at the next place
  std::set<std::string> forcedLeave_;  // carried out from a full home, whatever its rank
  std::map<std::string, int> ranks_;
  int rankStamp_ = -1;
  int marketStamp_ = -100;
  int buildFailedDay_ = -1;
  std::map<std::string, int> storyWants_;
  long storyStamp_ = -1;
  std::set<std::string> tooStrong_;  // game the bot ran from or lost to
  std::set<std::string> sownSeen_;
  bool harvested_ = false;
  int noSleepDay_ = -1;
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
