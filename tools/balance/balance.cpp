// seasons_balance: fights simulated battles against every monster band of every dungeon type,
// with the kit a player has by that stage of the game, and writes the "Dungeon bands" section of
// docs/balance.md (win rate and hit points lost per band). Fixed seeds: the same tables give the
// same report.
//
//   seasons_balance                          # 400 battles a band, writes docs/balance.md
//   seasons_balance --battles 2000 --out -   # prints the section instead
//
// The kit by stage follows the content: a band's monsters are of tier base + band (band 0, the
// keeper, of tier base + bands + 2), with the bases of tools/content/dungeon.py; the weapons of a
// stage are those whose materials the dungeons of lower tiers yield (iron and bows first, fire
// cores and crystals for the first staffs, mithril, dragon bone, dark gold later), and the
// weapon skills grow a level a stage; defence from the third stage, physique (more health) from
// the fourth.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "combat/battle_simulator.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "platform/app_context.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

constexpr int kBaseTier[6] = {2, 4, 5, 8, 10, 12};
constexpr const char* kTypeNames[6] = {"Sky", "Fire", "Water", "Deep", "Soul", "Dark"};

struct Stage {
  int fromTier;
  const char* name;
  std::vector<std::string> weapons;  // added to the earlier stages' weapons
  std::map<std::string, int> skills;
};

const std::vector<Stage>& Stages() {
  static const std::vector<Stage> stages = {
      {0, "early", {"woodClub", "stoneSpear", "boneClub", "sling", "bow", "flyKnife"}, {}},
      {5,
       "iron",
       {"ironSword", "ironSpear", "crossbow", "fireStaff", "frostWand"},
       {{"melee", 1}, {"shoot", 1}, {"magic", 1}}},
      {8,
       "gunpowder",
       {"musket", "stormStaff", "mithrilSword", "knifeStaff"},
       {{"melee", 2}, {"shoot", 2}, {"magic", 2}, {"def", 1}}},
      {12,
       "dragon",
       {"dragonBow", "deadStaff"},
       {{"melee", 3}, {"shoot", 3}, {"magic", 3}, {"def", 2}, {"fighter", 1}, {"physique", 1}}},
      {16,
       "dark",
       {"evilSpear", "darkBlade", "soulStaff", "sunLance"},
       {{"melee", 4}, {"shoot", 4}, {"magic", 4}, {"def", 3}, {"fighter", 1}, {"physique", 2}}},
      // The last Dark floors: no new weapons, the skills of a long game.
      {20,
       "endgame",
       {},
       {{"melee", 5}, {"shoot", 5}, {"magic", 5}, {"def", 4}, {"fighter", 2}, {"physique", 3}}},
  };
  return stages;
}

// The kit at a tier, and the name of its stage.
SimKit KitAt(int tier, std::string* stageName) {
  SimKit kit;
  for (const Stage& s : Stages()) {
    if (tier < s.fromTier) break;
    for (const auto& w : s.weapons) {
      if (DBManager::Instance().GetItemData(w)) kit.weapons.push_back(w);
    }
    kit.skills = s.skills;
    if (stageName) *stageName = s.name;
  }
  return kit;
}

int BandCount(int type) {
  int bands = 0;
  for (const auto& row : DBManager::Instance().GetDungeonDataList()) {
    if (row.dungeonType == type) bands = std::max(bands, row.level);
  }
  return bands;
}

const char* Verdict(const SimResult& r) {
  if (r.WinRate() < 0.5) return "unwinnable";
  if (r.WinRate() >= 0.999 && r.hpLost < 3) return "trivial";
  return "";
}

std::string Section(int battles, uint64_t seed) {
  std::ostringstream out;
  out << "## Dungeon bands\n\n"
      << "Simulated with `seasons_balance --battles " << battles << " --seed " << seed
      << "` on the shipped\n"
      << "tables: for each band of each dungeon type, " << battles
      << " battles on random floors of the band\n"
      << "(band 0: the last floor) with the dungeon's prefixes and strong monsters, full states at "
         "the\n"
      << "start of each battle, the stage's kit in the bag (every weapon, ammunition enough) and "
         "its\n"
      << "weapon skills; each turn the weapon with the most expected damage that can be paid for, "
         "no\n"
      << "running. \"HP lost\" is the average over the battles won. A band is flagged unwinnable "
         "below\n"
      << "a 50 % win rate and trivial when every battle is won for under 3 hit points.\n\n"
      << "The kit of a stage (a band's tier picks the stage; each stage keeps the weapons of the\n"
      << "earlier ones; no armour):\n\n"
      << "| Stage | From tier | Weapons added | Skills |\n|---|---|---|---|\n";
  for (const Stage& st : Stages()) {
    std::string weapons, skills;
    for (const auto& w : st.weapons) weapons += (weapons.empty() ? "" : ", ") + w;
    for (const auto& [id, level] : st.skills)
      skills += (skills.empty() ? "" : ", ") + id + " " + std::to_string(level);
    out << "| " << st.name << " | " << st.fromTier << " | " << (weapons.empty() ? "-" : weapons)
        << " | " << (skills.empty() ? "-" : skills) << " |\n";
  }
  out << "\n"
      << "| Dungeon | Band | Floors | Tier | Kit | Win rate | HP lost | Turns | Note |\n"
      << "|---|---|---|---|---|---|---|---|---|\n";
  for (int type = 0; type < 6; ++type) {
    const int bands = BandCount(type);
    const int layer = GlobalFunction::Instance().GetDungeonLayer(type);
    for (int band = 1; band <= bands + 1; ++band) {
      const int b = band <= bands ? band : 0;  // the keeper last
      const int tier = b == 0 ? kBaseTier[type] + bands + 2 : kBaseTier[type] + b;
      std::string stage;
      SimKit kit = KitAt(tier, &stage);
      platform::AppContext::Current().SetRandom(std::make_unique<platform::SeededRandom>(
          seed * 1000 + static_cast<uint64_t>(type * 100 + b)));
      SimResult r = BattleSimulator::FightBand(type, b, kit, battles);
      char line[256];
      const std::string floors = b == 0 ? std::to_string(layer)
                                        : std::to_string((b - 1) * 10 + 1) + "-" +
                                              std::to_string(std::min(layer - 1, b * 10));
      std::snprintf(line, sizeof line, "| %s | %d | %s | %d | %s | %.1f %% | %.1f | %.1f | %s |\n",
                    kTypeNames[type], b, floors.c_str(), tier, stage.c_str(), r.WinRate() * 100,
                    r.hpLost, r.turns, Verdict(r));
      out << line;
    }
  }
  out << "\n";
  return out.str();
}

// Replaces the "## Dungeon bands" section of `text` (up to the next "## " heading), or appends it.
std::string ReplaceSection(const std::string& text, const std::string& section) {
  const std::string heading = "## Dungeon bands";
  size_t at = text.find(heading);
  if (at == std::string::npos) {
    std::string base = text.empty() ? "# Balance\n\nFigures from the simulation tools; regenerate "
                                      "them after a table change.\n\n"
                                    : text;
    if (!base.empty() && base.back() != '\n') base += "\n";
    return base + section;
  }
  size_t end = text.find("\n## ", at + heading.size());
  return text.substr(0, at) + section + (end == std::string::npos ? "" : text.substr(end + 1));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Simulates dungeon battles and writes the balance report.", "seasons_balance"};
  int battles = 400;
  uint64_t seed = 19;
  std::string outPath = "docs/balance.md";
  app.add_option("--battles,-n", battles, "Battles per band");
  app.add_option("--seed", seed, "Seed of the draws");
  app.add_option("--out", outPath, "File to write the section into (\"-\" prints it)");
  CLI11_PARSE(app, argc, argv);
  platform::log::Init(false);

  platform::AppContext context;
  LoadResult loaded = DBManager::Instance().InitDateBase();
  if (!loaded.ok()) {
    std::cerr << "seasons_balance: the tables do not load:\n" << loaded.Summary() << "\n";
    return 2;
  }
  auto& gm = GameManager::Instance();
  gm.BringUpGame([](PlayerData& d) {
    d.playerStateAmountDic = {{"temp", 0.f}, {"full", 100.f}, {"moist", 100.f},
                              {"hp", 100.f}, {"ps", 100.f},   {"san", 100.f}};
    d.dungeonDeepsetList.assign(6, 1);
  });
  gm.bagSize = 60;

  const std::string section = Section(battles, seed);
  if (outPath == "-") {
    std::cout << section;
    return 0;
  }
  std::string text;
  if (std::ifstream in(outPath); in) {
    std::stringstream buf;
    buf << in.rdbuf();
    text = buf.str();
  }
  std::ofstream out(outPath, std::ios::trunc);
  if (!out) {
    std::cerr << "seasons_balance: cannot write " << outPath << "\n";
    return 1;
  }
  out << ReplaceSection(text, section);
  std::cout << "seasons_balance: wrote the dungeon bands to " << outPath << "\n";
  return 0;
}
