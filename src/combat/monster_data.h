#pragma once
// A monster in battle: the fields of its table record, its current hit points and the prefixes a
// dungeon gave it. Built fresh for every battle; the table record is never changed.
#include <string>
#include <vector>

#include "data/records.h"

struct MonsterData {
  std::string id;
  std::string name;
  int maxhp = 0;
  int hpmul = 0;
  int damage = 0;
  int range = 0;
  std::string reward = "0";
  std::string chanceget = "0";
  float chasechance = 0;
  int hp = 0;
  std::vector<std::string> prefixList;

  MonsterData() = default;
  explicit MonsterData(const MstData& mst)
      : id(mst.id),
        name(mst.name),
        maxhp(mst.maxhp),
        hpmul(mst.hpmul),
        damage(mst.damage),
        range(mst.range),
        reward(mst.reward),
        chanceget(mst.chanceget),
        chasechance(mst.chasechance),
        hp(mst.maxhp) {}

  bool HasPrefix(const std::string& prefixId) const {
    for (const auto& p : prefixList) {
      if (p == prefixId) return true;
    }
    return false;
  }
};
