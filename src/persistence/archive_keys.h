#pragma once
// Root names and section keys of the save store. These spellings are the stored format: saves
// written by earlier versions use them, so they never change. `{0}` is the slot number (or the
// legacy save name), `{1}` a place id.
#include <string>
#include <string_view>

namespace archivekeys {

inline constexpr const char* kArchiveRoot = "archiveroot";
inline constexpr const char* kSlotRoot = "archive{0}";      // one root per slot
inline constexpr const char* kSlotTitle = "archive{0}";     // title key inside "archiveroot"
inline constexpr const char* kGoOutSave = "gooutsavegame";  // boolean in "archiveroot"
// The slot's title kept in the slot too, so a damaged slot list can be rebuilt from the slots.
inline constexpr const char* kSlotTitleCopy = "save:{0}archivetitle";
inline constexpr int kSlotCount = 5;
// The local date and time the slot was saved ("2027-01-02 09:34"), shown with its earlier saves.
inline constexpr const char* kSlotSavedAt = "save:{0}savedat";

inline constexpr const char* kTramp = "save:{0}tramp";
inline constexpr const char* kRobber = "save:{0}robber";
inline constexpr const char* kThiefBool = "save:{0}te_bool";
inline constexpr const char* kDungeonDeepset = "save:{0}dungeonDeepset";
inline constexpr const char* kWeapon = "save:{0}weapon";
inline constexpr const char* kWell = "save:{0}well";
inline constexpr const char* kCoolDown = "save:{0}cooldown";
inline constexpr const char* kToilet = "save:{0}toiletshitcount";
inline constexpr const char* kMarshGasTank = "save:{0}marshgastank";
inline constexpr const char* kCooker = "save:{0}cooker";
inline constexpr const char* kEquip = "save:{0}equip";
inline constexpr const char* kTrade = "save:{0}trade";
inline constexpr const char* kSkill = "save:{0}skill";
inline constexpr const char* kDurable = "save:{0}durable";
inline constexpr const char* kPlaceOpen = "save:{0}placeopen";
inline constexpr const char* kPlace = "save:{0}place{1}";
inline constexpr const char* kTrap = "save:{0}trap";
inline constexpr const char* kCrop = "save:{0}crop";
inline constexpr const char* kAlco = "save:{0}alco";
inline constexpr const char* kEvent = "save:{0}event";
inline constexpr const char* kScience = "save:{0}science";
inline constexpr const char* kPlayerState = "save:{0}playrestate";
inline constexpr const char* kBigBox = "save:{0}bigbox";
inline constexpr const char* kBag = "save:{0}bag";
inline constexpr const char* kItemHandbook = "{0}itemhandbook";
inline constexpr const char* kMstHandbook = "{0}msthandbook";
inline constexpr const char* kBuilding = "save:{0}building";
inline constexpr const char* kTime = "save:{0}time";
inline constexpr const char* kCamp = "save:{0}camp";
inline constexpr const char* kGeneration = "{0}generation";
inline constexpr const char* kSevenDayGift = "save:{0}sevendaygift";
// Added later: older saves have no journal and start with an empty one.
inline constexpr const char* kJournal = "save:{0}journal";

// Every single-key section, in the order a slot is read back (the place contents, one key per
// open place, come right after the open-place list).
inline constexpr const char* kReadOrder[] = {
    kItemHandbook, kMstHandbook, kGeneration,     kCamp,      kTime,   kPlayerState, kBuilding,
    kBag,          kBigBox,      kTrap,           kCrop,      kAlco,   kScience,     kEvent,
    kPlaceOpen,    kDurable,     kSkill,          kTrade,     kEquip,  kCoolDown,    kToilet,
    kCooker,       kWeapon,      kDungeonDeepset, kThiefBool, kRobber, kTramp,       kMarshGasTank,
    kSevenDayGift, kWell,        kJournal};

// `pattern` with `save` in place of "{0}" and `place` in place of "{1}".
inline std::string Format(std::string_view pattern, std::string_view save,
                          std::string_view place = {}) {
  std::string out;
  out.reserve(pattern.size() + save.size() + place.size());
  size_t from = 0;
  for (size_t at = pattern.find('{'); at != std::string_view::npos; at = pattern.find('{', at)) {
    std::string_view hole = pattern.substr(at, 3);
    if (hole != "{0}" && hole != "{1}") {
      ++at;
      continue;
    }
    out.append(pattern, from, at - from);
    out += hole == "{0}" ? save : place;
    from = at += 3;
  }
  out.append(pattern, from);
  return out;
}

inline std::string SlotRoot(int slot) {
  return Format(kSlotRoot, std::to_string(slot));
}
inline std::string SlotTitleKey(int slot) {
  return Format(kSlotTitle, std::to_string(slot));
}

}  // namespace archivekeys
