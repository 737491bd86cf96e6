#pragma once
// The stones of the late game: the scroll that names the five elemental stones, the altar where
// each must lie on its own point, and the seal that takes a dark heart. What lasts is only the
// event list and the bag; stones lying on the altar are held by its screen until it closes.
#include <array>
#include <string>

namespace StoneRules {

inline constexpr int kPoints = 5;
// The stone of each point, in point order (point 1 first).
inline constexpr std::array<const char*, kPoints> kStones = {"stoneSky", "stoneWater", "stoneDeep",
                                                             "stoneSoul", "stoneFire"};
inline constexpr const char* kScrollQuest = "stoneScroll3";
inline constexpr const char* kAltarQuest = "stone";
inline constexpr const char* kSealQuest = "sealHeart5";
inline constexpr const char* kHeart = "sauronHeart2";

// What lies on the altar: the item id of each point ("" when free).
using Altar = std::array<std::string, kPoints>;
// The first point (0-based) that does not hold its own stone, or -1 when every one does.
int FirstWrongPoint(const Altar& altar);
// The stones lay right: the altar and the scroll are done.
void CompleteAltar();

bool IsHeart(const std::string& itemId);
bool IsSealed();
// Seals `amount` hearts: they leave the bag and the seal is done. Returns why not (not the heart,
// or not that many in the bag) or an empty text.
std::string SealHeart(const std::string& itemId, int amount);

}  // namespace StoneRules
