/*
 * Checks table rows, sound clips and language files against each other and against names fixed in
 * the code, and gathers the findings in one ValidationReport. AssetValidator::Run drives it: it
 * loads the tables, runs the content checks, scans a source folder for keys and sounds if one is
 * given, and passes the results to the sound and language checks. The checks append to a shared
 * problem list, so a finding in one does not keep the next from running. Table findings that point
 * at one row carry its line from LineOf, while those about something absent carry 0.
 */
#include "data/asset_validator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "app/localization.h"
#include "data/table_loader.h"
#include "data/table_schema.h"
#include "data/u_const.h"
#include "data/value_text.h"
#include "platform/assets.h"

namespace {

using Problems = std::vector<TableProblem>;

// Maps each id to the index of its row. emplace keeps an existing entry, so when an id occurs
// twice the first row is the one found.
template <class R>
std::unordered_map<std::string, size_t> IdIndex(const GameTables& t) {
  std::unordered_map<std::string, size_t> out;
  const auto& rows = t.Rows<R>();
  for (size_t i = 0; i < rows.size(); ++i) out.emplace(rows[i].id, i);
  return out;
}

// Reports each of the given ids that has no row in the table of R. `what` is only the word for the
// message, such as "item".
template <class R>
void RequireIds(const GameTables& t, std::initializer_list<const char*> ids, const char* what,
                Problems& problems) {
  auto index = IdIndex<R>(t);
  const auto& schema = Decl<R>().schema;
  for (const char* id : ids) {
    if (!index.count(id)) {
      problems.push_back({schema.FileName(), 0, "id",
                          std::string("missing ") + what + " '" + id + "' (the rules name it)"});
    }
  }
}

// These lists repeat ids that the rules use by name. A rule that starts to name another id needs
// it added here, or a table without it passes unnoticed.
void CheckRequiredIds(const GameTables& t, Problems& p) {
  RequireIds<ItemData>(
      t,
      {"axe", "water", "bread", "wood", "iron", "part", "gem", "gold", "wheat", "shit",
       "fertilizer", "scroll", "dungeonKey", "dungeonRope", "traces", "ninjaJacket", "sauronHeart2",
       "humanMeat", "flyKnife", "noWeapon", "knifeStaff", "deadStaff", "energyBall", "durableBall",
       "stoneSky", "stoneWater", "stoneDeep", "stoneSoul", "stoneFire", "smallSanPotion",
       "bighpPotion", "fireBumb", "healPotion", "psPotion", "iceBumb",
       // the seven-day gifts
       "fruitAlco", "warmAlco", "iceAlco", "bakeWing", "juice", "flowerTea", "mithril",
       "dragonScale", "dragonBone", "darkGold", "darkDust", "fearlessArm", "fearlessHat",
       "evilSpear"},
      "item", p);
  RequireIds<PlaceData>(t, {"home", "camp", "town", "fire", "ice", "dunguen"}, "place", p);
  RequireIds<MissionData>(
      t,
      {"guide", "trade", "tramp", "developer2", "graveEvent", "thief_2", "fireTownEvent",
       "iceTownEvent", "pastor", "blacksmith", "stone", "stoneScroll3", "sealHeart5",
       "reincarnation", "sevenDayGift", "santa", "newYear", "chinaNewYear1", "chinaNewYear30"},
      "mission", p);
  RequireIds<MstData>(t, {"robberHead", "thief"}, "monster", p);
  RequireIds<PrefixData>(t, {"upper", "atk", "agile", "fat", "magic", "def"}, "prefix", p);
  RequireIds<SkillData>(
      t,
      {"manage", "physique", "durable", "greedy", "seller", "lucky", "farm", "alco", "melee",
       "shoot", "magic", "fighter", "def", "agile", "blood", "absorb"},
      "skill", p);
  // The generation altar raises talents; without one it has nothing to offer.
  const auto& skills = t.Rows<SkillData>();
  // An empty table is passed over, because RequireIds has just reported every skill id above as
  // missing.
  if (!skills.empty() &&
      std::none_of(skills.begin(), skills.end(), [](const SkillData& s) { return s.istalent; })) {
    p.push_back(
        {"Skill.tsv", 0, "istalent", "no skill is a talent (the generation altar raises talents)"});
  }
  RequireIds<BuildingData>(
      t,
      {"build", "sleepPlace", "bigBox", "makeTable", "alchemyTable", "magicTable", "scienceTable",
       "trap", "farm", "alco", "cooker", "well", "toilet"},
      "building", p);
  RequireIds<ScienceTableData>(t, {"beacon", "beacon_2", "heatedBed", "antiRogue"}, "research", p);
  RequireIds<TradeData>(t, {"wood", "iron", "part", "wood_ads", "water_ads", "wheat_ads"}, "trade",
                        p);

  // graveEvent starts a battle against its monster.
  auto missions = IdIndex<MissionData>(t);
  // A missing graveEvent was already reported with the mission ids, so only an existing row has
  // its monster checked.
  if (auto it = missions.find("graveEvent"); it != missions.end()) {
    const auto& m = t.Rows<MissionData>()[it->second];
    if (valuetext::IsNone(m.mst)) {
      p.push_back({"Mission.tsv", t.LineOf("Mission", it->second), "mst",
                   "graveEvent needs the monster it starts a battle against"});
    }
  }
}

// A repeatable quest of a map type would open its places again on every view, handing out their
// resources and things anew each time.
void CheckForeverQuests(const GameTables& t, Problems& p) {
  const auto& rows = t.Rows<MissionData>();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& m = rows[i];
    const auto type = static_cast<QuestType>(m.questtype);
    if (!m.forever || (type != QuestType::Place && type != QuestType::GetAndPlace)) continue;
    p.push_back({"Mission.tsv", t.LineOf("Mission", i), "forever",
                 "quest " + m.id + " opens places on every view and cannot be forever"});
  }
}

// Works in two passes: the first records each pair of building and level and reports bad or
// repeated rows, the second asks for the levels listed in `needs`. sleepPlace with maxLevel 4 must
// have rows for levels 1, 2, 3 and 4.
void CheckUpgradeRows(const GameTables& t, Problems& p) {
  struct Need {
    const char* building;
    int maxLevel;
  };
  const Need needs[] = {
      {"sleepPlace", 4}, {"bigBox", 2}, {"cooker", 2}, {"well", 2}, {"toilet", 2}};
  std::map<std::pair<std::string, int>, size_t> first;
  const auto& rows = t.Rows<BuildingUpdateData>();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].level < 1) {
      p.push_back({"BuildingUpdate.tsv", t.LineOf("BuildingUpdate", i), "level",
                   "a building starts at level 0; an upgrade row goes to level 1 or more"});
    }
    auto [it, inserted] = first.emplace(std::make_pair(rows[i].building, rows[i].level), i);
    if (!inserted) {
      p.push_back({"BuildingUpdate.tsv", t.LineOf("BuildingUpdate", i), "level",
                   "a second row for " + rows[i].building + " level " +
                       std::to_string(rows[i].level) + " is never used (row " +
                       std::to_string(t.LineOf("BuildingUpdate", it->second)) + " wins)"});
    }
  }
  for (const auto& need : needs) {
    for (int level = 1; level <= need.maxLevel; ++level) {
      if (!first.count({need.building, level})) {
        p.push_back({"BuildingUpdate.tsv", 0, "level",
                     std::string("missing the upgrade of ") + need.building + " to level " +
                         std::to_string(level)});
      }
    }
  }
}

// Makes sure each type the rules read has at least one research row. CheckResearchTypeNames checks
// the opposite direction with the same names plus "unlock", so a new type has to go into both
// lists.
void CheckResearchTypes(const GameTables& t, Problems& p) {
  std::set<std::string> types;
  for (const auto& r : t.Rows<ScienceTableData>()) types.insert(r.type);
  for (const char* type : {"bagSizeBonus", "farmSizeBonus", "alcoSizeBonus", "trapSizeBonus",
                           "trapChance", "trapGet", "durableUpdate", "magicDurableUpdate",
                           "beaconMax", "collectDec", "lockUpdate", "securityBox", "makeSpeed"}) {
    if (!types.count(type)) {
      p.push_back({"ScienceTable.tsv", 0, "type",
                   std::string("no research row of type '") + type + "' (the rules read it)"});
    }
  }
}

void CheckTrades(const GameTables& t, Problems& p) {
  const auto& rows = t.Rows<TradeData>();
  bool dungeonSeller = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    if (r.type == "dungeon") dungeonSeller = true;
    // The length test keeps the subtraction from wrapping around on short ids and leaves out a
    // bare "_ads". For "wood_ads", with 8 characters, the comparison starts at position 4.
    bool adName = r.id.size() > 4 && r.id.compare(r.id.size() - 4, 4, "_ads") == 0;
    if (adName && r.type != "ad") {
      p.push_back({"Trade.tsv", t.LineOf("Trade", i), "type",
                   "the advertised offer " + r.id + " needs type 'ad'"});
    }
  }
  if (!dungeonSeller) p.push_back({"Trade.tsv", 0, "type", "no seller of type 'dungeon'"});
  for (const char* season : {"spring", "summer", "autumn", "winter"}) {
    // Season "0" counts for every season, so a single row with type "0" and season "0" satisfies
    // all four rounds.
    bool any = std::any_of(rows.begin(), rows.end(), [&](const TradeData& r) {
      return r.type == "0" && (r.season == "0" || r.season == season);
    });
    if (!any) {
      p.push_back({"Trade.tsv", 0, "season",
                   std::string("no ordinary offer (type 0) can appear in ") + season});
    }
  }
}

// Compares the rows with the depth of each dungeon kind in both directions: each band from 0 to
// the last needs a row, and no row of that kind may lie beyond the last.
void CheckDungeonBands(const GameTables& t, Problems& p) {
  const struct {
    int type;
    const char* name;
    int floors;
  } kinds[] = {{0, "Sky", 50},  {1, "Fire", 60}, {2, "Water", 60},
               {3, "Deep", 40}, {4, "Soul", 50}, {5, "Dark", 99}};
  std::set<std::pair<int, int>> have;
  for (const auto& r : t.Rows<DungeonData>()) have.insert({r.dungeontype, r.level});
  const auto& rows = t.Rows<DungeonData>();
  for (const auto& k : kinds) {
    // Rounds the floors up to whole tens: 50 floors give 59 / 10 = 5, and 99 give 108 / 10 = 10.
    // The loop includes both ends, so Sky needs six rows, for bands 0 to 5.
    int lastBand = (k.floors + 9) / 10;
    for (int band = 0; band <= lastBand; ++band) {
      if (!have.count({k.type, band})) {
        p.push_back({"Dungeon.tsv", 0, "level",
                     std::string("missing the ") + k.name + " dungeon row for depth band " +
                         std::to_string(band)});
      }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].dungeontype == k.type && rows[i].level > lastBand) {
        p.push_back({"Dungeon.tsv", t.LineOf("Dungeon", i), "level",
                     std::string("band ") + std::to_string(rows[i].level) + " is deeper than the " +
                         k.name + " dungeon goes (last band " + std::to_string(lastBand) + ")"});
      }
    }
  }
}

// An item whose worth comes from its recipe must not, through its materials, need itself.
void CheckWorthCycles(const GameTables& t, Problems& p) {
  std::unordered_map<std::string, const ItemData*> items;
  for (const auto& i : t.Rows<ItemData>()) items.emplace(i.id, &i);
  std::unordered_map<std::string, std::string> recipe;  // first of magic, alchemy, make
  // The order of these three loops decides which recipe counts. Each assignment replaces the one
  // before, so an id found in all three tables keeps its magic recipe.
  for (const auto& r : t.Rows<MakeTableData>()) recipe[r.id] = r.require;
  for (const auto& r : t.Rows<AlchemyTableData>()) recipe[r.id] = r.require;
  for (const auto& r : t.Rows<MagicTableData>()) recipe[r.id] = r.require;
  auto materials = [&](const std::string& id) {
    std::vector<std::string> out;
    auto it = items.find(id);
    // An item with a positive valueof, or with an effect other than "0", does not take its worth
    // from a recipe. It gets no materials, so the search ends there and no cycle can run through
    // it.
    if (it == items.end() || it->second->valueof > 0 || it->second->effect != "0") return out;
    auto rec = recipe.find(id);
    if (rec == recipe.end()) return out;
    for (auto piece : valuetext::Split(rec->second, ',')) {
      std::string_view key, number;
      if (valuetext::SplitPiece(piece, key, number)) out.emplace_back(key);
    }
    return out;
  };
  // kNew is not visited yet, kOpen is on the path being followed, and kDone has had all its
  // materials followed. Meeting a kOpen item means the path has come back to itself; a kDone item
  // needs no second visit.
  enum Mark { kNew, kOpen, kDone };
  std::unordered_map<std::string, Mark> mark;
  std::vector<std::string> path;
  std::set<std::string> reported;
  // Follows materials depth first. If a needs b and b needs a, the visit opens a, then b, and
  // finds b's material a still open. The cycle is then read from a's place in `path` and reported
  // as "a -> b -> a".
  std::function<void(const std::string&)> visit = [&](const std::string& id) {
    mark[id] = kOpen;
    path.push_back(id);
    for (const auto& m : materials(id)) {
      Mark state = mark.count(m) ? mark[m] : kNew;
      if (state == kOpen) {
        auto from = std::find(path.begin(), path.end(), m);
        std::string cycle;
        for (auto it = from; it != path.end(); ++it) cycle += *it + " -> ";
        cycle += m;
        // A cycle is reported under the item where it closes, and once per such item, so several
        // cycles closing at the same item give one message.
        if (reported.insert(m).second) {
          p.push_back({"MakeTable.tsv", 0, "require",
                       "recipe cycle, the worth of these items is undefined: " + cycle});
        }
      } else if (state == kNew) {
        visit(m);
      }
    }
    // The item leaves `path` only after its materials are done, so `path` holds just the kOpen
    // items, in the order they were reached.
    path.pop_back();
    mark[id] = kDone;
  };
  for (const auto& i : t.Rows<ItemData>()) {
    if (!mark.count(i.id)) visit(i.id);
  }
}

// Every effect the game plays by name, and every sound an item names, needs its clip.
void CheckSounds(const std::filesystem::path& soundDir, const GameTables& t,
                 const std::vector<CodeKey>& codeSounds, ValidationReport& report) {
  std::error_code ec;
  // Without the folder every clip would count as missing, so one problem stands for them all and
  // the check ends.
  if (!std::filesystem::is_directory(soundDir, ec)) {
    report.problems.push_back(
        {"sound", 0, "", "the sound folder " + soundDir.string() + " does not exist"});
    return;
  }
  auto missing = [&](const std::string& name) {
    // With an error_code the test returns false on an error instead of throwing, so a clip that
    // cannot be looked up counts as missing.
    return !std::filesystem::is_regular_file(soundDir / (name + ".wav"), ec);
  };
  for (const std::string* name :
       {&UConst::Sound_Pick, &UConst::Sound_PickAll, &UConst::Sound_AllIn, &UConst::Sound_Build,
        &UConst::Sound_Open, &UConst::Sound_Wear, &UConst::Sound_Scroll, &UConst::Sound_Bell,
        &UConst::Sound_Door, &UConst::Sound_DoorClosed, &UConst::Sound_Eat, &UConst::Sound_Drink}) {
    if (missing(*name)) {
      report.problems.push_back(
          {"sound/" + *name + ".wav", 0, "",
           "the game plays '" + *name + "' but there is no clip (scripts/make-sounds.sh)"});
    }
  }
  // Remembers names reported for the code's and the items' sounds, so a missing clip used in many
  // of these places is named once.
  std::set<std::string> reported;
  for (const auto& played : codeSounds) {
    if (missing(played.key) && reported.insert(played.key).second) {
      report.problems.push_back({"sound/" + played.key + ".wav", 0, "",
                                 "played at " + played.file + ":" + std::to_string(played.line) +
                                     " but there is no clip (scripts/make-sounds.sh)"});
    }
  }
  const auto& items = t.Rows<ItemData>();
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& name = items[i].sound;
    if (valuetext::IsNone(name) || reported.count(name)) continue;
    // Only a plain name is joined into a file path: the test below stops before missing() when the
    // name holds anything else, such as a slash or a dot.
    bool plain = std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain || missing(name)) {
      reported.insert(name);
      report.problems.push_back({"Item.tsv", t.LineOf("Item", i), "sound",
                                 plain ? "no clip sound/" + name + ".wav (scripts/make-sounds.sh)"
                                       : "'" + name + "' is not a plain sound name"});
    }
  }
}

// Writes placeholder numbers for a message: 0 and 1 become "{0}{1}", an empty list "none".
std::string PlaceholderText(const std::vector<int>& ph) {
  std::string s;
  for (int n : ph) s += "{" + std::to_string(n) + "}";
  return s.empty() ? "none" : s;
}

// The rich-text tags of a text in order ("<color=#a0a0a0>", "</color>", "<b>" ...).
std::vector<std::string> RichTags(std::string_view text) {
  std::vector<std::string> tags;
  // Each tag runs from "<" to the next ">", so "<b>Hi</b>" gives "<b>" and "</b>". A "<" with no
  // ">" after it ends the search, and the tags found so far are returned.
  for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) break;
    tags.emplace_back(text.substr(i, close - i + 1));
  }
  return tags;
}

// A run of three or more Latin letters outside the rich-text tags: an English word left in a
// Chinese text.
std::optional<std::string> LatinWord(std::string_view text) {
  bool inTag = false;
  std::string run;
  // A character that is no letter, or that stands inside a tag, ends the current run. In
  // "<b>HP</b>" the run is "HP", too short to count, while "ATK" would be returned. inTag is set
  // before the letter test and cleared after it, so tag names never join a run.
  for (char c : text) {
    if (c == '<') inTag = true;
    if (!inTag && std::isalpha(static_cast<unsigned char>(c))) {
      run += c;
      continue;
    }
    if (run.size() >= 3) return run;
    run.clear();
    if (c == '>') inTag = false;
  }
  // No character follows a run at the very end of the text, so it needs its own test.
  if (run.size() >= 3) return run;
  return std::nullopt;
}

// Calls fn with the schema, row index, column name, id and text of each entry that a table
// declares in shownTexts. std::apply opens the tuple of row lists and the fold runs the inner
// lambda on each one, taking the row type from the list, so a table added to the tuple is covered
// without a change here.
template <class F>
void ForEachShownText(const GameTables& tables, F&& fn) {
  std::apply(
      [&](const auto&... rows) {
        auto each = [&](const auto& list) {
          using R = typename std::decay_t<decltype(list)>::value_type;
          const TableDecl<R>& decl = Decl<R>();
          for (size_t i = 0; i < list.size(); ++i) {
            const std::string id = decl.keyText(list[i]);
            for (const auto& [column, member] : decl.shownTexts) {
              fn(decl.schema, i, decl.schema.columns[column].name, id, list[i].*member);
            }
          }
        };
        (each(rows), ...);
      },
      tables.rows);
}

// --- content slips the loader lets through ----------------------------------------------------

template <class R, class Fn>
void EachRecord(const GameTables& t, Fn fn) {
  // fn gets the schema, the file line and the row. A return inside fn therefore skips the rest of
  // that row, not of the table, and the checks below rely on this.
  const auto& schema = Decl<R>().schema;
  const auto& rows = t.Rows<R>();
  for (size_t i = 0; i < rows.size(); ++i) fn(schema, t.LineOf(schema.name, i), rows[i]);
}

// The ids of named tables become language keys ("Item.axe.name") and page names: a letter,
// then letters, digits or underscores.
void CheckPlainIds(const GameTables& t, Problems& p) {
  auto plain = [](const std::string& id) {
    if (id.empty() || !std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
  };
  std::apply(
      [&](const auto&... rows) {
        auto each = [&](const auto& list) {
          using R = typename std::decay_t<decltype(list)>::value_type;
          const TableDecl<R>& decl = Decl<R>();
          // Tables with integer keys are left out. The return leaves only the inner lambda, so the
          // fold goes on to the next table.
          if (decl.schema.intKey) return;
          for (size_t i = 0; i < list.size(); ++i) {
            std::string id = decl.keyText(list[i]);
            // An empty id is passed over here. "axe_2" passes, while "2axe" and "fire-axe" are
            // reported.
            if (!id.empty() && !plain(id)) {
              p.push_back({decl.schema.FileName(), t.LineOf(decl.schema.name, i),
                           decl.schema.columns[0].name,
                           "'" + id + "' is not a plain id (a letter, then letters, digits or _)"});
            }
          }
        };
        (each(rows), ...);
      },
      t.rows);
}

// Every amount in a list of things to give, ask for or find is above 0.
template <class R>
void CheckAmounts(const GameTables& t, TableText R::*member, const char* column, Problems& p) {
  // A member pointer carries no column name, so the caller passes the name for the message
  // separately, and the two must match.
  EachRecord<R>(t, [&](const TableSchema& s, int line, const R& r) {
    const std::string& list = r.*member;
    if (valuetext::IsNone(list)) return;
    for (auto piece : valuetext::Split(list, ',')) {
      std::string_view key, number;
      float n;
      // The order of these tests matters: `number` comes from SplitPiece and `n` from ParseFloat,
      // so each is used only after its call succeeded. Pieces that fail either call are skipped.
      // Amounts of 0 or -1 are reported, and 0.5 passes.
      if (valuetext::SplitPiece(piece, key, number) && valuetext::ParseFloat(number, n) && n <= 0) {
        p.push_back({s.FileName(), line, column,
                     std::string(key) + " has the amount " + std::string(number) +
                         "; an amount is above 0"});
      }
    }
  });
}

// A list column is checked only if it is named here, so a new column of amounts needs its own
// line, and a table with several such columns appears several times.
void CheckListAmounts(const GameTables& t, Problems& p) {
  CheckAmounts<ItemData>(t, &ItemData::require, "require", p);
  CheckAmounts<MakeTableData>(t, &MakeTableData::require, "require", p);
  CheckAmounts<MagicTableData>(t, &MagicTableData::require, "require", p);
  CheckAmounts<AlchemyTableData>(t, &AlchemyTableData::require, "require", p);
  CheckAmounts<ScienceTableData>(t, &ScienceTableData::require, "require", p);
  CheckAmounts<BuildingData>(t, &BuildingData::require, "require", p);
  CheckAmounts<BuildingUpdateData>(t, &BuildingUpdateData::require, "require", p);
  CheckAmounts<CropData>(t, &CropData::require, "require", p);
  CheckAmounts<AlcoData>(t, &AlcoData::require, "require", p);
  CheckAmounts<TrapData>(t, &TrapData::require, "require", p);
  CheckAmounts<TrapData>(t, &TrapData::itemget, "itemget", p);
  CheckAmounts<PlaceData>(t, &PlaceData::things, "things", p);
  CheckAmounts<PlaceResourceData>(t, &PlaceResourceData::things, "things", p);
  CheckAmounts<PlaceResourceData>(t, &PlaceResourceData::require, "require", p);
  CheckAmounts<MstData>(t, &MstData::reward, "reward", p);
  CheckAmounts<MstData>(t, &MstData::chanceget, "chanceget", p);
  CheckAmounts<MissionData>(t, &MissionData::want, "want", p);
  CheckAmounts<MissionData>(t, &MissionData::get, "get", p);
  CheckAmounts<MissionData>(t, &MissionData::chanceget, "chanceget", p);
}

void CheckItemUses(const GameTables& t, Problems& p) {
  EachRecord<ItemData>(t, [&](const TableSchema& s, int line, const ItemData& r) {
    const bool food = r.type == "food" || r.type == "cooked" || r.type == "poizon";
    if (food && valuetext::IsNone(r.effect)) {
      p.push_back({s.FileName(), line, "effect", "food (" + r.id + ") without an effect"});
    }
    if (r.type == "special" && valuetext::IsNone(r.upgrade)) {
      p.push_back({s.FileName(), line, "upgrade",
                   "a special item raises a skill; " + r.id + " names none"});
    }
    // The repair items are recognised by id, not by type, so another one has to be added here to
    // get this check.
    const bool repairs = r.id == "energyBall" || r.id == "durableBall";
    if (repairs && valuetext::IsNone(r.durablerec)) {
      p.push_back({s.FileName(), line, "durablerec", r.id + " repairs: it needs durablerec"});
    }
    // Whatever is used from the bag needs canuse unless isdrink is set. A "special" item with
    // neither is reported here even when its upgrade column is filled.
    const bool usable = food || r.type == "special" || r.id == "scroll" || repairs;
    if (usable && !r.canuse && !r.isdrink) {
      p.push_back({s.FileName(), line, "canuse",
                   r.id + " is used from the bag but has no use button (set canuse)"});
    }
  });
}

// Catches misspelt types with their line. For "makeSped", CheckResearchTypes would say only that
// "makeSpeed" is absent, and nothing at all if another row had it.
void CheckResearchTypeNames(const GameTables& t, Problems& p) {
  static const std::set<std::string> known = {
      "bagSizeBonus", "farmSizeBonus", "alcoSizeBonus",      "trapSizeBonus", "trapChance",
      "trapGet",      "durableUpdate", "magicDurableUpdate", "beaconMax",     "collectDec",
      "lockUpdate",   "securityBox",   "makeSpeed",          "unlock"};
  EachRecord<ScienceTableData>(t, [&](const TableSchema& s, int line, const ScienceTableData& r) {
    if (!known.count(r.type)) {
      p.push_back({s.FileName(), line, "type",
                   "research type '" + r.type + "' is none the rules read (unlock for none)"});
    }
  });
}

void CheckUpgradeGaps(const GameTables& t, Problems& p) {
  // The inner set sorts the levels and drops repeats, so the walk below sees them ascending
  // whatever the order of the rows.
  std::map<std::string, std::set<int>> levels;
  for (const auto& r : t.Rows<BuildingUpdateData>()) levels[r.building].insert(r.level);
  for (const auto& [building, have] : levels) {
    int want = 1;
    for (int level : have) {
      if (level < 1) continue;  // reported with the row
      // With levels 1 and 3, level 1 matches and `want` becomes 2. Level 3 then differs, so the
      // message names level 3 as present and level 2 as absent. The loop stops there, as later
      // levels would only repeat the same gap or follow from it.
      if (level != want) {
        p.push_back({"BuildingUpdate.tsv", 0, "level",
                     building + " has level " + std::to_string(level) + " but no level " +
                         std::to_string(want) + " (upgrades go one level at a time)"});
        break;
      }
      ++want;
    }
  }
}

void CheckCookPairs(const GameTables& t, Problems& p) {
  std::map<std::set<std::string>, int> firstLine;
  EachRecord<CookData>(t, [&](const TableSchema& s, int line, const CookData& r) {
    auto pieces = valuetext::Split(r.require, ',');
    if (pieces.size() != 2) return;  // the loader names it
    // A set ignores order, so "wheat,water" and "water,wheat" are the same pair, and trimming
    // makes spaces around the names irrelevant. Two equal ingredients leave a set of size 1, which
    // the next test reports.
    std::set<std::string> pair{std::string(valuetext::Trim(pieces[0])),
                               std::string(valuetext::Trim(pieces[1]))};
    if (pair.size() != 2) {
      p.push_back({s.FileName(), line, "require", "a recipe needs two different ingredients"});
      return;
    }
    // The map keeps the line of the first recipe for a pair, so a third recipe with that pair also
    // names the first one, not the second.
    auto [it, inserted] = firstLine.emplace(pair, line);
    if (!inserted) {
      p.push_back({s.FileName(), line, "require",
                   "the ingredients " + r.require + " already make the recipe of row " +
                       std::to_string(it->second) + " (that one is always cooked)"});
    }
  });
}

template <class R>
void CheckGrowing(const GameTables& t, Problems& p) {
  // Serves both CropData and AlcoData, which share these two column names. A row that fails both
  // tests gives two problems.
  EachRecord<R>(t, [&](const TableSchema& s, int line, const R& r) {
    if (r.timemax <= 0) p.push_back({s.FileName(), line, "timemax", "timemax must be above 0"});
    if (r.itemamount <= 0) {
      p.push_back({s.FileName(), line, "itemamount", "itemamount must be above 0"});
    }
  });
}

void CheckRowAmounts(const GameTables& t, Problems& p) {
  CheckGrowing<CropData>(t, p);
  CheckGrowing<AlcoData>(t, p);
  EachRecord<TrapData>(t, [&](const TableSchema& s, int line, const TrapData& r) {
    if (r.chance <= 0) p.push_back({s.FileName(), line, "chance", "a trap that never catches"});
  });
  std::unordered_map<std::string, const ItemData*> items;
  for (const auto& i : t.Rows<ItemData>()) items.emplace(i.id, &i);
  EachRecord<PlaceResourceData>(t, [&](const TableSchema& s, int line, const PlaceResourceData& r) {
    if (r.initamount <= 0) {
      p.push_back({s.FileName(), line, "initamount", "initamount must be above 0"});
    }
    // This return ends only the current row. It comes after the initamount test, so a row that
    // requires nothing is still checked for that.
    if (valuetext::IsNone(r.require)) return;
    for (auto piece : valuetext::Split(r.require, ',')) {
      std::string_view key, number;
      int n;
      if (!valuetext::SplitPiece(piece, key, number) || !valuetext::ParseInt(number, n)) continue;
      auto it = items.find(std::string(key));
      // A thing whose durable is above 0 must be asked for exactly once: with such an axe, an
      // amount of 2 is reported, while an item whose durable is 0 passes with any number. Ids
      // without an item row are passed over.
      if (it != items.end() && it->second->durable > 0 && n != 1) {
        p.push_back({s.FileName(), line, "require",
                     "the tool " + std::string(key) + " is asked " + std::to_string(n) +
                         " times: the bag would need " + std::to_string(n) + " of them"});
      }
    }
  });
  EachRecord<DungeonData>(t, [&](const TableSchema& s, int line, const DungeonData& r) {
    if (valuetext::IsNone(r.mst))
      p.push_back({s.FileName(), line, "mst", "a layer needs monsters"});
  });
  EachRecord<SkillData>(t, [&](const TableSchema& s, int line, const SkillData& r) {
    // A buff of 0 is allowed, unlike the amounts above, which must be greater than 0.
    if (r.buff < 0) p.push_back({s.FileName(), line, "buff", "a negative buff"});
  });
  EachRecord<TradeData>(t, [&](const TableSchema& s, int line, const TradeData& r) {
    if (r.max <= 0)
      p.push_back({s.FileName(), line, "max", "an offer of nothing (max must be above 0)"});
  });
}

// A workshop row makes the item of its id.
template <class R>
void CheckRecipeIds(const GameTables& t, const std::set<std::string>& items, Problems& p) {
  EachRecord<R>(t, [&](const TableSchema& s, int line, const R& r) {
    if (!items.count(r.id)) {
      p.push_back({s.FileName(), line, "id", "the recipe " + r.id + " makes no item of Item.tsv"});
    }
  });
}

// The set of item ids is built once and shared by the three checks. They look at the id of the
// recipe itself, not at its materials.
void CheckRecipes(const GameTables& t, Problems& p) {
  std::set<std::string> items;
  for (const auto& i : t.Rows<ItemData>()) items.insert(i.id);
  CheckRecipeIds<MakeTableData>(t, items, p);
  CheckRecipeIds<MagicTableData>(t, items, p);
  CheckRecipeIds<AlchemyTableData>(t, items, p);
}

// What each quest type needs from its row.
void CheckQuestRows(const GameTables& t, Problems& p) {
  EachRecord<MissionData>(t, [&](const TableSchema& s, int line, const MissionData& r) {
    const auto type = static_cast<QuestType>(r.questtype);
    // The groups overlap and are tested separately. GetAndPlace is in both opensPlaces and gives,
    // so its row needs `place` as well as `get` and can yield two problems.
    const bool opensPlaces =
        type == QuestType::Want2Place || type == QuestType::GetAndPlace || type == QuestType::Place;
    // This is a range over the numbers of QuestType, so it depends on their order: a type numbered
    // between Want2Cook and Want2Learn counts as one that asks for things.
    const bool handIn = r.questtype >= static_cast<int>(QuestType::Want2Cook) &&
                        r.questtype <= static_cast<int>(QuestType::Want2Learn);
    const bool gives = type == QuestType::Want2Get || type == QuestType::Want2GetAndMst ||
                       type == QuestType::GetAndPlace || type == QuestType::Get;
    if (opensPlaces && valuetext::IsNone(r.place)) {
      p.push_back({s.FileName(), line, "place", r.id + " opens places but names none"});
    }
    if (handIn && valuetext::IsNone(r.want)) {
      p.push_back({s.FileName(), line, "want", r.id + " asks for things but wants nothing"});
    }
    if (gives && valuetext::IsNone(r.get)) {
      p.push_back({s.FileName(), line, "get", r.id + " rewards but gives nothing"});
    }
  });
}

}  // namespace

// Collects the texts the tables show, each under its language key, and holds every translation
// against them in both directions: texts without a translation, and translations without a text.
// `texts` maps a language name to the content of its file, so nothing is read from disk here.
void AssetValidator::CheckTableTexts(const GameTables& tables,
                                     const std::map<std::string, std::string>& texts,
                                     ValidationReport& report) {
  struct Expected {
    std::string english, file;
    int line = 0;
  };
  std::map<std::string, Expected> expected;
  ForEachShownText(tables, [&](const TableSchema& schema, size_t index, const std::string& column,
                               const std::string& id, const std::string& english) {
    // An empty text or "0" counts as no text, so no translation is asked for.
    if (english.empty() || english == "0") return;
    expected[TableTextKey(schema.name, id, column)] = {english, schema.FileName(),
                                                       tables.LineOf(schema.name, index)};
  });
  size_t checked = 0;
  for (const auto& language : LanguageFiles()) {
    if (language == "English") continue;  // the tables' own language
    const std::string fileName = "lang/tables." + language + ".txt";
    auto text = texts.find(language);
    // One problem stands for the whole file. The continue is needed because there is no content to
    // parse.
    if (text == texts.end()) {
      report.problems.push_back(
          {fileName, 0, "", "the translation of the tables' texts is missing"});
      continue;
    }
    ParsedLanguageFile parsed = ParseLanguageFile(text->second);
    for (const auto& prob : parsed.problems)
      report.problems.push_back({fileName, prob.line, "", prob.message});
    const bool chinese = language == "Chinese" || language == "ChineseT";
    for (const auto& [key, want] : expected) {
      auto it = parsed.entries.find(key);
      if (it == parsed.entries.end() || it->second.empty()) {
        report.problems.push_back({fileName, 0, key,
                                   key + " has no " + language + " text (" + want.file + ":" +
                                       std::to_string(want.line) + ": \"" + want.english + "\")"});
        continue;
      }
      // Counts over all languages together: 100 shown texts, fully translated into the three
      // languages besides English, make the closing note say 300 of 100.
      ++checked;
      const std::string& got = it->second;
      // No value means a stray brace. If the English text has one, the translation is still tested
      // for its own, but the comparison is left out for want of a list to compare with. The lists
      // are compared as they are, whereas CheckLanguages first sorts them and drops repeats.
      auto wantPh = LanguagePlaceholders(want.english);
      auto gotPh = LanguagePlaceholders(got);
      if (!gotPh) {
        report.problems.push_back(
            {fileName, 0, key, key + ": a stray brace (write a literal brace twice)"});
      } else if (wantPh && *wantPh != *gotPh) {
        report.problems.push_back({fileName, 0, key,
                                   key + ": placeholders " + PlaceholderText(*gotPh) +
                                       " differ from the English " + PlaceholderText(*wantPh)});
      }
      // Whole tags are compared in order, attributes included, so a translation with another
      // colour value differs from the English text.
      if (RichTags(got) != RichTags(want.english)) {
        report.problems.push_back(
            {fileName, 0, key, key + ": its rich-text tags differ from the English text"});
      }
      // Only the two Chinese files get this test, since Spanish is itself written in Latin
      // letters.
      if (chinese) {
        if (auto word = LatinWord(got)) {
          report.problems.push_back(
              {fileName, 0, key, key + ": English left in the text (\"" + *word + "\")"});
        }
      }
    }
    // The opposite direction: finds entries whose row, id or column the tables do not have, or
    // whose English text is empty.
    for (const auto& key : parsed.keys) {
      if (!expected.count(key)) {
        report.problems.push_back({fileName, 0, key, key + " names no text of the tables"});
      }
    }
  }
  report.notes.push_back("checked " + std::to_string(checked) + " translated table texts of " +
                         std::to_string(expected.size()) + " shown texts");
}

// Each name here requires both lang/<name>.txt and, except for English, lang/tables.<name>.txt.
// The order matters too: CheckLanguages measures key order against the first of these files it
// could read.
const std::vector<std::string>& AssetValidator::LanguageFiles() {
  static const std::vector<std::string> files = {"Chinese", "ChineseT", "English", "Spanish"};
  return files;
}

// Each check reads only the tables and appends to `problems`, so the order here sets the order of
// the messages and nothing else. CheckUpgradeGaps skips levels below 1 because CheckUpgradeRows
// reports them, so the two belong together.
void AssetValidator::CheckContent(const GameTables& tables, std::vector<TableProblem>& problems) {
  CheckRequiredIds(tables, problems);
  CheckForeverQuests(tables, problems);
  CheckUpgradeRows(tables, problems);
  CheckResearchTypes(tables, problems);
  CheckTrades(tables, problems);
  CheckDungeonBands(tables, problems);
  CheckWorthCycles(tables, problems);
  CheckPlainIds(tables, problems);
  CheckListAmounts(tables, problems);
  CheckItemUses(tables, problems);
  CheckResearchTypeNames(tables, problems);
  CheckUpgradeGaps(tables, problems);
  CheckCookPairs(tables, problems);
  CheckRowAmounts(tables, problems);
  CheckQuestRows(tables, problems);
  CheckRecipes(tables, problems);
}

// Gathers the keys every language must have, parses the files, and then compares them for missing
// or empty texts, key order and placeholders. `tables` may be null; the keys built from item types
// and bed levels are then not required.
void AssetValidator::CheckLanguages(const std::filesystem::path& langDir, const GameTables* tables,
                                    const std::vector<std::string>& extraKeys,
                                    ValidationReport& report,
                                    const std::vector<CodeKey>& codeKeys) {
  std::error_code ec;
  if (!std::filesystem::is_directory(langDir, ec)) {
    report.notes.push_back("no language folder at " + langDir.string() + "; key checks skipped");
    return;
  }
  // Keys every language must have: the interface keys, plus the keys built from table data.
  std::vector<std::string> required = InterfaceKeys();
  required.insert(required.end(), extraKeys.begin(), extraKeys.end());
  for (const auto& s : PlayerStateKeys()) {
    required.push_back(s + "_name");
    required.push_back(s + "_desc");
  }
  if (tables) {
    std::set<std::string> types;
    for (const auto& i : tables->Rows<ItemData>()) types.insert(i.type);
    required.insert(required.end(), types.begin(), types.end());
    // Upgrade rows begin at level 1, so the key for the bed at level 0 has no row to come from and
    // is added by hand.
    required.push_back("bed_0");
    for (const auto& u : tables->Rows<BuildingUpdateData>()) {
      if (u.building == "sleepPlace") required.push_back("bed_" + std::to_string(u.level));
    }
  }
  // The sort serves twice: unique removes only equal neighbours, and the binary_search calls below
  // need sorted input.
  std::sort(required.begin(), required.end());
  required.erase(std::unique(required.begin(), required.end()), required.end());

  struct File {
    std::string name;
    ParsedLanguageFile parsed;
  };
  std::vector<File> files;
  for (const auto& name : LanguageFiles()) {
    std::string fileName = "lang/" + name + ".txt";
    auto text = platform::ReadFileText(langDir / (name + ".txt"));
    if (!text) {
      report.problems.push_back({fileName, 0, "", "the language file is missing"});
      // A missing file stays out of `files`, so the comparisons run among those that were read.
      continue;
    }
    File f{fileName, ParseLanguageFile(*text)};
    for (const auto& prob : f.parsed.problems) {
      report.problems.push_back({fileName, prob.line, "", prob.message});
    }
    files.push_back(std::move(f));
  }
  if (files.empty()) return;

  std::set<std::string> all;
  for (const auto& f : files) {
    for (const auto& [k, v] : f.parsed.entries) all.insert(k);
  }
  // Where the code asks for a key (the first place is enough to find it).
  std::map<std::string, const CodeKey*> askedAt;
  // The map points into codeKeys, which does not change during the call. emplace keeps the first
  // place of a key that is asked for in several.
  for (const auto& k : codeKeys) askedAt.emplace(k.key, &k);
  for (const auto& f : files) {
    for (const auto& [key, at] : askedAt) {
      // The three loops share out the keys so that each file gets at most one missing or empty
      // message per key: required keys are left to the second loop, and the third takes those in
      // neither group.
      if (std::binary_search(required.begin(), required.end(), key)) continue;
      std::string where = at->file + ":" + std::to_string(at->line);
      auto it = f.parsed.entries.find(key);
      if (it == f.parsed.entries.end()) {
        report.problems.push_back(
            {f.name, 0, key, "key '" + key + "' is missing (looked up at " + where + ")"});
      } else if (it->second.empty()) {
        report.problems.push_back(
            {f.name, 0, key, "key '" + key + "' has no text (looked up at " + where + ")"});
      }
    }
    for (const auto& key : required) {
      auto it = f.parsed.entries.find(key);
      if (it == f.parsed.entries.end()) {
        report.problems.push_back({f.name, 0, key, "interface key '" + key + "' is missing"});
      } else if (it->second.empty()) {
        report.problems.push_back({f.name, 0, key, "interface key '" + key + "' has no text"});
      }
    }
    for (const auto& key : all) {
      if (std::binary_search(required.begin(), required.end(), key) || askedAt.count(key)) continue;
      auto it = f.parsed.entries.find(key);
      if (it == f.parsed.entries.end()) {
        report.problems.push_back(
            {f.name, 0, key, "key '" + key + "' is missing (other language files have it)"});
      } else if (it->second.empty()) {
        report.problems.push_back({f.name, 0, key, "key '" + key + "' has no text"});
      }
    }
  }
  // The files list their keys in the same order, so that they can be read side by side.
  for (size_t i = 1; i < files.size(); ++i) {
    const auto& first = files[0].parsed;
    const auto& mine = files[i].parsed;
    std::vector<std::string> a, b;
    // Only keys that both files have are kept, so a key missing from one does not count as a wrong
    // order as well. If the first file has one, two, three and this one has one, three, two, the
    // message says that "three" comes where the first has "two". Later differences are not listed,
    // since a single moved key can shift many.
    for (const auto& k : first.keys) {
      if (mine.entries.count(k)) a.push_back(k);
    }
    for (const auto& k : mine.keys) {
      if (first.entries.count(k)) b.push_back(k);
    }
    auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at.first != a.end()) {
      report.problems.push_back({files[i].name, 0, *at.second,
                                 "keys are not in the order of " + files[0].name + ": '" +
                                     *at.second + "' comes where it has '" + *at.first + "'"});
    }
  }
  // Placeholders: every language uses the same ones for a key (the first file that has it is
  // the reference).
  for (const auto& key : all) {
    // The reference is the first file whose text for this key has well-formed braces, so it can be
    // a different file from key to key.
    const File* reference = nullptr;
    std::vector<int> expected;
    for (const auto& f : files) {
      auto it = f.parsed.entries.find(key);
      if (it == f.parsed.entries.end()) continue;
      auto ph = LanguagePlaceholders(it->second);
      if (!ph) {
        report.problems.push_back(
            {f.name, 0, key,
             "stray brace in the text of '" + key + "' (write a literal brace twice)"});
        continue;
      }
      // Sorting and dropping repeats lets languages differ in word order and repetition: "{1} of
      // {0}" and "{0}: {1}, {0}" both give 0 and 1.
      std::vector<int> set = *ph;
      std::sort(set.begin(), set.end());
      set.erase(std::unique(set.begin(), set.end()), set.end());
      if (!reference) {
        reference = &f;
        expected = set;
      } else if (set != expected) {
        report.problems.push_back({f.name, 0, key,
                                   "placeholders " + PlaceholderText(set) + " differ from " +
                                       reference->name + " (" + PlaceholderText(expected) + ")"});
      }
    }
  }
  report.notes.push_back(
      "checked " + std::to_string(files.size()) + " language files, " +
      std::to_string(required.size()) + " required keys" +
      (codeKeys.empty() ? std::string()
                        : ", " + std::to_string(askedAt.size()) + " keys looked up by the code"));
}

// Runs all the checks and returns their findings together. The loader's problems go in first, and
// the later checks still run on the tables when there are some. An empty `sources` skips the
// search through the code, while a path that is not a folder is reported as a problem.
ValidationReport AssetValidator::Run(const std::filesystem::path& assets,
                                     const std::vector<std::string>& extraKeys,
                                     const std::filesystem::path& sources) {
  ValidationReport report;
  auto loaded = TableLoader::FromFolder(assets / "tables");
  report.problems = std::move(loaded.result.problems);
  size_t rows = 0;
  std::apply([&](const auto&... v) { ((rows += v.size()), ...); }, loaded.tables->rows);
  report.notes.push_back("read " + std::to_string(rows) + " rows of " +
                         std::to_string(AllTableSchemas().size()) + " tables");
  CheckContent(*loaded.tables, report.problems);
  std::vector<CodeKey> codeKeys, codeSounds;
  if (!sources.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(sources, ec)) {
      codeKeys = FindCodeKeys(sources);
      codeSounds = FindCodeSounds(sources);
      // A sound can be played in several places, so the set counts distinct names for the note.
      std::set<std::string> names;
      for (const auto& played : codeSounds) names.insert(played.key);
      report.notes.push_back("the code plays " + std::to_string(names.size()) +
                             " effects by name; each needs its clip");
    } else {
      report.problems.push_back({sources.string(), 0, "", "the source folder does not exist"});
    }
  }
  // Without a source folder codeSounds is empty, and the check covers only the fixed names and the
  // items' sounds.
  CheckSounds(assets / "sound", *loaded.tables, codeSounds, report);
  CheckLanguages(assets / "lang", loaded.tables.get(), extraKeys, report, codeKeys);
  std::map<std::string, std::string> tableTexts;
  for (const auto& language : LanguageFiles()) {
    // A file that cannot be read gets no entry, which is how CheckTableTexts learns that a
    // translation is missing.
    if (auto text = platform::ReadFileText(assets / "lang" / ("tables." + language + ".txt"))) {
      tableTexts[language] = std::move(*text);
    }
  }
  CheckTableTexts(*loaded.tables, tableTexts, report);
  return report;
}
