#include "web/broadcast.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

Messages Read(web::Broadcast::Reader& reader) {
  Messages out;
  reader.Next(std::chrono::milliseconds(10), [&](const std::string& e, const std::string& d) {
    out.emplace_back(e, d);
    return true;
  });
  return out;
}

TEST(Broadcast, ANewReaderStartsWithTheLatestSnapshotThenDiffs) {
  web::Broadcast feed;
  feed.PublishFull(5, "full5");
  feed.PublishScene(5, 7, "diff5-7", "full7");
  web::Broadcast::Reader reader(feed);
  EXPECT_EQ(Read(reader), (Messages{{"snapshot", "full7"}}));
  feed.PublishScene(7, 9, "diff7-9", "full9");
  feed.PublishEffect("sound");
  EXPECT_EQ(Read(reader), (Messages{{"diff", "diff7-9"}, {"effect", "sound"}}));
  EXPECT_EQ(reader.heldRevision(), 9u);
  EXPECT_TRUE(Read(reader).empty());
}

TEST(Broadcast, ReaderWaitsForTheFirstSnapshot) {
  web::Broadcast feed;
  web::Broadcast::Reader reader(feed);
  EXPECT_TRUE(Read(reader).empty());
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    feed.PublishFull(3, "full3");
  });
  Messages got;
  reader.Next(std::chrono::seconds(5), [&](const std::string& e, const std::string& d) {
    got.emplace_back(e, d);
    return true;
  });
  later.join();
  EXPECT_EQ(got, (Messages{{"snapshot", "full3"}}));
}

TEST(Broadcast, AReaderThatFellBehindGetsTheLatestSnapshot) {
  web::Broadcast feed;
  feed.PublishFull(1, "full1");
  web::Broadcast::Reader reader(feed);
  Read(reader);
  for (uint64_t r = 1; r < 1000; ++r) {
    feed.PublishScene(r, r + 1, "d", "full" + std::to_string(r + 1));
  }
  Messages got = Read(reader);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), (std::pair<std::string, std::string>{"snapshot", "full1000"}));
  EXPECT_EQ(reader.heldRevision(), 1000u);
}

TEST(Broadcast, StopAndCancelEndTheWait) {
  web::Broadcast feed;
  feed.PublishFull(1, "full1");
  web::Broadcast::Reader a(feed), b(feed);
  Read(a);
  Read(b);
  a.Cancel();
  EXPECT_FALSE(a.Next(std::chrono::seconds(5), [](auto&, auto&) { return true; }));
  feed.Stop();
  EXPECT_FALSE(b.Next(std::chrono::seconds(5), [](auto&, auto&) { return true; }));
}

TEST(Broadcast, AFailedSendEndsTheReader) {
  web::Broadcast feed;
  feed.PublishFull(1, "full1");
  web::Broadcast::Reader reader(feed);
  EXPECT_FALSE(reader.Next(std::chrono::milliseconds(10), [](auto&, auto&) { return false; }));
}

}  // namespace
