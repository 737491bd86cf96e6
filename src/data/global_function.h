#pragma once
// Stateless helpers every screen and rule shares: the value-list parsers and list operations,
// weighted random draws, item worth, and turning ids into localized names, colours and texts.
//
// NOTE for maintainers: the members that read the running game (GetRequireItemDesc in both
// forms, GetTimeNeedOnWay and the two-argument GetDungeonName) are declared here but
// implemented in src/data/global_function_state.cpp, next to the game state they read
// (GameManager, PlayerData); that file belongs with the core game code. Nothing else in
// src/data calls them, so the database and its tools link without the game state.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/singleton.h"
#include "data/brelk_value.h"
#include "data/records.h"
#include "platform/scene/components.h"

class GlobalFunction : public Singleton<GlobalFunction> {
 public:
  // --- value lists ------------------------------------------------------------------------------
  // "key:int,key:int" -> pairs; "0", "" and pieces without a colon yield nothing. Keys and
  // numbers are trimmed; only the first colon separates them. A piece whose number does not
  // parse is a data error: it is logged and skipped.
  std::vector<std::pair<std::string, int>> SplitStringKeyValue(std::string_view str) const;
  BrelkCountList SplitStringBrelkValue(std::string_view str) const;
  // The same with numbers that may have a fraction ("seed:0.5").
  BrelkWeightList SplitStringBrelkValueFloat(std::string_view str) const;

  // Index of the first entry whose key is `key`, or -1.
  template <class V>
  static int BrelkValueListIndex(const std::string& key,
                                 const std::vector<BrelkValue<std::string, V>>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].bKey == key) return static_cast<int>(i);
    }
    return -1;
  }
  // Every value becomes value x mul, rounded to the nearest integer (halves to even). Changes
  // the list in place and returns it.
  BrelkCountList& BrelkValueListMul(BrelkCountList& list, float mul) const;
  float GetThingsTotalAmout(const BrelkWeightList& list) const;

  // --- random draws -------------------------------------------------------------------------
  // One key drawn by weight; "" when nothing is drawn (an empty list, or rounding at the end).
  std::string GetRandomThing(const BrelkWeightList& things) const;
  // Draws up to `amount` units from the stock `things` and takes them out of it. The result
  // lists each key once, in the order first drawn. The caller removes entries that reach 0.
  BrelkWeightList GetRandomThings(BrelkWeightList& things, int amount) const;

  // --- worth ------------------------------------------------------------------------------------
  // Trade worth of one unit of an item: its fixed worth, else its effect, else its recipe.
  int GetValue(const std::string& id) const;
  // Worth of a batch (item id -> count, any container of pairs) at three quarters.
  template <class Items>
  int GetTotalValue(const Items& items) const {
    double total = 0;
    for (const auto& [id, count] : items) total += static_cast<double>(GetValue(id)) * count;
    return RoundHalfEven(total * 0.75);
  }

  // --- requirement check and travel (read the game state; see the note above) -------------------
  std::string GetRequireItemDesc(const std::string& requireStr, bool bagOnly, bool needTotalCount,
                                 bool& conform, std::string& notConformTip, bool newLine = false);
  std::string GetRequireItemDesc(const BrelkCountList& kvList, bool bagOnly, bool needTotalCount,
                                 bool& conform, std::string& notConformTip, bool newLine = false);
  float GetTimeNeedOnWay(float baseTime);

  // --- fly tips
  // ----------------------------------------------------------------------------------- Shows `tip`
  // as a floating tip for `showTime` seconds; an empty text shows nothing.
  void ShowTip(const std::string& tip, float showTime = 1.0f);
  // The fly-tip display (the UI manager sets it when it starts).
  using TipHandler = std::function<void(const std::string& text, float seconds)>;
  void SetTipHandler(TipHandler handler) { tipHandler_ = std::move(handler); }
  // Told of every tip shown, whatever displays it (the core keeps them in the journal).
  using TipRecorder = std::function<void(const std::string& text)>;
  void SetTipRecorder(TipRecorder recorder) { tipRecorder_ = std::move(recorder); }

  // --- names and descriptions -----------------------------------------------------------------
  std::string GetItemTypeName(const std::string& itemType) const;
  std::string GetSeasonName(const std::string& season) const;
  std::string GetSeasonTip(const std::string& season) const;
  std::string GetPlayerStateName(const std::string& playerState) const;
  std::string GetPlayerStateDesc(const std::string& playerState) const;
  std::string GetTempDataName(const std::string& temp) const;
  std::string GetTempDataDesc(const std::string& temp) const;
  std::string GetDeathReasonDesc(const std::string& reason) const;
  std::string GetSleepPlaceLevelName(int level) const;
  std::string GetEquipTypeName(const std::string& equipType) const;
  std::string GetWeaponAttackDesc(const std::string& weaponType) const;
  std::string GetTimeDiplay(float time) const;
  // The page's icon for the time of day ("time-dawn", "time-day", "time-dusk", "time-night").
  static std::string GetTimeIcon(float time);
  std::string GetAmountDesc(float amount) const;
  std::string GetSpeedDesc(float speed) const;

  // --- dungeons
  // -----------------------------------------------------------------------------------
  int GetDungeonLayer(int dType) const;
  // The localized dungeon name; with `haveStair`, "{0}({1}/{2})" with the deepest layer reached
  // and the layer count. The two-argument form reads the deepest layer from the game state.
  std::string GetDungeonName(int dType, bool haveStair);
  std::string GetDungeonName(int dType, bool haveStair, int deepestLayer) const;

  // --- composite texts --------------------------------------------------------------------------
  std::string GetItemAmountDescAll(const BrelkWeightList& amountList) const;
  std::string GetMstAmountDescAll(const BrelkWeightList& amountList) const;
  std::string GetMstAmountDescAll(const BrelkCountList& amountList) const;
  std::string GetGetDesc(const BrelkCountList& kvList, bool needColor) const;
  std::string GetGetDesc(const std::string& getStr) const;
  std::string GetCookDataString(const CookData& cookData) const;
  // A time in hours with its unit ("4 h"). Whole hours round half to even as the screens always
  // did, but a positive time that would round to nothing shows its one decimal ("0.5 h").
  std::string HoursText(double hours) const;
  // A time in hours with one decimal and its unit ("1.5 h").
  std::string HoursTextOneDecimal(double hours) const;
  // `v` rounded to one decimal, halves away from zero (2.25 -> 2.3, -2.25 -> -2.3).
  static double RoundOneDecimal(double v);
  std::vector<const CookData*> GetMissionOpenCookDatas(const std::string& missionId) const;
  const CookData* JudgeCookerCondition(const std::string& item1ID,
                                       const std::string& item2ID) const;

  // --- colours
  // ------------------------------------------------------------------------------------
  std::string GetItemColor(const std::string& itemType) const;
  platform::Color GetSeasonColor(const std::string& season) const;
  platform::Color GetTimeColor(float hour) const;

  static int RoundHalfEven(double v);

 private:
  int GetValueGuarded(const std::string& id, std::vector<std::string>& inProgress) const;
  TipHandler tipHandler_;
  TipRecorder tipRecorder_;
};
