// The shared helpers that read the running game: the requirement check every screen uses to
// decide whether the player can pay a cost, travel time with equipment, and the dungeon name
// with the deepest layer reached.
#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"

// Only parses the text into key and count pairs; the list overload holds the rules, so both forms
// give the same answer.
std::string GlobalFunction::GetRequireItemDesc(const std::string& requireStr, bool bagOnly,
                                               bool needTotalCount, bool& conform,
                                               std::string& notConformTip, bool newLine) {
  return GetRequireItemDesc(SplitStringBrelkValue(requireStr), bagOnly, needTotalCount, conform,
                            notConformTip, newLine);
}

std::string GlobalFunction::GetRequireItemDesc(const BrelkCountList& kvList, bool bagOnly,
                                               bool needTotalCount, bool& conform,
                                               std::string& notConformTip, bool newLine) {
  // Starts out as met, and each unmet entry can only turn it false. An empty list, or one holding
  // only unknown keys, therefore conforms with an empty text.
  conform = true;
  notConformTip.clear();
  auto& gm = GameManager::Instance();
  const auto& items = DBManager::Instance().ItemDataDic();
  auto& loc = Localization::Instance();
  std::string out;
  bool wroteEntry = false;
  for (const auto& [key, n] : kvList) {
    std::string name;
    int held = 0;
    bool met = false;
    // Item records are looked up first, so a key that is both an item and a player state counts as
    // an item. The bag limit has no effect on states.
    if (auto it = items.find(key); it != items.end() && it->second) {
      name = it->second->name;
      held = gm.GetItemCount(key, bagOnly);
      met = gm.CheckItem(key, n, bagOnly);
    } else {
      name = GetPlayerStateName(key);
      if (name.empty()) continue;  // neither an item nor a player state
      held = gm.GetPlayerStateAmount(key);
      met = held >= n;
    }
    // A flag rather than the loop position decides on the separator, because skipped keys write
    // nothing and must not leave a leading one.
    if (wroteEntry) out += newLine ? std::string("\n") : UConst::ListSeparator;
    wroteEntry = true;
    out += name;
    out += Localization::FormatText(met ? UConst::Conform_Str : UConst::NotConform_Str,
                                    {std::to_string(n)});
    if (!met) {
      conform = false;
      // Each unmet entry overwrites the tip, so with two short entries it names the later one.
      notConformTip = loc.Format("tip_not_conform_2", name);
    }
    if (needTotalCount) {
      out += '/';
      out += std::to_string(held);
    }
  }
  return out;
}

float GlobalFunction::GetTimeNeedOnWay(float baseTime) {
  float time = baseTime;
  for (const ItemData* item : GameManager::Instance().playerData.GetEquipList()) {
    // Multipliers stack: 10 hours with factors 0.8 and 0.5 become 4. A factor of zero or less
    // means no effect and would otherwise wipe out the travel time.
    if (item->movefaster > 0) time *= item->movefaster;
  }
  return time;
}

std::string GlobalFunction::GetDungeonName(int dType, bool haveStair) {
  return GetDungeonName(dType, haveStair, GameManager::Instance().GetDungeonDeepset(dType));
}
