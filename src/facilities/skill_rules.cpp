/*
 * Builds the skill screen's texts from a skill's table row and the character's level. GetSkillDesc
 * joins the description with the line EffectLine picks by skill id, and the numbers pass through
 * Num or, for the defence skill, DefReduction.
 */
#include "facilities/skill_rules.h"

#include <cmath>
#include <cstdio>

#include "app/localization.h"
#include "core/game_manager.h"
#include "core/rounding.h"
#include "data/db_manager.h"
#include "data/u_const.h"
#include "platform/log.h"

namespace {

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

int SkillRules::DefReduction(float buff, int level) {
  const double kept =
      10.0 / (level + 10.0) * 0.05 + std::pow(static_cast<double>(buff), level) * 0.95;
  return 100 - core::RoundHalfEven(100.0 * kept);
}

std::string SkillRules::EffectLine(const std::string& id, float buff, int level) {
  auto& loc = Localization::Instance();
  // A buff of 0.05 at level 3 reads "15" here, while the agile line below leaves out the factor
  // 100 and reads "0.15".
  const std::string scaled = Num(static_cast<double>(buff) * level * 100.0);
  if (id == UConst::Skill_Fighter || id == UConst::Skill_Greedy || id == UConst::Skill_Physique ||
      id == UConst::Skill_Durable || id == UConst::Skill_Lucky) {
    return loc.GetFormatString("skill_desc_normal", {scaled});
  }
  if (id == UConst::Skill_Melee) return loc.GetFormatString("skill_desc_melee", {scaled});
  if (id == UConst::Skill_Shoot) return loc.GetFormatString("skill_desc_shoot", {scaled});
  if (id == UConst::Skill_Magic) return loc.GetFormatString("skill_desc_magic", {scaled});
  if (id == UConst::Skill_Alco) return loc.GetFormatString("skill_desc_alco", {scaled});
  if (id == UConst::Skill_Farm) return loc.GetFormatString("skill_desc_farm", {scaled});
  if (id == UConst::Skill_Agile) {
    return loc.GetFormatString("skill_desc_agile", {Num(static_cast<double>(buff) * level)});
  }
  if (id == UConst::Skill_Def) {
    return loc.GetFormatString("skill_desc_def", {std::to_string(DefReduction(buff, level))});
  }
  return {};
}

std::string SkillRules::GetSkillDesc(const std::string& id) {
  const SkillData* skill = DBManager::Instance().GetSkillData(id);
  if (!skill) {
    platform::log::Error("技能数据错误：{}", id);
    return {};
  }
  const int level = GameManager::Instance().GetSkillLevel(id);
  std::string line = EffectLine(id, skill->buff, level);
  // Without an effect line the description stands alone, with no dangling line break.
  if (line.empty()) return skill->desc;
  return skill->desc + "\n" + line;
}

std::string SkillRules::Title(const std::string& id, int level) {
  const SkillData* skill = DBManager::Instance().GetSkillData(id);
  return Localization::FormatText("{0}<color=#74AB6A> Lv:{1}</color>",
                                  {skill ? skill->name.str() : id, std::to_string(level)});
}
