#pragma once
// The texts of the skill screen: a skill's description followed by what its current level does.
#include <string>

class SkillRules {
 public:
  // The skill's description, a new line and its effect line at the character's level; an
  // unknown skill gives "" (and an error in the log).
  static std::string GetSkillDesc(const std::string& skillId);
  // The effect line of a skill at a level ("" for skills without one).
  static std::string EffectLine(const std::string& skillId, float buff, int level);
  // The damage-reduction percent of the "def" skill at a level, as the battle rules apply it.
  static int DefReduction(float buff, int level);
  // The entry's title: name and level.
  static std::string Title(const std::string& skillId, int level);
};
