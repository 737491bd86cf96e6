/*
 * Checks that platform::ReadFileText gives back a file's exact bytes, or nothing when the path is
 * missing or is a folder. The fixture gives each test a folder of its own, where Write places the
 * input. The pipe test feeds the reader from a second thread.
 */
#include "platform/assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class ReadFileTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs side by side out of each other's folder.
    dir_ = fs::temp_directory_path() /
           ("seasons-assets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& bytes) {
    fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  fs::path dir_;
};

TEST_F(ReadFileTextTest, GivesEveryByteOfTheFileAsItStands) {
  // Line ends, a NUL and a size past one read's buffer come back untouched.
  std::string bytes = "id\tname\r\nwood\tWood\n";
  // The counted form is needed: a plain "\0" literal would append as an empty string.
  bytes += std::string(1, '\0');
  for (int i = 0; bytes.size() < 10000; ++i) bytes += "row " + std::to_string(i) + "\n";
  for (const std::string& text : {std::string(), std::string("x"), bytes}) {
    auto read = platform::ReadFileText(Write("table.tsv", text));
    ASSERT_TRUE(read.has_value()) << text.size();
    EXPECT_EQ(*read, text);
  }
}

TEST_F(ReadFileTextTest, AMissingFileOrAFolderGivesNothing) {
  EXPECT_FALSE(platform::ReadFileText(dir_ / "missing.tsv").has_value());
  EXPECT_FALSE(platform::ReadFileText(dir_).has_value());
}

TEST_F(ReadFileTextTest, AStreamWithoutASizeIsReadToItsEnd) {
  // A named pipe reports no size: what the writer sends, in several pieces, is all read.
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string sent;
  for (int i = 0; sent.size() < 20000; ++i) sent += "line " + std::to_string(i) + "\n";
  // Opening a pipe for writing waits for a reader, so the writer needs its own thread; closing it
  // ends the read.
  std::thread writer([&] {
    std::ofstream out(pipe, std::ios::binary);
    for (size_t at = 0; at < sent.size(); at += 3000) out << sent.substr(at, 3000) << std::flush;
  });
  auto read = platform::ReadFileText(pipe);
  // Joined before the asserts, since leaving with a joinable thread would terminate the process.
  writer.join();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, sent);
}

}  // namespace
