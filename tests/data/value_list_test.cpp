// The value-list parsers, list operations and weighted draws.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

#include "data/global_function.h"
#include "data/value_text.h"
#include "platform/random.h"
#include "support/test_context.h"

namespace {

// Shares one GlobalFunction and one scripted random source among the tests below. Parsing tests
// turn text into key and amount lists, then compare entries, order and dropped pieces. Drawing
// tests first load the script with values from 0 to 1, then call the draw functions, which take
// those values in the order they were pushed, so pushes and expectations must stay in step.
class ValueListTest : public ContextTest {
 protected:
  GlobalFunction& g() { return GlobalFunction::Instance(); }
  // Ownership of the scripted source moves to the context. The raw pointer is taken before the
  // move because r is null afterwards, and the returned reference is good only while the context
  // keeps this source. A second call would install a new one with none of the values already
  // pushed.
  platform::ScriptedRandom& Script() {
    auto r = std::make_unique<platform::ScriptedRandom>();
    auto* raw = r.get();
    context_.SetRandom(std::move(r));
    return *raw;
  }
};

using Counts = BrelkCountList;
using Weights = BrelkWeightList;

struct CountCase {
  const char* text;
  // One expectation serves two parsers: the entries of SplitStringBrelkValue and the plain pairs
  // of SplitStringKeyValue.
  Counts expected;
};

TEST_F(ValueListTest, CountListsTrimSkipAndKeepOrder) {
  const CountCase cases[] = {
      {" wood : 3 ,iron:2,", {{"wood", 3}, {"iron", 2}}},
      {"0", {}},
      {"", {}},
      {",,", {}},
      {"a:1,a:2", {{"a", 1}, {"a", 2}}},  // repeated keys stay separate entries
      {"ps:-3,hp:+4", {{"ps", -3}, {"hp", 4}}},
      {"wood:3,junk,iron:1", {{"wood", 3}, {"iron", 1}}},  // no colon: skipped
      {"wood:3.5,iron:1", {{"iron", 1}}},                  // not an integer: dropped
      {"a:1:2,b:2", {{"b", 2}}},                           // only the first colon splits
      {"wood:,iron:x,gem:7", {{"gem", 7}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g().SplitStringBrelkValue(c.text), c.expected) << "text: '" << c.text << "'";
    auto pairs = g().SplitStringKeyValue(c.text);
    // The sizes must match before the loop, since it indexes c.expected by the positions in pairs.
    ASSERT_EQ(pairs.size(), c.expected.size()) << c.text;
    for (size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(pairs[i].first, c.expected[i].bKey);
      EXPECT_EQ(pairs[i].second, c.expected[i].bValue);
    }
  }
}

TEST_F(ValueListTest, WeightListsReadFractions) {
  EXPECT_EQ(g().SplitStringBrelkValueFloat("seed:0.5, herb : 2.25,wood:3"),
            (Weights{{"seed", 0.5f}, {"herb", 2.25f}, {"wood", 3.0f}}));
  EXPECT_TRUE(g().SplitStringBrelkValueFloat("0").empty());
  EXPECT_TRUE(g().SplitStringBrelkValueFloat("").empty());
  // Exponents are read, so 1e-1 gives 0.1, while nan, inf and hexadecimal pieces are dropped
  // without harming their neighbours.
  EXPECT_EQ(g().SplitStringBrelkValueFloat("a:1e-1,b:nan,c:inf,d:0x10"), (Weights{{"a", 0.1f}}));
}

TEST_F(ValueListTest, ListIndexFindsTheFirstEntry) {
  Counts list{{"a", 1}, {"b", 2}, {"a", 3}};
  EXPECT_EQ(GlobalFunction::BrelkValueListIndex("a", list), 0);
  EXPECT_EQ(GlobalFunction::BrelkValueListIndex("b", list), 1);
  // Keys are case-sensitive, and -1 means no entry has the key.
  EXPECT_EQ(GlobalFunction::BrelkValueListIndex("A", list), -1);
  Weights w{{"x", 0.5f}};
  EXPECT_EQ(GlobalFunction::BrelkValueListIndex("x", w), 0);
}

TEST_F(ValueListTest, MulRoundsHalvesToEvenInPlace) {
  Counts list{{"a", 5}, {"b", 7}, {"c", 3}, {"d", -5}};
  // Half of 5 is 2.5 and becomes 2, 3.5 becomes 4, 1.5 becomes 2 and -2.5 becomes -2. The result
  // is the caller's own list, not a copy, which the address check below holds.
  Counts& same = g().BrelkValueListMul(list, 0.5f);
  EXPECT_EQ(&same, &list);
  EXPECT_EQ(list, (Counts{{"a", 2}, {"b", 4}, {"c", 2}, {"d", -2}}));
}

TEST_F(ValueListTest, PairsInAListChangeInPlace) {
  Counts list = g().SplitStringBrelkValue("wood:1");
  for (auto& p : list) p.bValue += 4;
  EXPECT_EQ(list.front().bValue, 5);
}

// Each pushed value is scaled by the total weight, then the weights are subtracted in list order
// until the rest is 0 or less. For 0.26 that is 1.04 - 1 = 0.04, still above 0, so b's weight ends
// the walk.
TEST_F(ValueListTest, RandomThingWalksTheWeights) {
  Weights things{{"a", 1}, {"b", 2}, {"c", 1}};  // total 4
  auto& r = Script();
  r.PushValue(0.0f);   // r = 0: the first entry
  r.PushValue(0.25f);  // r = 1: a's weight brings it to exactly 0 -> a
  r.PushValue(0.26f);  // just past a -> b
  r.PushValue(0.75f);  // r = 3: a and b bring it to 0 -> b
  r.PushValue(1.0f);   // r = 4: the last entry
  EXPECT_EQ(g().GetRandomThing(things), "a");
  EXPECT_EQ(g().GetRandomThing(things), "a");
  EXPECT_EQ(g().GetRandomThing(things), "b");
  EXPECT_EQ(g().GetRandomThing(things), "b");
  EXPECT_EQ(g().GetRandomThing(things), "c");
}

// Values are taken in push order, so the last draw sees its 0.0 only if the empty list and the
// zero total each used up a value too.
TEST_F(ValueListTest, RandomThingEdgeCases) {
  auto& r = Script();
  r.PushValue(0.5f);
  EXPECT_EQ(g().GetRandomThing({}), "");
  // A zero weight at the front is drawn when the total is 0.
  r.PushValue(0.7f);
  EXPECT_EQ(g().GetRandomThing(Weights{{"zero", 0}, {"other", 0}}), "zero");
  // A zero weight at the front is also drawn by an exact 0.
  r.PushValue(0.0f);
  EXPECT_EQ(g().GetRandomThing(Weights{{"zero", 0}, {"x", 5}}), "zero");
}

// The stock totals 2, no more than the amount asked, so no draw is scripted. x is handed over with
// its full 1.5 but charged 2 whole units, which leaves -0.5, and y's 0.5 is neither given nor
// charged.
TEST_F(ValueListTest, RandomThingsFromASmallStockGivesWholeEntries) {
  Weights stock{{"x", 1.5f}, {"y", 0.5f}};
  Weights got = g().GetRandomThings(stock, 2);
  EXPECT_EQ(got, (Weights{{"x", 1.5f}}));
  EXPECT_EQ(stock, (Weights{{"x", -0.5f}, {"y", 0.5f}}));
}

TEST_F(ValueListTest, RandomThingsFromASmallStockGivesOneEntryPerThing) {
  Weights stock{{"x", 1.5f}, {"y", 0.5f}, {"x", 2.0f}};
  Weights got = g().GetRandomThings(stock, 5);
  // The two x entries merge into 1.5 + 2.0 = 3.5. y is left out although 5 were asked for.
  EXPECT_EQ(got, (Weights{{"x", 3.5f}}));
}

TEST_F(ValueListTest, RandomThingsDrawsUnitsAndConsumesTheStock) {
  Weights stock{{"a", 2}, {"b", 2}, {"c", 6}};  // total 10 > 3 units
  auto& r = Script();
  // The total shrinks with each unit taken: 0.95 x 10 = 9.5 lands in c, then 0.1 x 9 = 0.9 lands
  // in a, then 0.9 x 8 = 7.2 passes a (1) and b (2) and lands in c.
  r.PushValue(0.95f);  // c
  r.PushValue(0.1f);   // a
  r.PushValue(0.9f);   // c (a is down to 1, c to 5: r = 7.2 of 8)
  Weights got = g().GetRandomThings(stock, 3);
  EXPECT_EQ(got, (Weights{{"c", 2}, {"a", 1}}));  // first-drawn order
  EXPECT_EQ(stock, (Weights{{"a", 1}, {"b", 2}, {"c", 4}}));
}

TEST_F(ValueListTest, TotalAmountSums) {
  EXPECT_FLOAT_EQ(g().GetThingsTotalAmout(Weights{{"a", 1.5f}, {"b", 2.25f}}), 3.75f);
  EXPECT_FLOAT_EQ(g().GetThingsTotalAmout({}), 0.0f);
}

}  // namespace

// The strict number readers behind every table cell and list piece.
TEST(ValueTextTest, NumbersMustBeWholeCells) {
  // i and f count only where their flag is true; the zeros beside a false flag are fillers.
  struct Case {
    const char* text;
    bool isInt;
    int i;
    bool isFloat;
    float f;
  };
  const Case cases[] = {
      {"0", true, 0, true, 0},          {"-3", true, -3, true, -3},
      {"+5", true, 5, true, 5},         {"1234567", true, 1234567, true, 1234567},
      {"2.5", false, 0, true, 2.5f},    {"-0.25", false, 0, true, -0.25f},
      {"1e-3", false, 0, true, 0.001f}, {"", false, 0, false, 0},
      {"-", false, 0, false, 0},        {"+-1", false, 0, false, 0},
      {"12a", false, 0, false, 0},      {" 1", false, 0, false, 0},
      {"inf", false, 0, false, 0},      {"0x10", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    // 99 is no case's answer, so a reader that reports success without writing its result fails
    // even for "0".
    int i = 99;
    float f = 99;
    EXPECT_EQ(valuetext::ParseInt(c.text, i), c.isInt) << c.text;
    if (c.isInt) {
      EXPECT_EQ(i, c.i) << c.text;
    }
    EXPECT_EQ(valuetext::ParseFloat(c.text, f), c.isFloat) << c.text;
    if (c.isFloat) {
      EXPECT_FLOAT_EQ(f, c.f) << c.text;
    }
  }
  bool b = false;
  EXPECT_TRUE(valuetext::ParseBool("TRUE", b) && b);
  // b is still true from the line above, so this also shows that "0" overwrites it.
  EXPECT_TRUE(valuetext::ParseBool("0", b) && !b);
  EXPECT_FALSE(valuetext::ParseBool("yes", b));
  EXPECT_EQ(valuetext::Trim(" \t x y \r\n"), "x y");
  // Empty pieces are kept, also after a trailing comma: "a", "", "b", "". Skipping them is left to
  // the list parsers.
  EXPECT_EQ(valuetext::Split("a,,b,", ',').size(), 4u);
}

// Short decimals ("12.5") are read without the general parser; every one must come out bit for
// bit as std::from_chars reads it: all point positions of digit strings spread over seven
// digits, with and without a sign, and the forms next to the short one.
TEST(ValueTextTest, DecimalsReadAsTheGeneralParserReadsThem) {
  auto general = [](const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  };
  auto same = [&](const std::string& text) {
    float expected = 0, got = 0;
    ASSERT_TRUE(general(text, expected)) << text;
    ASSERT_TRUE(valuetext::ParseFloat(text, got)) << text;
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << text;
  };
  for (uint32_t digits = 1; digits < 10000000; digits += 7919) {
    for (const uint32_t value : {digits, 10000000 - digits}) {
      const std::string all = std::to_string(value);
      for (size_t point = 1; point < all.size(); ++point) {
        const std::string text = all.substr(0, point) + "." + all.substr(point);
        same(text);
        same("-" + text);
        same("0." + all);
      }
    }
  }
  for (const char* text : {"0.1", "-0.0", "00.10", "9999.999", "0.0000001", "16777.217",
                           "12345678.9", "1.", ".5", "3.4e2"}) {
    same(text);
  }
  float f = 0;
  for (const char* text : {"1.2.3", "-.", ".", "1..2", "1.-2", "- 1.5"})
    EXPECT_FALSE(valuetext::ParseFloat(text, f)) << text;
}
