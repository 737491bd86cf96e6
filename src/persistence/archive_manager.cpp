/*
 * Moves the running game into keyed text sections of a save slot and back, and keeps the list of
 * slot titles beside them. Saving collects every section's text from ArchiveSections, then writes
 * slot and title in one ApplyAll; loading hands the stored texts to the Init calls in a fixed
 * order, an absent one as empty text. curArchiveId picks the slot for saving, loading and
 * clearing, so it has to be set before those calls. Calls that write a slot also drop the cached
 * slot summaries. InitGame is the start-up path: it ends at the slot screen or moves the single
 * game in the settings store into slot 0.
 */
#include "persistence/archive_manager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/localization.h"
#include "core/game_manager.h"
#include "data/db_manager.h"
#include "data/global_function.h"
#include "data/value_text.h"
#include "persistence/archive_keys.h"
#include "persistence/archive_sections.h"
#include "persistence/section_text.h"
#include "platform/app_context.h"
#include "platform/log.h"

using namespace archivekeys;

namespace {
constexpr float kSaveTipSeconds = 1.2f;

// Ids count from 0, so 0 passes while kSlotCount itself does not. The methods that skip this check
// build a root name from whatever number they are given.
bool ValidSlot(int id) {
  return id >= 0 && id < ArchiveManager::kSlotCount;
}

// `key`'s text filled with `args`; `english` where the language has no such text.
std::string Said(const char* key, const char* english, const std::vector<std::string>& args) {
  const std::string format = Localization::Instance().GetString(key);
  return Localization::FormatText(format.empty() ? english : format, args);
}

std::string LocalTimeText(const platform::LocalDateTime& t) {
  // The widths in the format are minimums, so an odd value can print longer. Five ints of at most
  // 11 characters, four separators and the terminator need 60 bytes, which fits.
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  return text;
}

// UTC seconds as local time, for earlier saves made before the save time was kept in the slot.
std::string LocalTimeText(int64_t utc) {
  std::time_t seconds = static_cast<std::time_t>(utc);
  std::tm local{};
  // A time whose year does not fit a tm gives null here; the save is then listed with an empty
  // date instead of a wrong one.
  if (!localtime_r(&seconds, &local)) return "";
  // tm counts years from 1900 and months from 0: tm_year 127 with tm_mon 0 becomes 2027 and 1.
  return LocalTimeText(platform::LocalDateTime{local.tm_year + 1900, local.tm_mon + 1,
                                               local.tm_mday, local.tm_hour, local.tm_min,
                                               local.tm_sec});
}
}  // namespace

// --- the store ---------------------------------------------------------------------------------

platform::ISaveStore& ArchiveManager::Store() {
  // Looked up on every use, never kept: the start-up may install (and so replace) the store
  // after this manager first ran, and a kept pointer would then point at a freed store.
  if (auto* store = platform::AppContext::Current().Service<platform::ISaveStore>()) return *store;
  // Made once and then reused, so what is saved during the session can be read back in the same
  // session, and the error is logged a single time.
  if (!fallback_) {
    // Start-up opens the store (platform::InstallSaveStore) before anything can reach the slots;
    // without it nothing would outlive this run, and the player is told so rather than finding
    // the slots empty next time. The fallback belongs to this manager, so installing a store
    // later cannot free it under a caller.
    std::string problem =
        "Saves are not kept: no save file was opened, so this session's progress is lost when "
        "the game closes.";
    platform::log::Error("{}", problem);
    fallback_ = std::make_unique<platform::MemorySaveStore>(problem);
  }
  return *fallback_;
}

// Store() is called for its side effect: when no store is installed, the fallback is made and the
// problem logged now instead of at the first save.
void ArchiveManager::Init() {
  // The store was opened (and its key stretched with the password setting) at start-up; every
  // root is sealed and opened with it.
  Store();
  ForgetSlotSummaries();
}

// For logs and load problems, counted from 1 as the player sees it: id 0 is "slot 1".
std::string ArchiveManager::SlotName(int id) const {
  return "slot " + std::to_string(id + 1);
}

// Does nothing when the list exists, so titles already stored are never replaced by placeholders.
// The go-out switch is not written here; GoOutSave reads its absence as on.
void ArchiveManager::CreateArchiveRoot() {
  auto& store = Store();
  if (store.Exists(kArchiveRoot)) return;
  platform::SaveWriter writer = store.Writer(kArchiveRoot);
  std::string placeholder = Localization::Instance().GetString("archive_null");
  for (int i = 0; i < kSlotCount; ++i) writer.Write(SlotTitleKey(i), placeholder);
  if (auto result = writer.Commit(); !result) {
    platform::log::Error("the save slot list could not be created: {}", result.message);
  }
}

// Changes the list only, not the title copy inside the slot. The result does not go through Told,
// so its message stays in the store's own words.
platform::SaveResult ArchiveManager::SetArchiveItemTitle(int id, const std::string& title) {
  ForgetSlotSummaries();
  platform::SaveWriter writer = Store().Writer(kArchiveRoot);
  writer.Write(SlotTitleKey(id), title);
  platform::SaveResult result = writer.Commit();
  if (!result)
    platform::log::Error("the title of {} was not stored: {}", SlotName(id), result.message);
  return result;
}

std::string ArchiveManager::GetArchiveItemTitle(int id) {
  // Only an absent title gives the placeholder, in the language of now; a stored empty title comes
  // back empty.
  std::optional<std::string> title = Store().Reader(kArchiveRoot).TryReadText(SlotTitleKey(id));
  return title ? *title : Localization::Instance().GetString("archive_null");
}

// Empty means the slot has no root at all. A slot that was created or started over but not saved
// yet has a root without sections and counts as used.
bool ArchiveManager::IsArchiveIsEmpty(int id) {
  return !Store().Exists(SlotRoot(id));
}

platform::SaveResult ArchiveManager::CreateNewArchiveItem(int id) {
  ForgetSlotSummaries();
  // A commit with no writes leaves a root holding no sections. Loading it passes empty text to
  // each section, which is how a new game starts.
  platform::SaveResult result = Store().Writer(SlotRoot(id)).Commit();
  if (!result) platform::log::Error("{} could not be created: {}", SlotName(id), result.message);
  return Told(result);
}

// Two separate commits. If the delete fails, nothing is created; if the delete works and the
// creation fails, the slot has no root and shows as empty, with the cleared game still among its
// earlier saves.
platform::SaveResult ArchiveManager::ClearArchiveItem() {
  ForgetSlotSummaries();
  // The game cleared stays among the slot's earlier saves, so a restart can be taken back.
  platform::SaveResult result = Store().DeleteKeepingVersion(SlotRoot(curArchiveId), keptVersions);
  if (!result) {
    platform::log::Error("{} could not be cleared: {}", SlotName(curArchiveId), result.message);
    return Told(result);
  }
  return CreateNewArchiveItem(curArchiveId);
}

std::string ArchiveManager::GetCurArchiveSaveKey(const std::string& pattern,
                                                 const std::string& place) const {
  // With slot 2, kPlace and place "7" give "save:2place7". A pattern without {1} ignores `place`.
  return Format(pattern, std::to_string(curArchiveId), place);
}

// On unless an "off" was stored, so a list that has never held the switch reads as on.
bool ArchiveManager::GoOutSave() {
  return Store().Reader(kArchiveRoot).ReadBool(kGoOutSave, true);
}

platform::SaveResult ArchiveManager::SetGoOutSave(bool on) {
  platform::SaveWriter writer = Store().Writer(kArchiveRoot);
  writer.Write(kGoOutSave, on);
  platform::SaveResult result = writer.Commit();
  if (!result) platform::log::Error("the go-out save switch was not stored: {}", result.message);
  return Told(result);
}

// --- earlier saves -----------------------------------------------------------------------------

std::vector<ArchiveManager::EarlierSave> ArchiveManager::GetEarlierSaves(int id) {
  std::vector<EarlierSave> out;
  if (!ValidSlot(id)) return out;
  auto& store = Store();
  // Each version is loaded whole just to get its title and date, which is why screens should go
  // through GetSlotSummary, where the list is cached.
  for (const platform::RootVersion& v : store.Versions(SlotRoot(id))) {
    EarlierSave save;
    save.version = v.id;
    platform::SaveReader reader(store.LoadVersion(SlotRoot(id), v.id));
    // A version that cannot be read is still listed, with no title and `readable` false, so the
    // player can see that it is there.
    save.readable = reader.state() == platform::RootState::kReadable;
    if (save.readable) {
      // The title is worked out in today's language first; the one stored in the version serves
      // only when its time section is missing or malformed.
      save.title = ComposeSlotTitle(reader, id).value_or(TitleOfStoredSlot(reader, id));
      save.when = reader.TryReadText(Format(kSlotSavedAt, std::to_string(id))).value_or("");
    }
    // Also reached by unreadable versions, whose own save time cannot be looked up.
    if (save.when.empty()) save.when = LocalTimeText(v.keptAt);
    out.push_back(std::move(save));
  }
  return out;
}

std::optional<ArchiveManager::EarlierSave> ArchiveManager::NewestReadableEarlierSave(int id) {
  // Takes the first readable entry, so the answer is the newest only as long as the store lists
  // versions newest first. Moving out of the element is fine: the vector is a temporary that ends
  // with the loop.
  for (EarlierSave& save : GetEarlierSaves(id)) {
    if (save.readable) return std::move(save);
  }
  return std::nullopt;
}

platform::SaveResult ArchiveManager::RestoreEarlierSave(int id, int64_t version) {
  if (!ValidSlot(id)) return platform::SaveResult::Fail("no such slot");
  ForgetSlotSummaries();
  auto& store = Store();
  platform::SaveReader earlier(store.LoadVersion(SlotRoot(id), version));
  // Checked before anything is written, so asking for a version that cannot be read leaves the
  // present save and its title as they were.
  if (earlier.state() != platform::RootState::kReadable) {
    return platform::SaveResult::Fail(
        Localization::Instance().Format("archive_restore_unreadable", id + 1));
  }
  const std::string title = TitleOfStoredSlot(earlier, id);
  // The slot's contents and its title go into one ApplyAll, so the list cannot end up naming a
  // different game from the one in the slot. kReplaceDamaged lets the restore go over a slot that
  // is itself unreadable, and keptVersions is passed so the save being replaced can join the
  // earlier ones.
  const std::vector<platform::RootChanges> batch = {
      platform::RootChanges(SlotRoot(id), {}, platform::WriteMode::kReplaceDamaged, keptVersions,
                            version),
      platform::RootChanges(kArchiveRoot, {{SlotTitleKey(id), title}})};
  platform::SaveResult result = store.ApplyAll(batch);
  // An unreadable title list makes the whole batch fail, slot included. The list is rebuilt from
  // the slots and the same batch tried once more; a second failure is reported.
  if (!result && store.Reader(kArchiveRoot).damaged() && RebuildArchiveRoot()) {
    result = store.ApplyAll(batch);
  }
  if (result) {
    platform::log::Info("an earlier save of {} was put back, as the player chose", SlotName(id));
  } else {
    platform::log::Error("the earlier save of {} was not put back: {}", SlotName(id),
                         result.message);
  }
  return Told(result);
}

// Clears all the slots, not just the one being written, since rebuilding the list can change
// several titles. Writers call it before the write, whether or not that then succeeds.
void ArchiveManager::ForgetSlotSummaries() {
  for (auto& summary : summaries_) summary.reset();
}

// The reference points into the cache and holds only until the next ForgetSlotSummaries, which any
// save, restore or language change can bring about. Copy what has to live longer.
const ArchiveManager::SlotSummary& ArchiveManager::GetSlotSummary(int id) {
  static const SlotSummary kNone;
  if (!ValidSlot(id)) return kNone;
  const platform::ISaveStore* store = &Store();
  const uint64_t language = Localization::Instance().textsRevision();
  // Titles and problem texts depend on the language, and all the fields on the store. A store
  // installed in place of the fallback, or newly loaded texts, therefore makes every cached
  // summary out of date. The stored pointer is only compared, never followed.
  if (store != summaryStore_ || language != summaryLanguage_) {
    ForgetSlotSummaries();
    summaryStore_ = store;
    summaryLanguage_ = language;
  }
  std::optional<SlotSummary>& summary = summaries_[static_cast<size_t>(id)];
  if (!summary) {
    // Not emplace(): clang sees the nested type as not yet default-constructible.
    summary = SlotSummary{};
    summary->empty = IsArchiveIsEmpty(id);
    // An empty slot is never called damaged, and its root is not opened to find out.
    summary->damaged = !summary->empty && IsArchiveDamaged(id);
    summary->title = GetArchiveItemShownTitle(id);
    summary->earlier = GetEarlierSaves(id);
  }
  return *summary;
}

// --- slots that cannot be read -----------------------------------------------------------------

bool ArchiveManager::IsArchiveDamaged(int id) {
  return ValidSlot(id) && Store().Reader(SlotRoot(id)).damaged();
}

// Gives an empty string when the slot is not damaged, so callers can use the text itself as the
// test.
std::string ArchiveManager::GetArchiveProblem(int id) {
  platform::RootLoad load = Store().Load(SlotRoot(id));
  if (load.state != platform::RootState::kDamaged) return "";
  std::string cause;
  // Damage and an unknown version get wording about the slot here, because StoreCauseText speaks
  // of the whole save file for those kinds. The other kinds share its text.
  switch (load.problemKind) {
    case platform::StoreProblem::kDamaged:
      cause = Said("store_cause_slot_damaged",
                   "It is damaged, or it was sealed with another password.", {});
      break;
    case platform::StoreProblem::kOtherVersion:
      cause = Said("store_cause_slot_other_version",
                   "It was written by a version of the game this one does not know.", {});
      break;
    default:
      cause = StoreCauseText(load.problemKind, load.problem);
  }
  return Said("store_slot_unreadable", "The save in slot {0} cannot be read. {1}",
              {std::to_string(id + 1), cause});
}

// Swaps the store's technical message for one in the player's language and leaves `problem` as it
// was. Log the result before passing it here, because the original words are gone afterwards.
platform::SaveResult ArchiveManager::Told(platform::SaveResult result) {
  if (!result) result.message = StoreCauseText(result.problem, result.message);
  return result;
}

std::string ArchiveManager::StoreCauseText(platform::StoreProblem kind, const std::string& words) {
  using platform::StoreProblem;
  const std::string where = Store().Location();
  // There is no default branch, so a compiler that warns about unhandled enumerators will point
  // here when a kind is added. Until it has a case, such a kind falls through to the store's own
  // words.
  switch (kind) {
    case StoreProblem::kDiskFull:
      // The English sentence has no {0}, but the location is passed all the same, so a translated
      // text may use it.
      return Said("store_cause_disk_full", "The disk is full.", {where});
    case StoreProblem::kReadOnly:
      return Said("store_cause_read_only", "The save folder or file is read-only: {0}", {where});
    case StoreProblem::kDamaged:
      return Said("store_cause_damaged", "The save file is damaged: {0}", {where});
    case StoreProblem::kOtherVersion:
      return Said("store_cause_other_version",
                  "The save file was written by another version of the game: {0}", {where});
    case StoreProblem::kWrongPassword:
      return Said("store_cause_wrong_password",
                  "The save password does not match the save file {0}.", {where});
    case StoreProblem::kBusy:
      return Said("store_cause_busy", "Another program holds the save file {0}.", {where});
    case StoreProblem::kDiskError:
      return Said("store_cause_disk_error", "The disk reported an error.", {where});
    case StoreProblem::kNone:
    case StoreProblem::kOther:
      break;
  }
  return words;
}

// Replaces an unreadable slot with one that has no sections. The title list is not touched, so the
// slot goes on showing its stored title until the first save gives it a new one.
platform::SaveResult ArchiveManager::StartArchiveAfresh(int id) {
  ForgetSlotSummaries();
  platform::SaveWriter writer = Store().Writer(SlotRoot(id), platform::WriteMode::kReplaceDamaged);
  // The unreadable save is kept among the earlier ones (another password may open it).
  writer.KeepVersions(keptVersions);
  platform::SaveResult result = writer.Commit();
  if (result) {
    platform::log::Warn("{} was unreadable and has been started afresh, as the player chose",
                        SlotName(id));
  }
  return Told(result);
}

// Looks at the store first and the slot list second, since a store that did not open says nothing
// useful about its list. An empty string means neither has a problem.
std::string ArchiveManager::StoreProblem() {
  std::string problem = Store().OpenProblem();
  if (!problem.empty()) {
    const platform::StoreProblem kind = Store().OpenProblemKind();
    // This kind has no translated cause, so the store's message is shown alone and not wrapped in
    // a second sentence.
    if (kind == platform::StoreProblem::kOther) return problem;
    return Said("store_not_kept",
                "Saves are not kept. {0} The game can be played, but nothing will be saved "
                "until this is put right.",
                {StoreCauseText(kind, problem)});
  }
  platform::SaveReader root = Store().Reader(kArchiveRoot);
  if (root.damaged()) {
    return Said("store_list_unreadable", "The list of save slots cannot be read. {0}",
                {StoreCauseText(platform::StoreProblem::kDamaged, root.problem())});
  }
  return "";
}

// --- saving ------------------------------------------------------------------------------------

platform::SaveResult ArchiveManager::SaveArchiveItem() {
  // Works in three stages: gather every text, compare with what this slot last committed, then
  // write the differences or everything. Nothing reaches the store before all texts are gathered.
  ForgetSlotSummaries();
  auto& game = GameManager::Instance();
  ArchiveSections s(game);
  const std::string slot = std::to_string(curArchiveId);
  // Every section's key and text, in one fixed order (the places in their list's order). The
  // keys of a slot are made once; a slot number outside the five (which no screen sets) makes
  // them afresh and keeps no texts.
  const bool known = curArchiveId >= 0 && curArchiveId < kSlotCount;
  SlotKeys spareKeys;
  SlotKeys& keys = known ? keys_[static_cast<size_t>(curArchiveId)] : spareKeys;
  // Holds pointers to the cached keys, not copies. The maps in SlotKeys must therefore keep an
  // entry at its address while others are added, and the record of the last save relies on the
  // same addresses from one save to the next.
  std::vector<std::pair<const std::string*, std::string>> texts;
  // The put calls below add 33 texts and each place adds one, so the vector does not have to grow:
  // 10 places make 43 texts in room for 58.
  texts.reserve(48 + game.playerData.placeList.size());
  auto put = [&](const char* pattern, std::string text) {
    auto key = keys.fixed.find(pattern);
    if (key == keys.fixed.end()) key = keys.fixed.emplace(pattern, Format(pattern, slot)).first;
    texts.emplace_back(&key->second, std::move(text));
  };
  put(kTramp, s.GetTrampValueArchiveString());
  put(kRobber, s.GetRobberArchiveString());
  put(kThiefBool, s.GetThiefBoolListArchiveString());
  put(kDungeonDeepset, s.GetDungeonDeepsetArchiveString());
  put(kWeapon, s.GetDefaultWeaponArchiveString());
  put(kWell, s.GetWellWaterAmountArchiveString());
  put(kCoolDown, s.GetCoolDownArchiveString());
  put(kToilet, s.GetToiletArchiveString());
  put(kMarshGasTank, s.GetMarshGasTankArchiveString());
  put(kCooker, s.GetCookerDataArchiveString());
  put(kEquip, s.GetEquipArchiveString());
  put(kTrade, s.GetTradeArchiveString());
  put(kSkill, s.GetSkillArchiveString());
  put(kDurable, s.GetDurableArchiveString());
  put(kPlaceOpen, s.GetPlaceOpenDataArchiveString());
  // The places stand between kPlaceOpen and kTrap, at the same point each time, because the
  // comparison further down goes by position.
  for (const std::string& place : game.playerData.placeList) {
    auto key = keys.places.find(place);
    if (key == keys.places.end())
      key = keys.places.emplace(place, Format(kPlace, slot, place)).first;
    texts.emplace_back(&key->second, s.GetPlaceDataArchiveString(place));
  }
  put(kTrap, s.GetTrapDataArchiveString());
  put(kCrop, s.GetCropArchiveString());
  put(kAlco, s.GetAlcoDataArchiveString());
  put(kEvent, s.GetEventArchiveString());
  put(kScience, s.GetScienceArchiveString());
  put(kPlayerState, s.GetPlayerStateAmountArchiveString());
  put(kBigBox, s.GetBigBoxArchiveString());
  put(kBag, s.GetBagDataArchiveString());
  put(kItemHandbook, s.GetItemHandbookDataArchiveString());
  put(kMstHandbook, s.GetMstHandbookDataArchiveString());
  put(kBuilding, s.GetBuildingDataArchiveString());
  put(kTime, s.GetCurTimeArchiveString());
  put(kCamp, s.GetCampArchiveString());
  put(kGeneration, s.GetGenerationStr());
  put(kSevenDayGift, s.GetSevenDayGiftArchiveString());
  put(kJournal, s.GetJournalArchiveString());
  // One title goes to two places: into the slot as a copy, from which a lost list can be rebuilt,
  // and into the list itself.
  const std::string title = game.GetCurArchiveTitle();
  put(kSlotTitleCopy, title);
  put(kSlotSavedAt, LocalTimeText(platform::AppContext::Current().clock().Local()));

  // Since the slot's last save nothing else touched it: only the texts that changed are
  // written (the store keeps the others, and says so when that no longer holds).
  const std::string root = SlotRoot(curArchiveId);
  // Used only for a slot number outside the range. It ends together with spareKeys, so the
  // pointers it receives never outlive the keys they point to.
  Committed spareRecord;
  Committed& last = known ? committed_[static_cast<size_t>(curArchiveId)] : spareRecord;
  // Read before the batch is built and sent along as `since`, so the store can tell when the slot
  // was written in between and refuse the partial batch as stale.
  const uint64_t stamp = Store().WriteStamp(root);
  auto batchOf = [&](bool onlyChanged) {
    platform::SaveWriter writer = Store().Writer(root);
    for (size_t i = 0; i < texts.size(); ++i) {
      const auto& [key, text] = texts[i];
      // Key and text must both match at the same index. With two places open kTrap is entry 17;
      // opening a third puts the new place there and moves kTrap to 18, so everything from 17 on
      // is written again. A shift costs extra writing but never leaves a changed text out.
      if (onlyChanged && i < last.texts.size() && last.texts[i].first == key &&
          last.texts[i].second == text)
        continue;
      writer.Write(*key, text);
    }
    writer.KeepVersions(keptVersions);
    platform::SaveWriter titles = Store().Writer(kArchiveRoot);
    titles.Write(SlotTitleKey(curArchiveId), title);
    // The slot and its title in one transaction: a crash leaves both old or both new.
    std::vector<platform::RootChanges> batch;
    batch.push_back(writer.TakeChanges());
    if (onlyChanged) batch.back().since = stamp;
    batch.push_back(titles.TakeChanges());
    return batch;
  };
  // A partial write needs a slot with a record and a stamp equal to the one noted after its last
  // commit. Zero stands for "no usable record", so a first save, or one after a failure, writes
  // everything.
  const bool onlyChanged = known && stamp != 0 && stamp == last.stamp;
  // Cleared before the attempt: if the save fails, the next one does not leave out texts on the
  // strength of a record that may no longer match the store.
  last.stamp = 0;
  platform::SaveResult result = Store().ApplyAll(batchOf(onlyChanged));
  // Something else wrote the slot after the stamp was read, so the texts left out cannot be
  // assumed to be there; all of them are sent.
  if (!result && result.stale) result = Store().ApplyAll(batchOf(false));
  if (!result && Store().Reader(kArchiveRoot).damaged() && RebuildArchiveRoot()) {
    // The title could not go into an unreadable list: the list was made again; save once more.
    result = Store().ApplyAll(batchOf(false));
  }
  if (!result) {
    platform::log::Error("slot {} was not saved: {}", curArchiveId + 1, result.message);
    // Already a whole sentence for the player, which is why SavePlayerData can show it as it is.
    result.message =
        Said("store_slot_not_saved", "Slot {0} was not saved. {1}",
             {std::to_string(curArchiveId + 1), StoreCauseText(result.problem, result.message)});
    return result;
  }
  // The texts are moved only here because each retry above builds its batch from them. The stamp
  // is read after the commit, so it belongs to exactly the texts being kept.
  last.texts = std::move(texts);
  last.stamp = Store().WriteStamp(root);
  return result;
}

std::optional<std::string> ArchiveManager::ComposeSlotTitle(const platform::SaveReader& slot,
                                                            int id) {
  // The title from the slot's time and generation, worked out on the game manager in the
  // player's language and the game manager put back as it was.
  const std::string n = std::to_string(id);
  std::string time = slot.TryReadText(Format(kTime, n)).value_or("");
  // The time section begins with day, hour and season offset: "12,6.5,0" gives d = 12, h = 6.5 and
  // o = 0. Further pieces are ignored.
  auto pieces = valuetext::Split(time, ',');
  int d = 0, o = 0, g = 0;
  float h = 0;
  // Every way out without a title comes before the game manager is touched, so nothing has to be
  // put back.
  if (pieces.size() < 3 || !sectiontext::ReadInt(pieces[0], d) ||
      !sectiontext::ReadReal(pieces[1], h) || !sectiontext::ReadInt(pieces[2], o)) {
    return std::nullopt;
  }
  std::string gen = slot.TryReadText(Format(kGeneration, n)).value_or("0");
  // A missing or malformed generation counts as 0 and does not cost the slot its title.
  if (!sectiontext::ReadInt(gen, g)) g = 0;
  auto& game = GameManager::Instance();
  const int day = game.day, generation = game.playerData.generation, offset = game.seasonOffset;
  const float hour = game.hour;
  const std::string season = game.curSeason;
  // Day and season offset are set before GetSeason runs, so the season is worked out from the
  // slot's values. If GetCurArchiveTitle comes to use another field, that field must be saved, set
  // and put back here too, or the running game would show in the titles of other slots.
  game.day = d;
  game.hour = h;
  game.seasonOffset = o;
  game.curSeason = game.GetSeason(d);
  game.playerData.generation = g;
  std::string title = game.GetCurArchiveTitle();
  // There must be no return between the assignments above and these: leaving early would let the
  // running game go on with the slot's day and generation.
  game.day = day;
  game.hour = hour;
  game.seasonOffset = offset;
  game.curSeason = season;
  game.playerData.generation = generation;
  return title;
}

std::string ArchiveManager::TitleOfStoredSlot(const platform::SaveReader& slot, int id) {
  const std::string n = std::to_string(id);
  // This is the title as worded when the slot was saved, whatever the language is now. An empty
  // copy counts as none.
  if (auto copy = slot.TryReadText(Format(kSlotTitleCopy, n)); copy && !copy->empty()) return *copy;
  // Slots saved before the title copy.
  return ComposeSlotTitle(slot, id).value_or(Localization::Instance().GetString("archive_null"));
}

std::string ArchiveManager::GetArchiveItemShownTitle(int id) {
  // A saved game's title in the player's language of now, not of the day it was saved; a slot
  // started over (no time saved yet) or unreadable keeps its stored title.
  if (Store().Exists(SlotRoot(id))) {
    platform::SaveReader slot = Store().Reader(SlotRoot(id));
    if (!slot.damaged()) {
      if (auto title = ComposeSlotTitle(slot, id)) return *title;
    }
  }
  // Also the way for an empty slot, which shows the placeholder kept in the list.
  return GetArchiveItemTitle(id);
}

platform::SaveResult ArchiveManager::RebuildArchiveRoot() {
  ForgetSlotSummaries();
  auto& store = Store();
  // Replace mode is needed because the root being written is the very one that cannot be read.
  platform::SaveWriter writer = store.Writer(kArchiveRoot, platform::WriteMode::kReplaceDamaged);
  const std::string empty = Localization::Instance().GetString("archive_null");
  for (int i = 0; i < kSlotCount; ++i) {
    // Slots that are missing or unreadable keep the placeholder; their own roots are only read,
    // never changed, here.
    std::string title = empty;
    if (store.Exists(SlotRoot(i))) {
      platform::SaveReader slot = store.Reader(SlotRoot(i));
      if (!slot.damaged()) title = TitleOfStoredSlot(slot, i);
    }
    writer.Write(SlotTitleKey(i), title);
  }
  // The player's earlier choice is lost with the unreadable list, so the switch goes back to on,
  // the same value GoOutSave assumes when nothing is stored.
  writer.Write(kGoOutSave, true);
  platform::SaveResult result = writer.Commit();
  if (result) {
    platform::log::Warn("the list of save slots could not be read and was rebuilt from the slots");
  } else {
    platform::log::Error("the list of save slots could not be rebuilt: {}", result.message);
  }
  return result;
}

platform::SaveResult ArchiveManager::SavePlayerData() {
  platform::SaveResult result = SaveArchiveItem();
  std::string tip = result ? Localization::Instance().GetString("game_save_tip") : result.message;
  // A failure stays up for 4 seconds against 1.2 for the usual tip, since it is a sentence the
  // player has to read.
  GlobalFunction::Instance().ShowTip(tip, result ? kSaveTipSeconds : 4.0f);
  return result;
}

// --- reading -----------------------------------------------------------------------------------

void ArchiveManager::ReadArchiveSections(ArchiveSections& s) {
  platform::SaveReader reader = Store().Reader(SlotRoot(curArchiveId));
  if (reader.damaged()) {
    // Nothing of it can be read; the game starts from the defaults, and the slot is kept as it
    // is (a save over it is refused until the player starts it afresh).
    std::string problem = GetArchiveProblem(curArchiveId);
    platform::log::Error("{}", problem);
    lastLoadProblems_.push_back(problem);
  }
  // A key the slot does not hold becomes an empty text, just as in ReadNewGame. This is how a save
  // without a journal loads with an empty one.
  ReadSections(s, [&](const char* pattern, const std::string& place) {
    return reader.TryReadText(GetCurArchiveSaveKey(pattern, place)).value_or("");
  });
}

void ArchiveManager::ReadSections(
    ArchiveSections& s, const std::function<std::string(const char*, const std::string&)>& read) {
  // A std::function cannot carry a default argument, so this wrapper supplies the empty place for
  // the single-key sections.
  auto text = [&](const char* pattern, const std::string& place = "") {
    return read(pattern, place);
  };
  auto& data = GameManager::Instance().playerData;
  // The order here is that of kReadOrder. A new section needs its call here, a put in
  // SaveArchiveItem and an entry in kReadOrder, or it will not be loaded, saved or cleared from
  // the settings store.
  s.InitItemHandbookData(text(kItemHandbook));
  s.InitItemMstHandbookData(text(kMstHandbook));
  s.InitGeneration(text(kGeneration));
  s.InitCamp(text(kCamp));
  s.InitTime(text(kTime));
  s.InitPlayerStateAmount(text(kPlayerState));
  s.InitBuildingData(text(kBuilding));
  s.InitBagData(text(kBag));
  s.InitBigBoxData(text(kBigBox));
  s.InitTrapData(text(kTrap));
  s.InitCropData(text(kCrop));
  s.InitAlcoData(text(kAlco));
  s.InitScience(text(kScience));
  s.InitEvent(text(kEvent));
  // Has to come before the loop, which reads contents for the places that placeList holds once
  // this is done.
  s.InitPlaceOpenData(false, text(kPlaceOpen));
  // Goes over a copy, so the loop stays valid even if reading a place changes placeList.
  for (const std::string& place : std::vector<std::string>(data.placeList)) {
    s.InitPlaceData(place, text(kPlace, place));
  }
  s.InitItemDurableData(text(kDurable));
  s.InitSkillData(text(kSkill));
  s.InitTradeData(text(kTrade));
  s.InitEquipData(text(kEquip));
  s.InitCoolDown(text(kCoolDown));
  s.InitToiletData(text(kToilet));
  s.InitCookerData(text(kCooker));
  s.InitDefaultWeapon(text(kWeapon));
  s.InitDungeonDeepset(text(kDungeonDeepset));
  s.InitThiefBoolList(text(kThiefBool));
  s.InitRobberData(text(kRobber));
  s.InitTrampValue(text(kTramp));
  s.InitMarshGasTankData(text(kMarshGasTank));
  s.InitSevenDayGift(text(kSevenDayGift));
  s.InitWellWaterAmount(text(kWell));
  s.InitJournal(text(kJournal));
  // Last, because the container sizes depend on the research and buildings read above.
  GameManager::Instance().InitAllSizes();
}

// Appends, so the problems of several passes add up. Clearing the list is left to the method that
// starts a load.
void ArchiveManager::KeepProblems(const ArchiveSections& sections) {
  lastLoadProblems_.insert(lastLoadProblems_.end(), sections.problems().begin(),
                           sections.problems().end());
}

// Fills the game manager from the current slot without BringUpGame and without a tip; the problems
// stay in lastLoadProblems_ for the caller.
void ArchiveManager::ReadArchiveItem() {
  lastLoadProblems_.clear();
  ArchiveSections sections(GameManager::Instance(), SlotName(curArchiveId));
  ReadArchiveSections(sections);
  KeepProblems(sections);
}

// Runs the same sections as a slot load with every text empty, so a new game and a slot without
// sections start alike. The store is not read.
void ArchiveManager::ReadNewGame() {
  lastLoadProblems_.clear();
  ArchiveSections sections(GameManager::Instance(), "a new game");
  ReadSections(sections, [](const char*, const std::string&) { return std::string(); });
  KeepProblems(sections);
}

// Gives each section an empty text, and InitPlaceOpenData true where ReadSections gives false.
// Single places, the seven-day gift and the journal are not run here; the marsh gas tank and the
// sizes follow in RunGameDataSections.
void ArchiveManager::RunLegacySections(ArchiveSections& s) {
  s.InitGeneration("");
  s.InitCamp("");
  s.InitTime("");
  s.InitBuildingData("");
  s.InitItemHandbookData("");
  s.InitItemMstHandbookData("");
  s.InitBagData("");
  s.InitBigBoxData("");
  s.InitPlayerStateAmount("");
  s.InitScience("");
  s.InitEvent("");
  s.InitTrapData("");
  s.InitCropData("");
  s.InitAlcoData("");
  s.InitPlaceOpenData(true, "");
  s.InitItemDurableData("");
  s.InitSkillData("");
  s.InitTradeData("");
  s.InitEquipData("");
  s.InitCoolDown("");
  s.InitToiletData("");
  s.InitWellWaterAmount("");
  s.InitCookerData("");
  s.InitDefaultWeapon("");
  s.InitDungeonDeepset("");
  s.InitThiefBoolList("");
  s.InitRobberData("");
  s.InitTrampValue("");
}

// Call it after RunLegacySections: the sizes are computed from the buildings and research set
// there.
void ArchiveManager::RunGameDataSections(ArchiveSections& s) {
  s.InitMarshGasTankData("");
  GameManager::Instance().InitAllSizes();
}

// Neither this nor InitGameData clears lastLoadProblems_. The caller clears it once beforehand, so
// what both report is kept.
void ArchiveManager::InitPlayerData() {
  ArchiveSections sections(GameManager::Instance(), "the earlier version's save");
  RunLegacySections(sections);
  KeepProblems(sections);
}

void ArchiveManager::InitGameData() {
  ArchiveSections sections(GameManager::Instance(), "the earlier version's save");
  RunGameDataSections(sections);
  KeepProblems(sections);
}

// Adds the events that buildings already standing should have set off, for a save that does not
// list them. HasEvent is asked first, so running it at every load adds no duplicates. It needs the
// buildings and events loaded before it.
void ArchiveManager::CheckMissionData() {
  auto& game = GameManager::Instance();
  auto& data = game.playerData;
  for (const MissionData& mission : DBManager::Instance().GetMissionDataArray()) {
    // "0" marks a mission that no building triggers.
    if (mission.buildingtrigger == "0") continue;
    if (game.HasEvent(mission.id)) continue;
    if (data.buildingUpdateDic.contains(mission.buildingtrigger))
      data.eventList.push_back(mission.id);
  }
  if (game.HasEvent("stone") && !game.HasEvent("stoneScroll3")) game.AddEvent("stoneScroll3");
}

void ArchiveManager::RestoeGameDataV2() {
  lastLoadProblems_.clear();
  // The slot is read inside the bring-up, sections first and the mission check after them; the tip
  // waits until the game is up.
  GameManager::Instance().BringUpGame([this](PlayerData&) {
    ArchiveSections sections(GameManager::Instance(), SlotName(curArchiveId));
    ReadArchiveSections(sections);
    KeepProblems(sections);
    CheckMissionData();
  });
  TellLoadProblems();
}

void ArchiveManager::TellLoadProblems() {
  if (lastLoadProblems_.empty()) return;
  std::string text = lastLoadProblems_.front();
  // One tip stands for all problems: with three of them it shows the first, followed by " (and 2
  // more)".
  if (lastLoadProblems_.size() > 1) {
    text += " (and " + std::to_string(lastLoadProblems_.size() - 1) + " more)";
  }
  GlobalFunction::Instance().ShowTip(text, 4.0f);
}

void ArchiveManager::RestoeGameData() {
  // Shows no tip of its own. InitGame decides whether the player hears about the store or about
  // these problems.
  lastLoadProblems_.clear();
  GameManager::Instance().BringUpGame([this](PlayerData&) {
    InitPlayerData();
    InitGameData();
    CheckMissionData();
  });
}

std::string ArchiveManager::GetGameArchiveString() {
  return ArchiveSections(GameManager::Instance()).GetGameArchiveString();
}

void ArchiveManager::ReadGameArchive(const std::string& text) {
  lastLoadProblems_.clear();
  // BringUpGame computes the container sizes again after the sections, so research and
  // buildings brought in by the text count.
  GameManager::Instance().BringUpGame([&](PlayerData&) {
    // These passes run before the text is applied, so a section the text does not bring keeps what
    // they set instead of being left over from the game that was running.
    InitPlayerData();
    InitGameData();
    ArchiveSections sections(GameManager::Instance(), "the archive text");
    sections.ApplyGameArchive(text);
    KeepProblems(sections);
  });
  TellLoadProblems();
}

std::string ArchiveManager::CheckGameArchive(const std::string& text) {
  // The text is read into a game of its own, so the running one is never touched.
  GameManager scratch;
  // The trial applies the text with the same ApplyGameArchive as the real import, so it meets the
  // same problems. An empty return means the text can be imported.
  ArchiveSections trial(scratch, "the archive text");
  const size_t known = trial.ApplyGameArchive(text);
  if (!trial.problems().empty()) return trial.problems().front();
  // No problem was found, but no known section either: an empty or unrelated text would otherwise
  // pass as a game.
  if (known == 0) return Localization::Instance().GetString("archive_text_not_game");
  return "";
}

std::string ArchiveManager::ImportGameArchive(const std::string& text) {
  // Must come before anything else, since reading the text replaces the running game and cannot be
  // undone here.
  if (std::string problem = CheckGameArchive(text); !problem.empty()) return problem;
  if (auto& hide = GameManager::Instance().hooks.hideAllScreens) hide();
  ReadGameArchive(text);
  platform::SaveResult saved = SavePlayerData();
  // When only the save fails, the imported game is already running; the message tells that it has
  // not been stored.
  return saved ? std::string() : saved.message;
}

platform::SaveResult ArchiveManager::RestartCurrentSlot() {
  // The reload depends on this: only a slot without sections loads as a new game. When clearing
  // fails, the method returns before the screens are hidden, and the running game goes on.
  platform::SaveResult cleared = ClearArchiveItem();
  if (!cleared) {
    GlobalFunction::Instance().ShowTip(cleared.message, 4.0f);
    return cleared;
  }
  if (auto& hide = GameManager::Instance().hooks.hideAllScreens) hide();
  RestoeGameDataV2();
  return cleared;
}

// --- start-up ----------------------------------------------------------------------------------

void ArchiveManager::DeleteLegacyGame() {
  auto& settings = platform::AppContext::Current().settings();
  const std::string& save = GameManager::Instance().curSave;
  // Place keys: every place the legacy game had open, and every place there is, so none stays.
  std::vector<std::string> places;
  // Read before the deletions, because kPlaceOpen is itself among the keys removed through
  // kReadOrder below.
  const std::string open = settings.GetString(Format(kPlaceOpen, save));
  for (std::string_view id : valuetext::Split(open, ',')) {
    std::string_view trimmed = valuetext::Trim(id);
    if (!trimmed.empty()) places.emplace_back(trimmed);
  }
  for (const PlaceData& place : DBManager::Instance().GetPlaceDataArray())
    places.push_back(place.id);
  // Here {0} is the earlier game's save name, not a slot number. A place that was open and is also
  // in the database is in the list twice; the second delete has nothing left to remove.
  for (const std::string& place : places) settings.DeleteKey(Format(kPlace, save, place));
  for (const char* pattern : kReadOrder) settings.DeleteKey(Format(pattern, save));
  settings.DeleteKey(kGoOutSave);
  if (!settings.Save())
    platform::log::Error("the settings store could not be written after the migration");
}

void ArchiveManager::ShowSelectArchive() {
  if (auto& show = GameManager::Instance().hooks.showSlotScreen) {
    show();
  } else {
    platform::log::Warn("no slot screen is installed to choose a save slot");
  }
}

void ArchiveManager::InitGame() {
  auto& game = GameManager::Instance();
  game.playerData = PlayerData{};
  Init();
  auto& settings = platform::AppContext::Current().settings();
  // The earlier game is recognised by its time section in the settings store; an absent or empty
  // one means there is nothing to move.
  bool legacy = !settings.GetString(Format(kTime, game.curSave), "").empty();
  bool root = Store().Exists(kArchiveRoot);
  // The list is rebuilt only if the store itself opened; otherwise the trouble is with the store,
  // not with the list.
  if (root && Store().Reader(kArchiveRoot).damaged() && Store().OpenProblem().empty()) {
    // The slots are intact and load; only their list is lost. Make it again from them.
    if (RebuildArchiveRoot()) {
      GlobalFunction::Instance().ShowTip(Localization::Instance().GetString("archive_list_rebuilt"),
                                         4.0f);
    }
  }
  // An existing slot list wins over an earlier game, so the move is tried only while there is no
  // list. That is why a failed move has to delete the list again.
  if (root || !legacy) {
    if (!root) CreateArchiveRoot();
    ShowSelectArchive();
    return;
  }
  // The game was last played with the version that kept its one game in the settings store:
  // bring it over into slot 0 and go on playing it there.
  curArchiveId = 0;
  // Tested before CreateArchiveRoot, so a store that cannot keep anything gets no slot list and
  // the old game is only played, not moved.
  if (std::string problem = Store().OpenProblem(); !problem.empty()) {
    // The store cannot keep anything (not opened, wrong password, damaged file): play the old
    // game, but leave it where it is so the move happens at a start where the store works.
    platform::log::Error("the earlier version's game is not moved: {}", problem);
    RestoeGameData();
    GlobalFunction::Instance().ShowTip(StoreProblem(), 4.0f);
    return;
  }
  CreateArchiveRoot();
  // The settings store holds this switch as a number: 1 or no entry is on, any other number is
  // off.
  SetGoOutSave(settings.GetInt(kGoOutSave, 1) == 1);
  RestoeGameData();
  TellLoadProblems();
  // Writes into slot 0, chosen above, and sets that slot's title in the list made a moment ago.
  platform::SaveResult saved = SaveArchiveItem();
  if (!saved) {
    // Keep the old game where it is, and take the new slot list away again so the next start
    // tries the move once more.
    platform::log::Error("the earlier version's game was not moved into {}: {}", SlotName(0),
                         saved.message);
    Store().Delete(kArchiveRoot);
    GlobalFunction::Instance().ShowTip(saved.message, 4.0f);
    return;
  }
  // Only after the slot is committed, so at each moment at least one stored copy of the game
  // exists.
  DeleteLegacyGame();
}
