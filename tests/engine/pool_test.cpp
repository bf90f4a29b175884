/*
 * Checks that a GameObjectPool fills itself in batches from the factory it is given and reuses
 * returned items, last returned first.
 */
#include "engine/game_object_pool.hpp"
#include "engine/scene.hpp"

#include <gtest/gtest.h>

namespace hs::engine {
namespace {

TEST(GameObjectPoolTest, GrowsByOneBatchWhenEmpty) {
    int made = 0;
    GameObjectPool<int> pool(3, [&] { return ++made; });
    EXPECT_EQ(made, 3);
    // Drains the first batch, so the next pop must call the factory three more times; handing one
    // out leaves two idle.
    for (int i = 0; i < 3; ++i)
        pool.pop();
    const int fourth = pool.pop();
    EXPECT_EQ(made, 6);
    EXPECT_GT(fourth, 3); // one of the new ones
    EXPECT_EQ(pool.idleCount(), 2u);
}

TEST(GameObjectPoolTest, HandsOutLastInFirstOut) {
    HeadlessServices headless;
    Scene scene(headless.services());
    GameObjectPool<SceneObject*> pool(2, [&] {
        SceneObject& o = scene.createObject("chest");
        o.setActive(false);
        return &o;
    });
    SceneObject* a = pool.pop();
    SceneObject* b = pool.pop();
    pool.push(a);
    pool.push(b);
    EXPECT_EQ(pool.pop(), b);
    EXPECT_EQ(pool.pop(), a);
}

TEST(GameObjectPoolTest, BatchOfOneMakesOnePerEmptyPop) {
    int made = 0;
    GameObjectPool<int> pool(1, [&] { return ++made; });
    EXPECT_EQ(pool.pop(), 1);
    EXPECT_EQ(pool.pop(), 2);
    EXPECT_EQ(made, 2);
    // The factory never made 9, so getting it back with made still at 2 shows that an idle item is
    // used before the pool grows.
    pool.push(9);
    EXPECT_EQ(pool.pop(), 9);
    EXPECT_EQ(made, 2);
}

} // namespace
} // namespace hs::engine
