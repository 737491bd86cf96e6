/*
 * Exercises three layers of node reuse: a pool that takes nodes back and hands them out again, a
 * group that maps names to pools under one root, and a singleton that owns three groups. A node
 * starts under the visible canvas, is recycled into a pool root under the hidden part of the
 * scene, and comes back out through Get. NodeRef handles are taken before a node may be destroyed,
 * because they turn false afterwards while a raw pointer would dangle. The manager tests depend on
 * order: Init succeeds only once a node called PoolManager exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pool_manager.h"
#include "app/scene_pool.h"
#include "app/scene_pool_group.h"
#include "support/test_context.h"

namespace {

using platform::Node;

class ScenePoolTest : public ContextTest {
 protected:
  // Creates another "Group" child on each call, so a test that needs the same parent twice keeps
  // the returned reference.
  Node& groupRoot() { return *scene().hidden().CreateChild("Group"); }
  // Nodes standing for handed-out widgets, under the visible canvas.
  std::vector<Node*> MakeItems(int n) {
    std::vector<Node*> items;
    for (int i = 0; i < n; ++i) {
      items.push_back(scene().uiRoot().CreateChild("Item" + std::to_string(i)));
    }
    return items;
  }
};

TEST_F(ScenePoolTest, HandsOutTheOldestSpareFirst) {
  ScenePool pool("Cells", &groupRoot());
  auto items = MakeItems(3);
  for (Node* item : items) pool.Recycle(item);

  EXPECT_EQ(pool.Get(), items[0]);
  EXPECT_EQ(pool.Get(), items[1]);
  EXPECT_EQ(pool.Get(), items[2]);
  EXPECT_EQ(pool.Get(), nullptr);  // empty: the caller makes a new one
}

TEST_F(ScenePoolTest, RecycledObjectsWaitInactiveUnderThePoolRoot) {
  Node& group = groupRoot();
  ScenePool pool("Cells", &group);
  EXPECT_EQ(group.Find("Cells"), nullptr);  // the root comes with first use

  Node* item = MakeItems(1)[0];
  // A non-zero position gives the later check its force: a Recycle that reset or recomputed the
  // local position under the new parent would no longer yield 5, 6.
  item->SetLocalPosition({5, 6});
  pool.Recycle(item);
  ASSERT_NE(group.Find("Cells"), nullptr);
  EXPECT_EQ(item->parent(), group.Find("Cells"));
  EXPECT_FALSE(item->activeSelf());
  EXPECT_EQ(item->localPosition(), (platform::Vec2{5, 6}));

  EXPECT_EQ(pool.Get(), item);
  EXPECT_TRUE(item->activeSelf());
}

TEST_F(ScenePoolTest, KeepsElevenSparesAndDestroysTheTwelfth) {
  ScenePool pool("Cells", &groupRoot());
  auto items = MakeItems(12);
  // The refs are made while all twelve nodes are alive; items[11] must not be dereferenced once
  // the pool has destroyed it.
  std::vector<tween::NodeRef> refs;
  for (Node* item : items) refs.push_back(tween::NodeRef::To(item));
  for (Node* item : items) pool.Recycle(item);

  // The limit favours early arrivals. Refs 0 to 10 stay true, and the newcomer that finds the pool
  // full is destroyed instead of replacing an older spare.
  EXPECT_EQ(pool.SpareCount(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(refs[static_cast<size_t>(i)]) << i;
  EXPECT_FALSE(refs[11]) << "the twelfth should have been destroyed";
}

TEST_F(ScenePoolTest, SmallerSizeKeepsSizePlusOne) {
  ScenePool pool("Cells", &groupRoot());
  // The bound is passed by one: with 2, five recycled nodes leave 3 spares.
  pool.m_size = 2;
  for (Node* item : MakeItems(5)) pool.Recycle(item);
  EXPECT_EQ(pool.SpareCount(), 3u);
}

TEST_F(ScenePoolTest, AnObjectRecycledTwiceIsKeptOnce) {
  ScenePool pool("Cells", &groupRoot());
  Node* item = MakeItems(1)[0];
  pool.Recycle(item);
  // A second entry for the same node would let two callers receive it at once. The null on the
  // next line must not count as a spare either.
  pool.Recycle(item);
  pool.Recycle(nullptr);
  EXPECT_EQ(pool.SpareCount(), 1u);
  EXPECT_EQ(pool.Get(), item);
  EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(ScenePoolTest, SparesDestroyedElsewhereAreNeverHandedOut) {
  ScenePool pool("Cells", &groupRoot());
  auto items = MakeItems(2);
  pool.Recycle(items[0]);
  pool.Recycle(items[1]);
  // The node dies without a call to the pool, so Get has to notice the dead entry itself and go on
  // to items[1].
  items[0]->Destroy();
  EXPECT_EQ(pool.Get(), items[1]);
  EXPECT_EQ(pool.Get(), nullptr);
}

TEST_F(ScenePoolTest, ReleaseDestroysSparesAndRootAndThePoolWorksAgain) {
  Node& group = groupRoot();
  ScenePool pool("Cells", &group);
  auto items = MakeItems(2);
  auto kept = tween::NodeRef::To(items[0]);
  pool.Recycle(items[0]);
  pool.Recycle(items[1]);

  // The pool object outlives its root: the next Recycle has to build a new one, which the parent
  // check further down confirms.
  pool.Release();
  EXPECT_FALSE(kept);
  EXPECT_EQ(group.Find("Cells"), nullptr);
  EXPECT_EQ(pool.SpareCount(), 0u);

  Node* next = MakeItems(1)[0];
  pool.Recycle(next);
  EXPECT_EQ(next->parent(), group.Find("Cells"));
  EXPECT_EQ(pool.Get(), next);
}

class ScenePoolGroupTest : public ContextTest {};

TEST_F(ScenePoolGroupTest, MakesItsRootAndOnePoolPerName) {
  Node* holder = scene().hidden().CreateChild("Holder");
  ScenePoolGroup group("UI", holder);
  ASSERT_NE(holder->Find("UI"), nullptr);
  EXPECT_EQ(group.root(), holder->Find("UI"));

  // An empty name gets no pool and adds nothing to the count, which is why PoolCount ends at 2,
  // for Cells and Tips.
  EXPECT_EQ(group.GetPool(""), nullptr);
  ScenePool* cells = group.GetPool("Cells");
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(group.GetPool("Cells"), cells);
  EXPECT_NE(group.GetPool("Tips"), cells);
  EXPECT_EQ(group.PoolCount(), 2u);
}

TEST_F(ScenePoolGroupTest, ReleasingByNameForgetsThePoolByPoolKeepsIt) {
  Node* holder = scene().hidden().CreateChild("Holder");
  ScenePoolGroup group("UI", holder);
  ScenePool* cells = group.GetPool("Cells");
  cells->Recycle(scene().uiRoot().CreateChild("Item"));

  // Given a pool pointer, the group empties the pool but keeps its entry, so `cells` can still be
  // asked for SpareCount. The overload that takes a name drops the entry too, and the test does
  // not touch `cells` after that.
  group.ReleasePool(cells);
  EXPECT_EQ(cells->SpareCount(), 0u);
  EXPECT_EQ(group.PoolCount(), 1u);

  group.ReleasePool("Cells");
  EXPECT_EQ(group.PoolCount(), 0u);
  group.ReleasePool("Never");  // unknown name: nothing
}

TEST_F(ScenePoolGroupTest, DestroyReleasesEveryPoolAndRemovesTheRoot) {
  Node* holder = scene().hidden().CreateChild("Holder");
  ScenePoolGroup group("Effect", holder);
  Node* item = scene().uiRoot().CreateChild("Spark");
  auto ref = tween::NodeRef::To(item);
  group.GetPool("Sparks")->Recycle(item);

  group.Destroy();
  EXPECT_FALSE(ref);
  EXPECT_EQ(holder->Find("Effect"), nullptr);
  EXPECT_EQ(group.PoolCount(), 0u);
}

class PoolManagerTest : public ContextTest {};

TEST_F(PoolManagerTest, TwoInstanceCallsMakeOneObject) {
  PoolManager& first = PoolManager::Instance();
  PoolManager& second = PoolManager::Instance();
  EXPECT_EQ(&first, &second);
  int holders = 0;
  // Counting by name catches an extra holder node, which comparing the two references would miss.
  for (auto& child : scene().hidden().children()) {
    if (child->name() == "Singleton of PoolManager") ++holders;
  }
  EXPECT_EQ(holders, 1);
}

TEST_F(PoolManagerTest, InitWithoutItsSceneNodeSetsNothingUp) {
  // This scene has no PoolManager node. Init reports that with false and does not create one, and
  // UIControler stays null.
  EXPECT_FALSE(PoolManager::Instance().Init());
  EXPECT_EQ(PoolManager::Instance().UIControler(), nullptr);
}

TEST_F(PoolManagerTest, InitMakesTheThreeGroupsOnce) {
  Node* root = scene().hidden().CreateChild("PoolManager");
  auto& pools = PoolManager::Instance();
  ASSERT_TRUE(pools.Init());
  ASSERT_TRUE(pools.Init());  // a second Init adds nothing

  std::vector<std::string> names;
  for (auto& child : root->children()) names.push_back(child->name());
  // Comparing the whole list pins the creation order as well as the count: a second Init that made
  // the groups again would give six names.
  EXPECT_EQ(names, (std::vector<std::string>{"Model", "Effect", "UI"}));
  EXPECT_EQ(pools.ModelControler()->root(), root->Find("Model"));
  EXPECT_EQ(pools.EffectControler()->root(), root->Find("Effect"));
  EXPECT_EQ(pools.UIControler()->root(), root->Find("UI"));

  pools.UIControler()->GetPool("Cells")->Recycle(scene().uiRoot().CreateChild("Cell"));
  // The path spells out the nesting: group root, pool root, recycled node.
  EXPECT_NE(root->Find("UI/Cells/Cell"), nullptr);
}

TEST_F(PoolManagerTest, ReleaseDestroysTheGroupsAndInitMakesThemAgain) {
  Node* root = scene().hidden().CreateChild("PoolManager");
  auto& pools = PoolManager::Instance();
  pools.Init();
  pools.Release();
  EXPECT_EQ(root->childCount(), 0u);
  // The getter goes back to null, so a group has to be fetched anew after the next Init.
  EXPECT_EQ(pools.ModelControler(), nullptr);

  pools.Init();
  EXPECT_EQ(root->childCount(), 3u);
}

}  // namespace
