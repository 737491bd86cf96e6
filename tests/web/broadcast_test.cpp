/*
 * Publishes numbered diffs and effects into a broadcast feed and checks what its readers receive.
 * Feed plays the publishing side and tracks the current revision, while Read drains a reader into
 * event and data pairs. The texts carry revision numbers, so a gap or a repeat shows in the
 * comparison. The request counter shows when a snapshot was really built and when a held one was
 * reused.
 */
#include "web/broadcast.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Messages = std::vector<std::pair<std::string, std::string>>;

Messages Read(web::Broadcast::Reader& reader) {
  Messages out;
  // Returning true keeps the reader going. An empty result means that nothing arrived within the
  // 10 ms.
  reader.Next(std::chrono::milliseconds(10), [&](const std::string& e, const std::string& d) {
    out.emplace_back(e, d);
    return true;
  });
  return out;
}

// A feed whose "UI thread" answers a snapshot request at once with the current revision.
struct Feed {
  web::Broadcast feed;
  uint64_t rev = 5;
  int requests = 0;
  Feed() {
    feed.SetBaseline(rev);
    feed.SetSnapshotRequest([this] {
      ++requests;
      feed.PublishFull(rev, "full" + std::to_string(rev));
    });
  }
  void Diff(uint64_t to) {
    // The diff must be published before rev moves, because rev is its starting point: from 5,
    // Diff(7) sends "diff5-7".
    feed.PublishDiff(rev, to, "diff" + std::to_string(rev) + "-" + std::to_string(to));
    rev = to;
  }
};

TEST(Broadcast, ANewReaderGetsASnapshotBuiltForItThenDiffs) {
  Feed f;
  f.Diff(7);
  f.feed.PublishEffect("before");  // happened before the page came: not replayed
  EXPECT_EQ(f.requests, 0);        // nobody needed a snapshot yet
  web::Broadcast::Reader reader(f.feed);
  // The snapshot is built at revision 7 and already contains the change from 5 to 7, so that diff
  // is not sent again.
  EXPECT_EQ(Read(reader), (Messages{{"snapshot", "full7"}}));
  EXPECT_EQ(f.requests, 1);
  f.Diff(9);
  f.feed.PublishEffect("sound");
  EXPECT_EQ(Read(reader), (Messages{{"diff", "diff7-9"}, {"effect", "sound"}}));
  // The effect came after the diff but has no revision, so the reader stays at 9.
  EXPECT_EQ(reader.heldRevision(), 9u);
  EXPECT_TRUE(Read(reader).empty());
  // Later changes with every reader in step build no snapshot.
  for (uint64_t r = 10; r < 20; ++r) f.Diff(r);
  Read(reader);
  EXPECT_FALSE(f.feed.snapshotWanted());
  EXPECT_EQ(f.requests, 1);
}

TEST(Broadcast, ASecondReaderTakesTheHeldSnapshotAndTheDiffsAfterIt) {
  Feed f;
  web::Broadcast::Reader first(f.feed);
  Read(first);
  f.Diff(6);
  f.Diff(8);
  web::Broadcast::Reader second(f.feed);
  // The snapshot held from the first reader is at revision 5. Adding the diffs to 6 and 8 brings
  // the second reader up to date without another build.
  EXPECT_EQ(Read(second),
            (Messages{{"snapshot", "full5"}, {"diff", "diff5-6"}, {"diff", "diff6-8"}}));
  EXPECT_EQ(f.requests, 1);
  EXPECT_EQ(second.heldRevision(), 8u);
}

TEST(Broadcast, ManyDiffsSinceTheHeldSnapshotAskForAFreshOne) {
  Feed f;
  web::Broadcast::Reader first(f.feed);
  Read(first);
  // This makes kReplay + 1 diffs, one more than may be replayed, so the held snapshot is given up
  // for a new one.
  for (uint64_t r = 6; r < 6 + web::Broadcast::kReplay + 1; ++r) f.Diff(r);
  web::Broadcast::Reader second(f.feed);
  Messages got = Read(second);
  EXPECT_EQ(got, (Messages{{"snapshot", "full" + std::to_string(f.rev)}}));
  EXPECT_EQ(f.requests, 2);
}

TEST(Broadcast, ReaderWaitsForTheUiThreadToAnswer) {
  web::Broadcast feed;
  web::Broadcast::Reader reader(feed);
  std::thread ui;
  feed.SetSnapshotRequest([&] {
    ui = std::thread([&] {
      // The request returns at once and the answer comes 20 ms later from another thread, so Next
      // has to wait for it. The five seconds are just a ceiling.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      feed.PublishFull(3, "full3");
    });
  });
  Messages got;
  reader.Next(std::chrono::seconds(5), [&](const std::string& e, const std::string& d) {
    got.emplace_back(e, d);
    return true;
  });
  ui.join();
  EXPECT_EQ(got, (Messages{{"snapshot", "full3"}}));
}

TEST(Broadcast, AReaderThatFellBehindGetsAFreshSnapshot) {
  Feed f;
  web::Broadcast::Reader reader(f.feed);
  Read(reader);
  for (uint64_t r = 6; r < 1000; ++r) f.Diff(r);
  Messages got = Read(reader);
  // The first read may end before the new snapshot arrives, so one empty result is accepted.
  if (got.empty()) got = Read(reader);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), (std::pair<std::string, std::string>{"snapshot", "full999"}));
  EXPECT_EQ(reader.heldRevision(), 999u);
}

TEST(Broadcast, StopAndCancelEndTheWait) {
  Feed f;
  web::Broadcast::Reader a(f.feed), b(f.feed);
  // Both readers are drained first. Otherwise a pending snapshot could be delivered below instead
  // of the end of the wait being tested.
  Read(a);
  Read(b);
  a.Cancel();
  EXPECT_FALSE(a.Next(std::chrono::seconds(5), [](auto&, auto&) { return true; }));
  f.feed.Stop();
  EXPECT_FALSE(b.Next(std::chrono::seconds(5), [](auto&, auto&) { return true; }));
}

TEST(Broadcast, AFailedSendEndsTheReader) {
  Feed f;
  web::Broadcast::Reader reader(f.feed);
  // The new reader has a snapshot due, so the callback does run, and its false stands for a
  // connection that failed.
  EXPECT_FALSE(reader.Next(std::chrono::milliseconds(10), [](auto&, auto&) { return false; }));
}

}  // namespace
