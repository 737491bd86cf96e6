#pragma once
// What a robbery leaves behind, and the thief story.
//
// The robbery itself is a step of the end of day (GameManager::CheckRobbery): while the player is
// away a robber may take food from the big box into the stolen table, unless a guard trap that
// is set springs on him. Coming home to a filled stolen table opens the robber screen, which
// reports the theft once (the table is emptied) and offers the clue the robber left.
//
// The thief story is a quest of type ThiefEvent: the player fights the robbers' head, then
// decides the thief's fate (give him up for a reward, or fight him for his loot). Its progress
// lives in three flags copied from the save when the quest opens; nothing writes them back, so
// every opening starts from the saved flags and the event "thief_2" marks the end.
#include <string>

namespace RobberRules {

inline constexpr const char* kClue = "traces";
inline constexpr const char* kRobberHead = "robberHead";
inline constexpr const char* kThief = "thief";
inline constexpr const char* kThiefReward = "ninjaJacket";
inline constexpr const char* kThiefDone = "thief_2";

// The stolen items as "name:count " pieces (ids without an item record are left out), and the
// stolen table emptied: the goods are gone.
std::string TakeStolenReport();

struct ThiefFlags {
  bool killingRobber = false;  // the robbers' head is beaten
  bool give = false;           // the thief was given up
  bool battle = false;         // a fight with the thief is due
  // The three flags of the save (missing ones count as clear).
  static ThiefFlags FromSave();
};

enum class ThiefView { Fight, Choice, Battle, AfterGive };
// The view the story is at. Reaching the choice view marks the robbers' head as beaten.
ThiefView ChooseView(ThiefFlags& flags);
// The thief was given up: the story ends with the reward.
void GiveUpThief(ThiefFlags& flags);
// The thief was beaten: the story ends.
void ThiefBeaten();

}  // namespace RobberRules
