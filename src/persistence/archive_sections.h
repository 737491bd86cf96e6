#pragma once
// One text per part of the game state: the encoders (Get...) that write a section of the running
// game and the readers (Init...) that rebuild it, giving the new-game default when the text is
// empty. They work on `GameManager` (the clock fields) and its `playerData`.
//
// An empty text first goes to the legacy lookup: the same section in the platform's settings
// store under the legacy key (the key pattern with `GameManager::curSave` for `{0}`), where an
// earlier version kept its one game. Only when that is empty too does the default apply. The
// seven-day gift has no legacy key.
//
// A text with a number that cannot be read is not guessed at: the section falls back to its
// new-game default, and the problem is logged and added to `problems()` (the archive manager
// tells the player). Texts the game wrote itself always read.
//
//   ArchiveSections sections(GameManager::Instance());
//   std::string bag = sections.GetBagDataArchiveString();   // "axe:1,water:2,"
//   sections.InitBagData(bag);
#include <string>
#include <vector>

class GameManager;

class ArchiveSections {
 public:
  explicit ArchiveSections(GameManager& game, std::string where = "");

  // What could not be read (one line per section), for the player and the log.
  const std::vector<std::string>& problems() const { return problems_; }

  // --- core state and world ------------------------------------------------------------------
  std::string GetItemHandbookDataArchiveString() const;
  std::string GetMstHandbookDataArchiveString() const;
  std::string GetGenerationStr() const;
  std::string GetCampArchiveString() const;
  std::string GetCurTimeArchiveString() const;
  std::string GetPlayerStateAmountArchiveString() const;
  std::string GetBuildingDataArchiveString() const;
  std::string GetBagDataArchiveString() const;
  std::string GetBigBoxArchiveString() const;
  std::string GetTrapDataArchiveString() const;
  std::string GetCropArchiveString() const;
  std::string GetAlcoDataArchiveString() const;
  std::string GetScienceArchiveString() const;
  std::string GetEventArchiveString() const;
  std::string GetPlaceOpenDataArchiveString() const;
  std::string GetPlaceDataArchiveString(const std::string& place) const;
  std::string GetDurableArchiveString() const;
  std::string GetSkillArchiveString() const;

  void InitItemHandbookData(const std::string& text);
  void InitItemMstHandbookData(const std::string& text);
  void InitGeneration(const std::string& text);
  void InitCamp(const std::string& text);
  void InitTime(const std::string& text);
  void InitPlayerStateAmount(const std::string& text);
  void InitBuildingData(const std::string& text);
  void InitBagData(const std::string& text);
  void InitBigBoxData(const std::string& text);
  void InitTrapData(const std::string& text);
  void InitCropData(const std::string& text);
  void InitAlcoData(const std::string& text);
  void InitScience(const std::string& text);
  void InitEvent(const std::string& text);
  // With `readPlaces` each appended place's contents are read at once (with an empty text).
  void InitPlaceOpenData(bool readPlaces, const std::string& text);
  void InitPlaceData(const std::string& place, const std::string& text);
  void InitItemDurableData(const std::string& text);
  void InitSkillData(const std::string& text);

  // --- facilities, stories and the seven-day gift ----------------------------------------------
  std::string GetTradeArchiveString() const;
  std::string GetEquipArchiveString() const;
  std::string GetCoolDownArchiveString() const;
  std::string GetToiletArchiveString() const;
  std::string GetCookerDataArchiveString() const;
  std::string GetDefaultWeaponArchiveString() const;
  std::string GetDungeonDeepsetArchiveString() const;
  std::string GetThiefBoolListArchiveString() const;
  std::string GetRobberArchiveString() const;
  std::string GetTrampValueArchiveString() const;
  std::string GetMarshGasTankArchiveString() const;
  std::string GetSevenDayGiftArchiveString() const;
  std::string GetWellWaterAmountArchiveString() const;

  void InitTradeData(const std::string& text);
  void InitEquipData(const std::string& text);
  void InitCoolDown(const std::string& text);
  void InitToiletData(const std::string& text);
  void InitCookerData(const std::string& text);
  void InitDefaultWeapon(const std::string& text);
  void InitDungeonDeepset(const std::string& text);
  void InitThiefBoolList(const std::string& text);
  void InitRobberData(const std::string& text);
  void InitTrampValue(const std::string& text);
  void InitMarshGasTankData(const std::string& text);
  void InitSevenDayGift(const std::string& text);
  void InitWellWaterAmount(const std::string& text);

  // --- the journal (no legacy key: an empty text is an empty journal) -----------------------
  std::string GetJournalArchiveString() const;
  void InitJournal(const std::string& text);

  // --- the archive text (the whole game as one text) -------------------------------------------
  // Every open place: "id|text@" per entry of the open-place list.
  std::string GetAllPlaceDataArchiveStrig() const;
  // "{0}#{1}&", or "" for an empty section.
  static std::string GetArchiveString(const std::string& name, const std::string& text);
  std::string GetGameArchiveString() const;
  // Passes `text` to the reader of the archive-text section `name`; unknown names are ignored.
  void SetGameArchive(const std::string& name, const std::string& text);
  // Applies every "name#text&" entry of an archive text. Entries are applied in the order a slot
  // is read (buildings and events before the sections that look at them), whatever their order
  // in the text; entries of the wrong shape are skipped and added to `problems()`, entries of
  // unknown sections are skipped. Returns how many entries named a known section.
  size_t ApplyGameArchive(const std::string& text);

 private:
  // The text, or when it is empty the legacy settings-store text under `pattern`.
  std::string OrLegacy(const std::string& text, const char* pattern,
                       const std::string& place = "") const;
  // The legacy integer under `pattern` (`def` when absent).
  int LegacyInt(const char* pattern, int def) const;
  // Logs and records that `section` could not be read and falls back to its default.
  void Damaged(const char* section, const std::string& detail);

  GameManager& game_;
  std::string where_;  // "slot 2" and the like, for messages
  std::vector<std::string> problems_;
};
