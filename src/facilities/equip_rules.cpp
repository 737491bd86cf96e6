/*
 * Turns the effect fields of an item into localized lines for the player. Worn resolves a slot to
 * its item, and EffectLines walks that item's fields in a fixed order, which is also the order of
 * the lines. Fields at zero give no line, and those tested with > 0 give none for negative values
 * either. Num, Percent and Signed shape the numbers, and player data is only read.
 */
#include "facilities/equip_rules.h"

#include <cmath>
#include <cstdio>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/u_const.h"

namespace {

// A number as a player reads it: at most two decimals, no trailing zeros.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  // The two decimals are always printed, so stripping zeros stops at the point at the latest and
  // keeps those of the whole part: "100.00" becomes "100." and then "100", "1.50" becomes "1.5".
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and would otherwise end up as "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string Percent(double fraction) {
  return Num(fraction * 100.0);
}

// std::to_string writes the minus itself, so 3 gives "+3", -3 gives "-3" and 0 stays "0".
std::string Signed(int v) {
  return (v > 0 ? "+" : "") + std::to_string(v);
}

}  // namespace

const std::vector<std::string>& EquipRules::Slots() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> slots = {UConst::EquipType_Body, UConst::EquipType_Neck,
                                                 UConst::EquipType_Head, UConst::EquipType_Foot,
                                                 UConst::EquipType_Hand};
  return slots;
}

std::string EquipRules::SlotTitleKey(const std::string& slot) {
  return "equip_" + slot;
}

const ItemData* EquipRules::Worn(const std::string& slot) {
  const auto& worn = GameManager::Instance().playerData.equipDic;
  auto it = worn.find(slot);
  // An entry with an empty key or no count also means a bare slot. Callers must check for nullptr.
  if (it == worn.end() || it->second.bKey.empty() || it->second.bValue <= 0) return nullptr;
  return DBManager::Instance().GetItemData(it->second.bKey);
}

std::vector<std::string> EquipRules::EffectLines(const ItemData& e, int generation) {
  auto& loc = Localization::Instance();
  std::vector<std::string> out;
  auto line = [&](const char* key, std::vector<std::string> args) {
    out.push_back(loc.GetFormatString(key, args));
  };
  if (e.meleemul != 0) line("equip_effect_melee", {Percent(e.meleemul)});
  if (e.shootmul != 0) line("equip_effect_shoot", {Percent(e.shootmul)});
  if (e.magicmul != 0) line("equip_effect_magic", {Percent(e.magicmul)});
  if (e.hpto_magic > 0) line("equip_effect_hpto_magic", {Percent(e.hpto_magic)});
  if (e.reitoatk > 0) {
    // The bonus adds up per generation: 0.02 at generation 5 fills in 2, 5 and 10.
    line("equip_effect_reitoatk",
         {Percent(e.reitoatk), std::to_string(generation), Percent(e.reitoatk * generation)});
  }
  if (e.meleecostdec != 0) line("equip_effect_melee_cost", {Percent(e.meleecostdec)});
  if (e.shootcostdec != 0) line("equip_effect_shoot_cost", {Percent(e.shootcostdec)});
  if (e.magiccostdec != 0) line("equip_effect_magic_cost", {Percent(e.magiccostdec)});
  if (e.agileinc != 0) line("equip_effect_agile", {Signed(e.agileinc)});
  if (e.dmgmul > 0) line("equip_effect_dmgmul", {Num(e.dmgmul)});
  // Damage taken falls by pstodef percent per point of stamina: shown for 10 points.
  if (e.pstodef > 0) line("equip_effect_pstodef", {Num(e.pstodef * 10)});
  if (e.reitodef > 0) {
    // Here the field is already in percent, and the reduction compounds: 5 at generation 3 leaves
    // 0.95^3 = 0.857 of the damage, shown as 14.26 and not 15.
    const double taken = std::pow(1.0 - e.reitodef * 0.01, generation);
    line("equip_effect_reitodef",
         {Num(e.reitodef), std::to_string(generation), Percent(1.0 - taken)});
  }
  if (e.frozenarm != 0) line("equip_effect_frozenarm", {Num(e.frozenarm)});
  // The dungeon rules scale the chance of a quiet room: 1 - (1 - base) x mul. Shown for a room
  // searched, before the floor's room factor.
  if (e.battlechancemul != 0) {
    // The 0.4 is one minus the base chance printed as "60", so the two must change together. A
    // factor of 0.5 gives 1 - 0.2, shown as 80.
    line("equip_effect_battlechance", {Percent(1.0 - 0.4 * e.battlechancemul), "60"});
  }
  if (e.rewardchancemul != 0) {
    // The same form with a base of 40: a factor of 0.5 gives 1 - 0.3, shown as 70.
    line("equip_effect_rewardchance", {Percent(1.0 - 0.6 * e.rewardchancemul), "40"});
  }
  if (e.runchancemul > 0) line("equip_effect_runchance", {Num(e.runchancemul)});
  if (e.movefaster > 0) line("equip_effect_movefaster", {Num(e.movefaster)});
  if (e.collectspeed != 0) line("equip_effect_collectspeed", {Percent(e.collectspeed)});
  if (e.tempbuff != 0) line("equip_effect_tempbuff", {Signed(e.tempbuff)});
  if (e.tempdownmul > 0) line("equip_effect_tempdown", {Num(e.tempdownmul)});
  if (e.tempupmul > 0) line("equip_effect_tempup", {Num(e.tempupmul)});
  if (e.rec != "0" && !e.rec.empty()) {
    auto& gf = GlobalFunction::Instance();
    for (const auto& kv : gf.SplitStringBrelkValue(e.rec)) {
      line("equip_effect_rec", {gf.GetPlayerStateName(kv.bKey), Signed(kv.bValue)});
    }
  }
  return out;
}
