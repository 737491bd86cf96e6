// seasons_balance: fights simulated battles against every monster band of every dungeon type,
// with the kit a player can have by the time it reaches the band, and writes the "Dungeon bands"
// section of docs/balance.md (win rate and hit points lost per band). Fixed seeds: the same
// tables give the same report.
//
//   python3 tools/reachability.py --kits build/dungeon_kits.tsv
//   seasons_balance --kits build/dungeon_kits.tsv     # 400 battles a band, writes docs/balance.md
//   seasons_balance --battles 2000 --out -            # prints the section instead
//
// The kit of a band comes from the tables: tools/reachability.py plays the dungeons band by band,
// the least dangerous next band first, and lists for each band the weapons and equipment that
// can be made or bought from everything reached before it (the earlier bands' drops included),
// and a level of every weapon skill whose book is reached. `make balance` runs both.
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

constexpr const char* kTypeNames[6] = {"Sky", "Fire", "Water", "Deep", "Soul", "Dark"};

struct Kit {
  std::string note;  // "past the altar": a band the next generation may fight first
  std::vector<std::string> weapons;
  std::vector<std::string> equipment;
  std::map<std::string, int> skills;
};

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    if (!piece.empty()) out.push_back(piece);
  }
  return out;
}

// Reads the kits file of tools/reachability.py: "type band weapons equipment skills note", tab
// separated, "#" lines skipped. Unknown items are kept out of the kit (and named on stderr).
bool ReadKits(const std::string& path, std::map<std::pair<int, int>, Kit>* kits,
              std::vector<std::pair<int, int>>* order, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path + " (write it with: python3 tools/reachability.py --kits " +
             path + ")";
    return false;
  }
  std::string line;
  int number = 0;
  auto& db = DBManager::Instance();
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cols;
    std::stringstream row(line);
    std::string col;
    while (std::getline(row, col, '\t')) cols.push_back(col);
    cols.resize(6);
    Kit kit;
    int type = 0;
    int band = 0;
    try {
      type = std::stoi(cols[0]);
      band = std::stoi(cols[1]);
    } catch (const std::exception&) {
      *error = path + ":" + std::to_string(number) + ": no dungeon type and band";
      return false;
    }
    for (const auto& id : SplitList(cols[2])) {
      if (db.GetItemData(id))
        kit.weapons.push_back(id);
      else
        std::cerr << "seasons_balance: " << path << ": unknown weapon " << id << "\n";
    }
    for (const auto& id : SplitList(cols[3])) {
      if (db.GetItemData(id))
        kit.equipment.push_back(id);
      else
        std::cerr << "seasons_balance: " << path << ": unknown equipment " << id << "\n";
    }
    for (const auto& pair : SplitList(cols[4])) {
      const size_t colon = pair.find(':');
      if (colon == std::string::npos) continue;
      try {
        kit.skills[pair.substr(0, colon)] = std::stoi(pair.substr(colon + 1));
      } catch (const std::exception&) {
      }
    }
    kit.note = cols[5];
    (*kits)[{type, band}] = kit;
    order->emplace_back(type, band);
  }
  return true;
}

// How much a piece helps in battle, whatever the weapon: less damage taken counts most.
double WearScore(const ItemData& row) {
  const double dmgmul = row.dmgmul > 0 ? row.dmgmul : 1.0;
  return (1.0 - dmgmul) * 4.0 + row.agileinc * 0.05 + row.pstodef * 2.0 +
         (row.meleemul + row.shootmul + row.magicmul) * 0.5 + row.reitodef * 0.05;
}

// The best piece of the kit for each slot, worn.
std::vector<std::string> Wear(const Kit& kit) {
  std::map<std::string, std::pair<double, std::string>> best;
  for (const auto& id : kit.equipment) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row || row->equiptype == "0") continue;
    const double score = WearScore(*row);
    auto it = best.find(row->equiptype);
    if (score > 0 && (it == best.end() || score > it->second.first))
      best[row->equiptype] = {score, id};
  }
  auto& gm = GameManager::Instance();
  gm.playerData.equipDic.clear();
  std::vector<std::string> worn;
  for (const auto& [slot, piece] : best) {
    gm.playerData.equipDic[slot] = BrelkValue<std::string, int>(piece.second, 1);
    worn.push_back(piece.second);
  }
  gm.playerData.GetEquipList();
  return worn;
}

// The strongest weapon of each kind in the kit, for the table.
std::string BestWeapons(const Kit& kit) {
  std::map<std::string, std::pair<int, std::string>> best;
  for (const auto& id : kit.weapons) {
    const ItemData* row = DBManager::Instance().GetItemData(id);
    if (!row) continue;
    auto it = best.find(row->weapontype);
    if (it == best.end() || row->damage > it->second.first)
      best[row->weapontype] = {row->damage, id};
  }
  std::string out;
  for (const char* kind : {"melee", "shoot", "magic"}) {
    auto it = best.find(kind);
    if (it != best.end()) out += (out.empty() ? "" : ", ") + it->second.second;
  }
  return out.empty() ? "-" : out;
}

const char* Verdict(const SimResult& r) {
  if (r.WinRate() < 0.5) return "unwinnable";
  if (r.WinRate() >= 0.999 && r.hpLost < 3) return "trivial";
  return "";
}

std::string Note(const SimResult& r, const Kit& kit) {
  std::string note = Verdict(r);
  if (!kit.note.empty()) note += (note.empty() ? "" : ", ") + kit.note;
  return note;
}

std::string Section(int battles, uint64_t seed, const std::map<std::pair<int, int>, Kit>& kits,
                    const std::vector<std::pair<int, int>>& order) {
  std::ostringstream out;
  out << "## Dungeon bands\n\n"
      << "Simulated with `make balance` (`python3 tools/reachability.py --kits "
         "build/dungeon_kits.tsv`, then\n"
      << "`seasons_balance --battles " << battles << " --seed " << seed
      << " --kits build/dungeon_kits.tsv`) on the shipped tables: for each band of\n"
      << "each dungeon type, " << battles
      << " battles on random floors of the band (band 0: the last floor) with the dungeon's\n"
      << "prefixes and strong monsters, full states at the start of each battle, no potions, no "
         "running.\n"
      << "The kit of a band is what the tables let a player make or buy from everything reached "
         "before\n"
      << "the band, the dungeons played band by band, the least dangerous next band of any open "
         "dungeon\n"
      << "first (the order of the rows; a dungeon's keeper after its last band): every weapon "
         "(ammunition\n"
      << "enough, a handful of throwing knives and bombs), the best piece of equipment for each "
         "slot, and\n"
      << "one level of each battle skill whose book comes surely by then (a quest's reward, a "
         "market, a\n"
      << "monster's sure loot or a drop of one chance in two). \"Kit\" names the strongest\n"
      << "melee, shooting and magic weapons. Each turn the weapon with the most expected damage "
         "that can\n"
      << "be paid for. \"HP lost\" is the average over the battles won. A band is flagged "
         "unwinnable below\n"
      << "a 50 % win rate and trivial when every battle is won for under 3 hit points; \"past "
         "the altar\"\n"
      << "marks the bands that come after the generation altar can be used (the seal's heart "
         "and the\n"
      << "altar's price are found before them).\n\n"
      << "| Dungeon | Band | Floors | Kit | Worn | Skills | Win rate | HP lost | Turns | Note |\n"
      << "|---|---|---|---|---|---|---|---|---|---|\n";
  for (const auto& [type, b] : order) {
    if (type < 0 || type >= 6) continue;
    const int layer = GlobalFunction::Instance().GetDungeonLayer(type);
    const Kit& kit = kits.at({type, b});
    SimKit sim;
    sim.weapons = kit.weapons;
    sim.skills = kit.skills;
    const std::vector<std::string> worn = Wear(kit);
    std::string wornText, skills;
    for (const auto& id : worn) wornText += (wornText.empty() ? "" : ", ") + id;
    for (const auto& [id, level] : kit.skills)
      skills += (skills.empty() ? "" : ", ") + id + " " + std::to_string(level);
    platform::AppContext::Current().SetRandom(std::make_unique<platform::SeededRandom>(
        seed * 1000 + static_cast<uint64_t>(type * 100 + b)));
    SimResult r = BattleSimulator::FightBand(type, b, sim, battles);
    char line[1024];
    const std::string floors = b == 0 ? std::to_string(layer)
                                      : std::to_string((b - 1) * 10 + 1) + "-" +
                                            std::to_string(std::min(layer - 1, b * 10));
    std::snprintf(line, sizeof line,
                  "| %s | %d | %s | %s | %s | %s | %.1f %% | %.1f | %.1f | %s |\n",
                  kTypeNames[type], b, floors.c_str(), BestWeapons(kit).c_str(),
                  wornText.empty() ? "-" : wornText.c_str(), skills.empty() ? "-" : skills.c_str(),
                  r.WinRate() * 100, r.hpLost, r.turns, Note(r, kit).c_str());
    out << line;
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
  std::string kitsPath = "build/dungeon_kits.tsv";
  app.add_option("--battles,-n", battles, "Battles per band");
  app.add_option("--kits", kitsPath,
                 "The kit before each band (python3 tools/reachability.py --kits FILE)");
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

  std::map<std::pair<int, int>, Kit> kits;
  std::vector<std::pair<int, int>> order;
  std::string error;
  if (!ReadKits(kitsPath, &kits, &order, &error)) {
    std::cerr << "seasons_balance: " << error << "\n";
    return 2;
  }
  const std::string section = Section(battles, seed, kits, order);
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
