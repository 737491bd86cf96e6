#pragma once
// The bodies of the fuzz targets: what each feeds its bytes to and which rules it checks
// afterwards. One fuzz/<name>.cpp per target calls one of these; tests/robustness replays the
// seed corpora and every input a crash was found with through the same functions.
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/soak/game_invariants.h"
#include "app/localization.h"
#include "data/global_function.h"
#include "data/table_loader.h"
#include "data/value_text.h"
#include "persistence/archive_sections.h"
#include "persistence/section_text.h"
#include "platform/save_store_sqlite.h"
#include "platform/scene/components.h"
#include "platform/scene/scene.h"
#include "web/http_gate.h"
#include "web/input.h"
#include "web/request_guard.h"
#include "world.h"

namespace fuzzing {

// --- tables ------------------------------------------------------------------------------------
// First byte: which table (low 7 bits) and whether it loads alone (high bit) or among the other
// nineteen shipped tables, so the cross-reference and consistency phases see real data.
inline int RunTableLoader(World&, const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& names = TableNames();
  const std::string& table = names[(data[0] & 0x7f) % names.size()];
  const bool alone = data[0] & 0x80;
  std::map<std::string, std::string> texts;
  if (!alone) texts = ShippedTables();
  texts[table] = Text(data + 1, size - 1);
  TableLoadOutput out = TableLoader::FromTexts(texts, /*missingIsEmpty=*/true);
  FUZZ_CHECK(out.result.ok() == (out.result.problems.empty()), table);
  if (out.result.ok()) FUZZ_CHECK(out.tables != nullptr, "no tables for a clean load of " + table);
  for (const TableProblem& p : out.result.problems) {
    FUZZ_CHECK(!p.message.empty(), "a problem without a message in " + table);
    FUZZ_CHECK(!p.file.empty(), "a problem without a file: " + p.message);
  }
  return 0;
}

// --- value lists -------------------------------------------------------------------------------
inline int RunValueLists(World&, const uint8_t* data, size_t size) {
  const std::string text = Text(data, size);
  GlobalFunction& gf = GlobalFunction::Instance();

  auto pairs = gf.SplitStringKeyValue(text);
  BrelkCountList counts = gf.SplitStringBrelkValue(text);
  BrelkWeightList weights = gf.SplitStringBrelkValueFloat(text);
  FUZZ_CHECK(pairs.size() == counts.size(), text);
  for (size_t i = 0; i < pairs.size(); ++i) {
    FUZZ_CHECK(pairs[i].first == counts[i].bKey && pairs[i].second == counts[i].bValue, text);
  }
  // Keys come out trimmed and without the separators; a list written back reads the same.
  std::string written;
  for (const auto& c : counts) {
    FUZZ_CHECK(c.bKey.find(',') == std::string::npos, c.bKey);
    FUZZ_CHECK(valuetext::Trim(c.bKey).size() == c.bKey.size(), "untrimmed key '" + c.bKey + "'");
    written += c.bKey + ":" + std::to_string(c.bValue) + ",";
  }
  if (written.find(':') != std::string::npos) {
    BrelkCountList again = gf.SplitStringBrelkValue(written);
    // A key holding a colon splits differently the second time; such keys are not ids.
    bool plainKeys = true;
    for (const auto& c : counts) plainKeys = plainKeys && c.bKey.find(':') == std::string::npos;
    if (plainKeys) FUZZ_CHECK(again == counts, written);
  }
  for (const auto& w : weights) FUZZ_CHECK(std::isfinite(w.bValue), w.bKey);

  // The section readers share the syntax: whatever they accept, GlobalFunction accepts alike.
  BrelkCountList sectionCounts;
  std::string bad;
  if (sectiontext::ReadCountPairs(text, sectionCounts, &bad)) {
    FUZZ_CHECK(sectionCounts == counts, text);
  }
  BrelkWeightList sectionWeights;
  if (sectiontext::ReadWeightPairs(text, sectionWeights, &bad)) {
    for (const auto& w : sectionWeights) FUZZ_CHECK(std::isfinite(w.bValue), w.bKey);
  }

  // List operations and draws on whatever came out.
  BrelkCountList scaled = counts;
  gf.BrelkValueListMul(scaled, 0.5f);
  gf.BrelkValueListMul(scaled, 3.0f);
  float total = gf.GetThingsTotalAmout(weights);
  (void)total;
  (void)gf.GetRandomThing(weights);
  BrelkWeightList stock = weights;
  BrelkWeightList drawn = gf.GetRandomThings(stock, 8);
  for (const auto& d : drawn) FUZZ_CHECK(std::isfinite(d.bValue), d.bKey);
  for (const auto& c : counts) (void)gf.GetValue(c.bKey);
  return 0;
}

// --- language files ----------------------------------------------------------------------------
inline int RunLanguageFile(World&, const uint8_t* data, size_t size) {
  const std::string text = Text(data, size);
  ParsedLanguageFile parsed = ParseLanguageFile(text);
  FUZZ_CHECK(parsed.keys.size() == parsed.entries.size(), "keys and entries disagree");
  for (const std::string& key : parsed.keys) {
    FUZZ_CHECK(parsed.entries.count(key) == 1, key);
    FUZZ_CHECK(!key.empty(), "an empty key");
    FUZZ_CHECK(key.find('=') == std::string::npos && key.find('\n') == std::string::npos, key);
    FUZZ_CHECK(valuetext::Trim(key).size() == key.size(), "untrimmed key '" + key + "'");
  }
  for (const auto& problem : parsed.problems) FUZZ_CHECK(problem.line >= 1, problem.message);
  for (const auto& [key, value] : parsed.entries) {
    std::optional<std::vector<int>> holes = LanguagePlaceholders(value);
    (void)Localization::FormatText(value, {"a", "b", "c"});
    (void)Localization::FormatText(value, {});
    (void)holes;
  }
  // The same text through the game's own loading path, as the English file.
  Localization& l = Localization::Instance();
  l.SetLanguageFiles({{"English", text}});
  l.SetLanguage(SystemLanguage::Spanish);  // away and back, so the file is read again
  l.SetLanguage(SystemLanguage::English);
  for (const std::string& key : parsed.keys) {
    FUZZ_CHECK(l.GetString(key) == parsed.entries.at(key), key);
  }
  (void)l.Format("tip_not_conform_2", "wood");
  // The shipped files stay out for the rest of this world: only this target runs in it.
  return 0;
}

// --- archive sections --------------------------------------------------------------------------
struct SectionCodec {
  const char* name;
  void (*read)(ArchiveSections&, const std::string&);
  std::string (*write)(const ArchiveSections&);
};

#define SEASONS_SECTION(name, reader, writer)                            \
  SectionCodec {                                                         \
    name, [](ArchiveSections& s, const std::string& t) { s.reader(t); }, \
        [](const ArchiveSections& s) { return s.writer(); }              \
  }

inline const std::vector<SectionCodec>& Sections() {
  static const std::vector<SectionCodec> all = {
      SEASONS_SECTION("itemhandbook", InitItemHandbookData, GetItemHandbookDataArchiveString),
      SEASONS_SECTION("msthandbook", InitItemMstHandbookData, GetMstHandbookDataArchiveString),
      SEASONS_SECTION("generation", InitGeneration, GetGenerationStr),
      SEASONS_SECTION("camp", InitCamp, GetCampArchiveString),
      SEASONS_SECTION("time", InitTime, GetCurTimeArchiveString),
      SEASONS_SECTION("playerstate", InitPlayerStateAmount, GetPlayerStateAmountArchiveString),
      SEASONS_SECTION("building", InitBuildingData, GetBuildingDataArchiveString),
      SEASONS_SECTION("bag", InitBagData, GetBagDataArchiveString),
      SEASONS_SECTION("bigbox", InitBigBoxData, GetBigBoxArchiveString),
      SEASONS_SECTION("trap", InitTrapData, GetTrapDataArchiveString),
      SEASONS_SECTION("crop", InitCropData, GetCropArchiveString),
      SEASONS_SECTION("alco", InitAlcoData, GetAlcoDataArchiveString),
      SEASONS_SECTION("science", InitScience, GetScienceArchiveString),
      SEASONS_SECTION("event", InitEvent, GetEventArchiveString),
      SectionCodec{"placeopen",
                   [](ArchiveSections& s, const std::string& t) { s.InitPlaceOpenData(false, t); },
                   [](const ArchiveSections& s) { return s.GetPlaceOpenDataArchiveString(); }},
      SEASONS_SECTION("durable", InitItemDurableData, GetDurableArchiveString),
      SEASONS_SECTION("skill", InitSkillData, GetSkillArchiveString),
      SEASONS_SECTION("trade", InitTradeData, GetTradeArchiveString),
      SEASONS_SECTION("equip", InitEquipData, GetEquipArchiveString),
      SEASONS_SECTION("cooldown", InitCoolDown, GetCoolDownArchiveString),
      SEASONS_SECTION("toilet", InitToiletData, GetToiletArchiveString),
      SEASONS_SECTION("cooker", InitCookerData, GetCookerDataArchiveString),
      SEASONS_SECTION("weapon", InitDefaultWeapon, GetDefaultWeaponArchiveString),
      SEASONS_SECTION("dungeonDeepset", InitDungeonDeepset, GetDungeonDeepsetArchiveString),
      SEASONS_SECTION("te_bool", InitThiefBoolList, GetThiefBoolListArchiveString),
      SEASONS_SECTION("robber", InitRobberData, GetRobberArchiveString),
      SEASONS_SECTION("tramp", InitTrampValue, GetTrampValueArchiveString),
      SEASONS_SECTION("marshgastank", InitMarshGasTankData, GetMarshGasTankArchiveString),
      SEASONS_SECTION("sevendaygift", InitSevenDayGift, GetSevenDayGiftArchiveString),
      SEASONS_SECTION("well", InitWellWaterAmount, GetWellWaterAmountArchiveString),
  };
  return all;
}
#undef SEASONS_SECTION

// The state of a new game, kept once so each input starts from it without a whole bring-up.
struct Baseline {
  PlayerData data;
  int day, seasonOffset, seasonNumber;
  float hour;
  std::string curSeason, nextSeason;

  static Baseline Take(const GameManager& gm) {
    return {gm.playerData, gm.day,       gm.seasonOffset, gm.seasonNumber,
            gm.hour,       gm.curSeason, gm.nextSeason};
  }
  void Restore(GameManager& gm) const {
    gm.playerData = data;
    gm.day = day;
    gm.seasonOffset = seasonOffset;
    gm.seasonNumber = seasonNumber;
    gm.hour = hour;
    gm.curSeason = curSeason;
    gm.nextSeason = nextSeason;
  }
};

inline const Baseline& NewGameBaseline() {
  static const Baseline baseline = Baseline::Take(GameManager::Instance());
  return baseline;
}

inline void CheckBroken(const std::vector<std::string>& broken, const std::string& context) {
  for (const std::string& line : broken) Fail(context + ": " + line);
}

// First byte: which section; the rest is its text. The place section ("placedata") takes
// "placeId|text". A section read from any text keeps the rules readers promise, and what it
// writes reads back to the same text, without complaint.
inline int RunSectionReaders(World&, const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  GameManager& gm = GameManager::Instance();
  const Baseline& baseline = NewGameBaseline();
  const auto& sections = Sections();
  const size_t choice = data[0] % (sections.size() + 1);
  const std::string text = Text(data + 1, size - 1);

  baseline.Restore(gm);
  if (choice == sections.size()) {
    // One place's contents.
    std::string place = "camp", placeText = text;
    if (size_t bar = text.find('|'); bar != std::string::npos) {
      place = text.substr(0, bar);
      placeText = text.substr(bar + 1);
    }
    {
      ArchiveSections s(gm);
      s.InitPlaceData(place, placeText);
    }
    CheckBroken(gamecheck::CheckState(gm, {false, false}), "place " + place);
    if (!DBManager::Instance().GetPlaceData(place)) return 0;
    std::string once = ArchiveSections(gm).GetPlaceDataArchiveString(place);
    baseline.Restore(gm);
    ArchiveSections again(gm);
    again.InitPlaceData(place, once);
    FUZZ_CHECK(again.problems().empty(), "own place text did not read: " + once);
    std::string twice = again.GetPlaceDataArchiveString(place);
    FUZZ_CHECK(once == twice, "place " + place + ": '" + once + "' became '" + twice + "'");
    return 0;
  }

  const SectionCodec& codec = sections[choice];
  {
    ArchiveSections s(gm);
    codec.read(s, text);
  }
  CheckBroken(gamecheck::CheckState(gm, {false, false}), codec.name);
  // Reads `written` into a new game that has the buildings and events of the state it came from
  // (the marsh-gas tank and the tramp are read only alongside those), and writes it again.
  auto reread = [&](const std::string& written, bool* clean) {
    PlayerData from = gm.playerData;
    baseline.Restore(gm);
    gm.playerData.buildingUpdateDic = from.buildingUpdateDic;
    gm.playerData.eventList = from.eventList;
    ArchiveSections s(gm);
    codec.read(s, written);
    *clean = s.problems().empty();
    return codec.write(s);
  };
  // Some shapes a text can have are not ones the writer produces (an empty list whose empty text
  // means the default, fewer thief flags than three); the first reading brings those to the
  // game's own form. From there, what the game writes reads back to the same text.
  bool clean = true;
  std::string once = reread(codec.write(ArchiveSections(gm)), &clean);
  if (once.empty()) return 0;  // the new-game default
  std::string twice = reread(once, &clean);
  FUZZ_CHECK(clean, std::string(codec.name) + ": own text did not read: '" + once + "'");
  FUZZ_CHECK(once == twice, std::string(codec.name) + ": '" + once + "' became '" + twice + "'");
  return 0;
}

// --- the archive text --------------------------------------------------------------------------
// Any text imports without breaking what readers promise; a game whose ids are all known writes
// a text that reads back to the same game.
inline int RunArchiveText(World&, const uint8_t* data, size_t size) {
  const std::string text = Text(data, size);
  GameManager& gm = GameManager::Instance();
  ArchiveManager::Instance().ReadGameArchive(text);
  CheckBroken(gamecheck::CheckState(gm, {false, false}), "import");
  if (!gamecheck::CheckState(gm, {false, true}).empty()) return 0;  // unknown ids: not a game
  // An imported text may leave a list empty whose empty text means its default (no open place,
  // no deepest floors); the game's own text of that state brings the defaults in. From then on
  // the game is one the game itself wrote, and it must read back exactly.
  ArchiveManager::Instance().ReadGameArchive(ArchiveManager::Instance().GetGameArchiveString());
  CheckBroken(gamecheck::CheckState(gm, {false, false}), "own text");
  CheckBroken(gamecheck::CheckArchiveRoundTrip(), "round trip");
  return 0;
}

// --- the save store's sealed rows --------------------------------------------------------------
// A row of the save database is either the one that was committed, or refused as a whole: a
// tampered row never reads as some of its keys. Two ways in:
//   first byte even: the bytes replace parts of a committed row (format, salt, nonce, tag and
//                    sealed bytes, in that order, each led by a length byte);
//   first byte odd:  the bytes are sealed properly under the row's key and stored, so the map
//                    decoder behind the seal sees them (a well-formed map reads, nothing else).
class SealedRows {
 public:
  SealedRows() {
    dir_ = std::filesystem::temp_directory_path() / ("seasons-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "save.db";
    std::filesystem::remove(file_);
    std::string error;
    store_ = platform::SqliteSaveStore::Open({file_, "fuzz", 1}, &error);
    if (!store_) Abort("open: " + error);
    platform::SaveWriter w = store_->Writer("archive0");
    w.Write("save:0bag", "axe:1,water:2,bread:2,");
    w.Write("save:0time", "1,6,0");
    w.Write("gooutsavegame", true);
    if (!w.Commit()) Abort("commit");
    committed_ = store_->Load("archive0").values;
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      Abort("second connection");
    }
    sqlite3_busy_timeout(db_, 2000);
    original_ = Row();
  }
  ~SealedRows() {
    if (db_) sqlite3_close(db_);
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  struct RowBytes {
    int64_t format = 1;
    std::string salt, nonce, tag, sealed;
  };

  RowBytes Row() {
    RowBytes r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT format, salt, nonce, tag, sealed FROM roots WHERE name='archive0'",
                       -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
      r.format = sqlite3_column_int64(st, 0);
      auto col = [&](int i) {
        const void* p = sqlite3_column_blob(st, i);
        return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(st, i))
                 : std::string();
      };
      r.salt = col(1);
      r.nonce = col(2);
      r.tag = col(3);
      r.sealed = col(4);
    }
    sqlite3_finalize(st);
    return r;
  }
  void Put(const RowBytes& r) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "UPDATE roots SET format=?1, salt=?2, nonce=?3, tag=?4, sealed=?5 "
                       "WHERE name='archive0'",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, r.format);
    sqlite3_bind_blob(st, 2, r.salt.data(), static_cast<int>(r.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 3, r.nonce.data(), static_cast<int>(r.nonce.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 4, r.tag.data(), static_cast<int>(r.tag.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 5, r.sealed.data(), static_cast<int>(r.sealed.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) Abort(sqlite3_errmsg(db_));
    sqlite3_finalize(st);
  }

  platform::SqliteSaveStore& store() { return *store_; }
  const RowBytes& original() const { return original_; }
  const platform::SaveValues& committed() const { return committed_; }

 private:
  [[noreturn]] static void Abort(const std::string& why) {
    std::fprintf(stderr, "save-row fuzz set-up failed: %s\n", why.c_str());
    std::abort();
  }
  std::filesystem::path dir_, file_;
  std::unique_ptr<platform::SqliteSaveStore> store_;
  sqlite3* db_ = nullptr;
  RowBytes original_;
  platform::SaveValues committed_;
};

// The seal of the save store, rebuilt from its documented layout: AES-256-GCM under a key from
// HKDF-SHA256(master, root salt, "seasons/save-store/root\0" + root), the root name as
// associated data, the master key PBKDF2-HMAC-SHA256(password, database salt, rounds).
inline bool SealForTest(const std::string& password, const std::string& dbSalt, int rounds,
                        const std::string& root, const std::string& rootSalt,
                        const std::string& nonce, const std::string& plain, std::string& sealed,
                        std::string& tag) {
  auto u = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  unsigned char master[32], key[32];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), u(dbSalt),
                        static_cast<int>(dbSalt.size()), rounds, EVP_sha256(), 32, master) != 1) {
    return false;
  }
  std::string info = "seasons/save-store/root";
  info.push_back('\0');
  info += root;
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  EVP_KDF_CTX* kctx = EVP_KDF_CTX_new(kdf);
  EVP_KDF_free(kdf);
  char digest[] = "SHA256";
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, master, sizeof master),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(rootSalt.data()),
                                        rootSalt.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, info.data(), info.size()),
      OSSL_PARAM_construct_end()};
  bool ok = kctx && EVP_KDF_derive(kctx, key, sizeof key, params) == 1;
  EVP_KDF_CTX_free(kctx);
  if (!ok || nonce.size() != 12) return false;
  sealed.assign(plain.size(), '\0');
  tag.assign(16, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int len = 0;
  ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) == 1 &&
       EVP_EncryptInit_ex(ctx, nullptr, nullptr, key, u(nonce)) == 1 &&
       EVP_EncryptUpdate(ctx, nullptr, &len, u(root), static_cast<int>(root.size())) == 1 &&
       EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(sealed.data()), &len, u(plain),
                         static_cast<int>(plain.size())) == 1 &&
       EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(sealed.data()) + len, &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1;
  EVP_CIPHER_CTX_free(ctx);
  return ok;
}

// The key-stretch salt the database keeps in its meta table.
inline std::string DatabaseSalt(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string salt;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM store_meta WHERE name='kdf_salt'", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
      salt.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                  sqlite3_column_bytes(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return salt;
}

inline SealedRows& Rows() {
  static std::unique_ptr<SealedRows> rows = std::make_unique<SealedRows>();
  return *rows;
}

inline int RunSaveBlob(World&, const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SealedRows& rows = Rows();
  SealedRows::RowBytes row = rows.original();
  const bool sealProperly = data[0] & 1;
  size_t pos = 1;
  auto take = [&](std::string& field) {
    if (pos >= size) return;
    size_t n = data[pos++];
    if (n == 255) n = size - pos;  // the rest
    n = std::min(n, size - pos);
    field.assign(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
  };
  if (!sealProperly) {
    std::string format;
    take(format);
    if (!format.empty()) row.format = static_cast<unsigned char>(format[0]);
    take(row.salt);
    take(row.nonce);
    take(row.tag);
    take(row.sealed);
    rows.Put(row);
    platform::RootLoad load = rows.store().Load("archive0");
    const bool same = row.format == rows.original().format && row.salt == rows.original().salt &&
                      row.nonce == rows.original().nonce && row.tag == rows.original().tag &&
                      row.sealed == rows.original().sealed;
    if (same) {
      FUZZ_CHECK(load.state == platform::RootState::kReadable, "the committed row did not read");
      FUZZ_CHECK(load.values == rows.committed(), "the committed row read differently");
    } else {
      FUZZ_CHECK(load.state == platform::RootState::kDamaged, "a tampered row was accepted");
      FUZZ_CHECK(load.values.empty(), "a tampered row was half-read");
      FUZZ_CHECK(!load.problem.empty(), "a tampered row was refused without a reason");
    }
  } else {
    static const std::string dbSalt = DatabaseSalt(rows.store().file());
    const std::string plain = Text(data + 1, size - 1);
    std::string sealed, tag;
    if (!SealForTest("fuzz", dbSalt, 1, "archive0", row.salt, row.nonce, plain, sealed, tag)) {
      Fail("could not seal the test row");
      return 0;
    }
    row.sealed = sealed;
    row.tag = tag;
    rows.Put(row);
    platform::RootLoad load = rows.store().Load("archive0");
    if (load.state == platform::RootState::kReadable) {
      // It read: writing it again must give a root that reads the same.
      platform::SaveWriter w = rows.store().Writer("archive0");
      if (!w.Commit()) Fail("a readable root could not be written again");
      platform::RootLoad back = rows.store().Load("archive0");
      FUZZ_CHECK(back.state == platform::RootState::kReadable && back.values == load.values,
                 "a root did not survive being written again");
    } else {
      FUZZ_CHECK(load.state == platform::RootState::kDamaged, "a present root read as missing");
      FUZZ_CHECK(load.values.empty(), "a malformed map was half-read");
    }
  }
  rows.Put(rows.original());
  return 0;
}

// --- browser input -----------------------------------------------------------------------------
// A small canvas with one control of each kind; any request body is parsed and, when it parses,
// applied. Refusals are 4xx; whatever is applied leaves every control in its valid range.
class InputCanvas {
 public:
  explicit InputCanvas(platform::Scene& scene) {
    platform::Node& root = scene.uiRoot();
    panel_ = root.CreateChild("Fuzz");
    auto* btn = panel_->CreateChild("Btn");
    btn->AddComponent<platform::Button>()->onClick().AddListener([this] { ++taps_; });
    auto* off = panel_->CreateChild("OffBtn");
    off->AddComponent<platform::Button>()->SetInteractable(false);
    auto* hidden = panel_->CreateChild("Hidden");
    hidden->AddComponent<platform::Button>();
    hidden->SetActive(false);
    toggle_ = panel_->CreateChild("Toggle")->AddComponent<platform::Toggle>();
    slider_ = panel_->CreateChild("Slider")->AddComponent<platform::Slider>();
    slider_->SetRange(0, 10);
    slider_->SetWholeNumbers(true);
    free_ = panel_->CreateChild("FreeSlider")->AddComponent<platform::Slider>();
    free_->SetRange(-1, 1);
    dropdown_ = panel_->CreateChild("Dropdown")->AddComponent<platform::Dropdown>();
    dropdown_->SetOptions({"a", "b", "c"});
    field_ = panel_->CreateChild("Field")->AddComponent<platform::InputField>();
    field_->SetCharacterLimit(16);
    panel_->CreateChild("Plain");
  }

  void Check() const {
    FUZZ_CHECK(slider_->value() >= 0 && slider_->value() <= 10 &&
                   slider_->value() == std::floor(slider_->value()),
               std::to_string(slider_->value()));
    FUZZ_CHECK(std::isfinite(free_->value()) && free_->value() >= -1 && free_->value() <= 1,
               std::to_string(free_->value()));
    FUZZ_CHECK(dropdown_->value() >= 0 && dropdown_->value() < 3,
               std::to_string(dropdown_->value()));
    FUZZ_CHECK(field_->text().size() <= 16 * 4, "the text field took more than its limit");
  }

 private:
  platform::Node* panel_;
  platform::Toggle* toggle_;
  platform::Slider* slider_;
  platform::Slider* free_;
  platform::Dropdown* dropdown_;
  platform::InputField* field_;
  int taps_ = 0;
};

inline int RunWebInput(World& world, const uint8_t* data, size_t size) {
  // One canvas per world (the replay tests make a world per test).
  static std::unique_ptr<InputCanvas> canvas;
  static int canvasWorld = -1;
  if (canvasWorld != world.id()) {
    canvas = std::make_unique<InputCanvas>(world.context().scene());
    canvasWorld = world.id();
  }
  const std::string body = Text(data, size);
  auto parsed = web::ParseInput(body);
  if (auto* refused = std::get_if<web::InputResult>(&parsed)) {
    FUZZ_CHECK(refused->status >= 400 && refused->status < 500, body);
    FUZZ_CHECK(!refused->error.empty(), "a refusal without a reason");
    return 0;
  }
  const web::InputCommand& cmd = std::get<web::InputCommand>(parsed);
  web::InputHooks hooks;
  hooks.onViewport = [&](double w, double h) {
    FUZZ_CHECK(std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1, body);
  };
  web::InputResult result = web::ApplyInput(world.context().scene(), cmd, hooks);
  FUZZ_CHECK(result.status == 200 || (result.status >= 400 && result.status < 500), body);
  canvas->Check();
  return 0;
}

// --- the request guard ---------------------------------------------------------------------------

// The bytes of a connection: heads (with their bodies and whatever follows, pipelined) read by the
// gate's head reader, then screened by the guard as every request is before a route sees it.
inline int RunRequestGuard(World&, const uint8_t* data, size_t size) {
  static const std::string kToken(64, 'a');
  static const web::RequestGuard guard(kToken, 8123);
  web::HeadLimits limits;
  limits.maxHeadBytes = 2048;  // small, so the fuzzer reaches the bounds
  limits.maxHeaders = 16;
  limits.maxTargetBytes = 512;
  limits.maxBodyBytes = 1024;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int request = 0; request < 4 && !rest.empty(); ++request) {
    web::HeadParse parse = web::ParseHead(rest, limits);
    if (parse.state == web::HeadParse::State::kRefused) {
      FUZZ_CHECK(parse.refusal.status >= 400 && parse.refusal.status < 600,
                 std::string(rest.substr(0, 200)));
      FUZZ_CHECK(!parse.refusal.message.empty(), "a refusal without a reason");
      std::string answer = web::RefusalResponse(parse.refusal);
      FUZZ_CHECK(answer.rfind("HTTP/1.1 " + std::to_string(parse.refusal.status) + " ", 0) == 0,
                 answer);
      FUZZ_CHECK(answer.find("Connection: close\r\n") != std::string::npos, answer);
      FUZZ_CHECK(answer.find(web::SecurityHeaderLines()) != std::string::npos, answer);
      return 0;
    }
    if (parse.state == web::HeadParse::State::kIncomplete) {
      // Waiting for more is only allowed within the bounds.
      FUZZ_CHECK(rest.size() <= limits.maxHeadBytes + 3, "an unbounded head was still waited for");
      return 0;
    }
    const web::RequestHead& head = parse.head;
    FUZZ_CHECK(parse.headBytes <= rest.size(), "the head is longer than the bytes");
    FUZZ_CHECK(head.headers.size() <= limits.maxHeaders, "more header lines than the bound");
    FUZZ_CHECK(head.contentLength <= limits.maxBodyBytes, "a body beyond the bound");
    FUZZ_CHECK(head.method != "POST" || head.hasContentLength, "a post without a length");
    FUZZ_CHECK(!head.Has("transfer-encoding"), "a chunked body");
    FUZZ_CHECK(!head.target.empty() && head.target.front() == '/' &&
                   head.target.size() <= limits.maxTargetBytes,
               head.target);
    for (const auto& [name, value] : head.headers) {
      FUZZ_CHECK(!name.empty(), "an empty header name");
      for (char c : name)
        FUZZ_CHECK(!(c >= 'A' && c <= 'Z'), "a header name not in lower case: " + name);
      FUZZ_CHECK(value.find_first_of(std::string("\r\n\0", 3)) == std::string::npos,
                 "a line break in " + name);
    }
    // The head alone reads the same as the head with what follows it.
    web::HeadParse alone = web::ParseHead(rest.substr(0, parse.headBytes), limits);
    FUZZ_CHECK(alone.state == web::HeadParse::State::kComplete &&
                   alone.headBytes == parse.headBytes && alone.head.headers == head.headers &&
                   alone.head.target == head.target,
               "the head reads differently without its body");
    std::optional<web::Refusal> refused = web::ScreenRequest(guard, head);
    if (refused) {
      FUZZ_CHECK(refused->status >= 400 && refused->status < 500, refused->message);
      FUZZ_CHECK(!refused->message.empty(), "a refusal without a reason");
    } else {
      // What passes carries this launch's token, names the server and comes from its own page.
      FUZZ_CHECK(guard.HostAllowed(head.Header("host")), std::string(head.Header("host")));
      FUZZ_CHECK(guard.TokenAllowed(head.Query("token"), head.Header("x-seasons-token"),
                                    head.Header("authorization"), head.Header("cookie")),
                 "passed without the token");
      FUZZ_CHECK(!head.Has("origin") || guard.OriginAllowed(head.Header("origin")),
                 "a foreign origin passed");
      FUZZ_CHECK(head.method == "GET" || head.method == "HEAD" || head.method == "POST",
                 head.method);
      FUZZ_CHECK(head.method != "POST" ||
                     web::RequestGuard::IsJsonContentType(head.Header("content-type")),
                 "a post that is not JSON passed");
    }
    size_t used = parse.headBytes + head.contentLength;
    if (used > rest.size()) return 0;  // the body is still coming
    rest.remove_prefix(used);
  }
  return 0;
}

}  // namespace fuzzing
