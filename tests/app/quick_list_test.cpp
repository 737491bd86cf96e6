/*
 * Pins down a growable array whose buffer size and element count are separate. Capacity is the
 * size of the buffer and Count the elements in use, while indexing is checked against the buffer,
 * so slots past Count can be read and written. Add grows a full or absent buffer, Clear only
 * resets the count, Release drops the buffer, and ToArray trims it before handing it out.
 */
#include "app/quick_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Copies through Count and operator[], because ToArray would trim the buffer and so change the
// list under test.
template <class T>
std::vector<T> Items(const QuickList<T>& list) {
  std::vector<T> out;
  for (size_t i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

TEST(QuickList, DefaultBufferGrowsFrom8To32To64) {
  QuickList<int> list;
  EXPECT_EQ(list.Capacity(), 8u);
  // Entry i holds the capacity after i + 1 adds, so index 8 belongs to the ninth.
  std::vector<size_t> capacityAfterAdd;
  for (int i = 1; i <= 33; ++i) {
    list.Add(i);
    capacityAfterAdd.push_back(list.Capacity());
  }
  EXPECT_EQ(capacityAfterAdd[7], 8u);    // 8th add still fits
  EXPECT_EQ(capacityAfterAdd[8], 32u);   // 9th grows to 32
  EXPECT_EQ(capacityAfterAdd[31], 32u);  // 32nd fits
  EXPECT_EQ(capacityAfterAdd[32], 64u);  // 33rd doubles
  // Growing kept every element in order.
  for (int i = 0; i < 33; ++i) EXPECT_EQ(list[static_cast<size_t>(i)], i + 1);
}

TEST(QuickList, GrowthFromAGivenSizeIsAtLeast32) {
  struct Case {
    size_t start;
    size_t afterOverflow;
  };
  // Growth takes the larger of 32 and twice the old size: 3 doubles to 6 and is raised to 32,
  // while 20 becomes 40. The inner loop adds one item more than fits.
  for (Case c : {Case{0, 32}, Case{3, 32}, Case{20, 40}}) {
    QuickList<int> list(c.start);
    for (size_t i = 0; i <= c.start; ++i) list.Add(static_cast<int>(i));
    EXPECT_EQ(list.Capacity(), c.afterOverflow) << "start " << c.start;
  }
}

TEST(QuickList, RemoveTakesOutOnlyTheFirstEqualElement) {
  QuickList<std::string> list;
  for (const char* s : {"a", "b", "c", "b"}) list.Add(s);
  list.Remove("b");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "c", "b"}));
  list.Remove("zzz");
  EXPECT_EQ(list.Count(), 3u);
}

TEST(QuickList, RemoveAtShiftsAndIgnoresIndicesPastCount) {
  QuickList<int> list;
  for (int v : {10, 20, 30}) list.Add(v);
  list.RemoveAt(3);  // past Count, though inside the buffer
  EXPECT_EQ(Items(list), (std::vector<int>{10, 20, 30}));
  list.RemoveAt(0);
  EXPECT_EQ(Items(list), (std::vector<int>{20, 30}));
}

TEST(QuickList, ClearKeepsTheBufferAndReleaseDropsIt) {
  QuickList<int> list;
  list.Add(7);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Capacity(), 8u);
  EXPECT_EQ(list[0], 7);  // the slot keeps what it held

  list.Release();
  EXPECT_FALSE(list.HasBuffer());
  list.Remove(7);    // no buffer: nothing happens
  list.RemoveAt(0);  // likewise
  list.Add(1);       // no buffer: grows to 32
  EXPECT_EQ(list.Capacity(), 32u);
  EXPECT_EQ(Items(list), (std::vector<int>{1}));
}

TEST(QuickList, ToArrayOnAnEmptyListYieldsNothing) {
  QuickList<int> list;
  EXPECT_EQ(list.ToArray(), nullptr);
  EXPECT_FALSE(list.HasBuffer());  // Trim dropped the unused buffer
  list.Add(1);
  list.Clear();
  // Add allocated a buffer again, so this null comes from Count being zero, not from a missing
  // buffer.
  EXPECT_EQ(list.ToArray(), nullptr);
}

TEST(QuickList, ToArrayTrimsAndHandsOutTheBufferItself) {
  QuickList<int> list;
  for (int v : {1, 2, 3}) list.Add(v);
  std::vector<int>* array = list.ToArray();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(*array, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.Capacity(), 3u);
  (*array)[0] = 99;  // not a copy
  EXPECT_EQ(list[0], 99);
}

TEST(QuickList, IndexBeyondTheBufferIsRefused) {
  QuickList<int> list(2);
  EXPECT_NO_THROW(list[1] = 5);  // inside the buffer, past Count: allowed
  EXPECT_THROW(list[2], std::out_of_range);
  list.Release();
  // With the buffer gone, even index 0 is out of range.
  EXPECT_THROW(list[0], std::out_of_range);
}

}  // namespace
