/*
 * Checks that settings keep their values and kinds from one store to the next, and that a bad file
 * or a failed save costs as little as possible. The file tests work in a folder of their own: they
 * write through one store, or put raw bytes in place, then open another store on the same path to
 * see what really reached the disk. Values set on a store stay in memory until Save, which can
 * itself be put off by Hold until Release. The memory store is checked for the same replacing and
 * deleting of keys.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture running side by side do
    // not touch each other's files.
    dir_ =
        fs::temp_directory_path() /
        ("seasons-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Only the path is set; no file exists until a test saves or writes one, which is what the
    // first-start case relies on.
    file_ = dir_ / "settings.json";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Replaces the whole file, in binary mode so that the damaged inputs reach the disk byte for
  // byte.
  void WriteRaw(const std::string& text) {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // A file that cannot be opened gives an empty string, not an error.
  std::string ReadRaw() const {
    std::ifstream in(file_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(FileSettingsStoreTest, ValuesSurviveAReopenWithTheirKinds) {
  {
    platform::FileSettingsStore store(file_);
    EXPECT_TRUE(store.loadProblem().empty());
    store.SetString("systemLanguage", "ChineseT");
    // All digits, yet it must come back as text; as a number it would not fit a 32-bit int.
    store.SetString("userTimeId", "1700000000000057");
    store.SetInt("EnterGameNumber_u", 3);
    store.SetFloat("musicVolume", 0.25f);
    // Covers characters outside ASCII, quotes and a line break, which must survive the trip
    // through JSON.
    store.SetString("name", "营地 \"north\"\n");
    ASSERT_TRUE(store.Save());
  }
  platform::FileSettingsStore again(file_);
  EXPECT_TRUE(again.loadProblem().empty());
  EXPECT_EQ(again.GetString("systemLanguage"), "ChineseT");
  EXPECT_EQ(again.GetString("userTimeId"), "1700000000000057");
  EXPECT_EQ(again.GetInt("EnterGameNumber_u"), 3);
  EXPECT_FLOAT_EQ(again.GetFloat("musicVolume"), 0.25f);
  EXPECT_EQ(again.GetString("name"), "营地 \"north\"\n");
  // A value is read only as the kind it was stored as.
  EXPECT_EQ(again.GetInt("systemLanguage", -1), -1);
  EXPECT_EQ(again.GetString("EnterGameNumber_u", "none"), "none");
}

TEST_F(FileSettingsStoreTest, NoFileIsAFirstStartNotAProblem) {
  platform::FileSettingsStore store(file_);
  EXPECT_TRUE(store.loadProblem().empty());
  EXPECT_FALSE(store.HasKey("systemLanguage"));
  EXPECT_EQ(store.GetInt("EnterGameNumber_u", 0), 0);
}

TEST_F(FileSettingsStoreTest, ADamagedFileIsReportedAndReplacedByDefaults) {
  // Two inputs do not parse, one cut off inside a string and one made of control bytes. The other
  // two are valid JSON but not an object at the top, which counts as damage just the same.
  for (const std::string damaged :
       {"{\"systemLanguage\": {\"s\": \"Eng", "[1, 2, 3]", "\x01\x02", "\"just text\""}) {
    WriteRaw(damaged);
    platform::FileSettingsStore store(file_);
    EXPECT_FALSE(store.loadProblem().empty()) << damaged;
    EXPECT_FALSE(store.HasKey("systemLanguage"));
    // The game goes on: new values are kept and saved over the damaged file.
    store.SetString("systemLanguage", "English");
    ASSERT_TRUE(store.Save());
    platform::FileSettingsStore reopened(file_);
    EXPECT_TRUE(reopened.loadProblem().empty());
    EXPECT_EQ(reopened.GetString("systemLanguage"), "English");
  }
}

// A good entry is an object with exactly one kind, "s", "i" or "f", and a value that fits it. Here
// b is a bare number, c holds text under "i" and d names two kinds, so these three are dropped
// while a and e are kept.
TEST_F(FileSettingsStoreTest, EntriesOfAnUnknownShapeAreSkippedTheRestIsKept) {
  WriteRaw(
      R"({"a": {"s": "ok"}, "b": 5, "c": {"i": "x"}, "d": {"i": 4, "s": "y"}, "e": {"f": 1.5}})");
  platform::FileSettingsStore store(file_);
  EXPECT_EQ(store.GetString("a"), "ok");
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_FALSE(store.HasKey("d"));
  EXPECT_FLOAT_EQ(store.GetFloat("e"), 1.5f);
}

TEST_F(FileSettingsStoreTest, SaveReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  platform::FileSettingsStore store(file_);
  store.SetInt("kept", 1);
  store.SetInt("dropped", 2);
  ASSERT_TRUE(store.Save());
  // Removes the key from memory only; the file loses it at the next Save.
  store.DeleteKey("dropped");
  ASSERT_TRUE(store.Save());

  platform::FileSettingsStore reopened(file_);
  EXPECT_TRUE(reopened.HasKey("kept"));
  EXPECT_FALSE(reopened.HasKey("dropped"));
  // Looks at everything in the folder, so a temporary file is caught whatever its name.
  for (auto& entry : fs::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename(), "settings.json") << "left behind: " << entry.path();
  }
}

TEST_F(FileSettingsStoreTest, ALeftoverFromAnInterruptedSaveDoesNotMatter) {
  {
    platform::FileSettingsStore store(file_);
    store.SetString("systemLanguage", "Spanish");
    ASSERT_TRUE(store.Save());
  }
  // A crash after writing part of the temporary file but before the rename.
  {
    std::ofstream partial(dir_ / "settings.json.tmp", std::ios::binary);
    partial << "{\"systemLang";
  }
  // The cut-off temporary file is not taken for the settings: loading reports no problem and gives
  // the last complete save.
  platform::FileSettingsStore store(file_);
  EXPECT_TRUE(store.loadProblem().empty());
  EXPECT_EQ(store.GetString("systemLanguage"), "Spanish");
  store.SetInt("EnterGameNumber_u", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(dir_ / "settings.json.tmp"));
  // Reads the file itself, as the store would answer from memory even if nothing had been written.
  EXPECT_NE(ReadRaw().find("EnterGameNumber_u"), std::string::npos);
}

TEST_F(FileSettingsStoreTest, AFailedSaveIsReportedAndTheOldFileStays) {
  // The settings path is taken by a folder: the new file cannot be moved into place.
  fs::path blocked = dir_ / "blocked";
  // The inner folder keeps the blocked one from being empty, so a plain remove could not clear the
  // way either.
  fs::create_directories(blocked / "inside");
  platform::FileSettingsStore store(blocked);
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  // A failed save also takes its own temporary file away.
  EXPECT_FALSE(fs::exists(dir_ / "blocked.tmp"));
}

TEST_F(FileSettingsStoreTest, SaveCreatesMissingFolders) {
  fs::path nested = dir_ / "a" / "b" / "settings.json";
  platform::FileSettingsStore store(nested);
  store.SetString("k", "v");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(platform::FileSettingsStore(nested).GetString("k"), "v");
}

TEST(MemorySettingsStore, DeleteKeyAndDeleteAll) {
  platform::MemorySettingsStore store;
  store.SetString("a", "1");
  store.SetInt("b", 2);
  store.SetInt("b", 3);  // a second set replaces
  EXPECT_EQ(store.GetInt("b"), 3);
  store.SetString("b", "text");  // and may change the kind
  // A key holds one value whatever its kind, so setting text discards the 3 and the int read falls
  // back to its default.
  EXPECT_EQ(store.GetInt("b", -1), -1);
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
}

TEST_F(FileSettingsStoreTest, SavingWhatTheFileHoldsWritesNothing) {
  {
    platform::FileSettingsStore store(file_);
    store.SetInt("n", 1);
    ASSERT_TRUE(store.Save());
  }
  platform::FileSettingsStore store(file_);
  fs::remove(file_);  // a write would bring it back
  // Equal to what was loaded, so Save succeeds without writing. The comparison is with the loaded
  // values, not with the disk, where the file is now gone.
  store.SetInt("n", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_));
  // A real difference makes the next Save write, which brings the file back.
  store.SetInt("n", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(platform::FileSettingsStore(file_).GetInt("n"), 2);
}

TEST_F(FileSettingsStoreTest, AHeldStoreWritesOnceOnRelease) {
  platform::FileSettingsStore store(file_);
  store.Hold();
  store.SetString("language", "Spanish");
  // While held, true does not mean the values are on disk; the file is still absent after two such
  // saves.
  EXPECT_TRUE(store.Save());
  store.SetInt("launches", 3);
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(fs::exists(file_));
  // The postponed write happens here and must carry the values from both saves.
  EXPECT_TRUE(store.Release());
  platform::FileSettingsStore reread(file_);
  EXPECT_EQ(reread.GetString("language"), "Spanish");
  EXPECT_EQ(reread.GetInt("launches"), 3);
  // Released, each save goes to the file again.
  store.SetInt("launches", 4);
  store.Save();
  EXPECT_EQ(platform::FileSettingsStore(file_).GetInt("launches"), 4);
}

}  // namespace
