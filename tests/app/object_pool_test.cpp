/*
 * Checks a pool that keeps returned objects by type and hands them out again, last in first out.
 * Return takes ownership, Take gives it back or makes a new object, and the spares belong to the
 * current context.
 */
#include "app/object_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_context.h"

namespace {

struct Bullet {
  int id = 0;
};

struct Label {
  std::string text = "fresh";
};

class ObjectPoolTest : public ContextTest {};

TEST_F(ObjectPoolTest, TakeHandsBackTheLastReturnedFirst) {
  auto a = std::make_unique<Bullet>();
  a->id = 1;
  auto b = std::make_unique<Bullet>();
  b->id = 2;
  Core::ObjectPool::Return(std::move(a));
  Core::ObjectPool::Return(std::move(b));

  // Objects are not reset on their way through the pool, so the ids set above come back.
  EXPECT_EQ(Core::ObjectPool::Take<Bullet>()->id, 2);
  EXPECT_EQ(Core::ObjectPool::Take<Bullet>()->id, 1);
  // Empty again: a new object by the parameterless constructor.
  EXPECT_EQ(Core::ObjectPool::Take<Bullet>()->id, 0);
}

TEST_F(ObjectPoolTest, AMissingObjectIsNotKept) {
  Core::ObjectPool::Return(std::unique_ptr<Bullet>());
  EXPECT_EQ(Core::ObjectPool::SpareCount<Bullet>(), 0u);
}

TEST_F(ObjectPoolTest, TypesKeepSeparateSparesAndReleaseAllEmptiesOnlyItsOwn) {
  Core::ObjectPool::Return(std::make_unique<Bullet>());
  Core::ObjectPool::Return(std::make_unique<Bullet>());
  auto label = std::make_unique<Label>();
  label->text = "kept";
  Core::ObjectPool::Return(std::move(label));

  Core::ObjectPool::ReleaseAll<Bullet>();
  EXPECT_EQ(Core::ObjectPool::SpareCount<Bullet>(), 0u);
  EXPECT_EQ(Core::ObjectPool::Take<Label>()->text, "kept");
}

TEST_F(ObjectPoolTest, TakenListsAreTheReturnedOnesEmptied) {
  auto ints = Core::ObjectPool::TakeListInt();
  ints->assign({4, 5, 6});
  // Ownership moves into the pool, so the bare address is kept to recognise the same list later.
  // Lists, unlike plain objects, come back emptied.
  auto* intsSeen = ints.get();
  Core::ObjectPool::Return(std::move(ints));
  auto again = Core::ObjectPool::TakeListInt();
  EXPECT_EQ(again.get(), intsSeen);
  EXPECT_TRUE(again->empty());

  auto longs = Core::ObjectPool::TakeListLong();
  // The value needs more than 32 bits.
  longs->push_back(int64_t{1} << 40);
  Core::ObjectPool::Return(std::move(longs));
  EXPECT_TRUE(Core::ObjectPool::TakeListLong()->empty());
}

TEST(ObjectPoolContexts, SparesDoNotCrossIntoAFreshContext) {
  {
    platform::AppContext first;
    Core::ObjectPool::Return(std::make_unique<Bullet>());
    EXPECT_EQ(Core::ObjectPool::SpareCount<Bullet>(), 1u);
  }
  // The first context is gone by now, and its spare bullet with it.
  platform::AppContext second;
  EXPECT_EQ(Core::ObjectPool::SpareCount<Bullet>(), 0u);
}

}  // namespace
