// The bullet pool on its own: members made up front and hidden, the first free
// one handed out, growth by one, and a filter that turns every member down.
#include <gtest/gtest.h>

#include "game/game_components.h"
#include "game/pool.h"
#include "shell/shell_test_support.h"

namespace {

TEST(PoolTest, HandsOutTheFirstFreeMemberAndGrowsOnlyWhenNoneQualifies) {
    ShellWorld shell;
    RegisterGameComponents(shell.world.Registry());
    shell.Load("Level", {{"objects", nlohmann::json::array()}});
    Pool pool;
    engine::TemplateRef bullet{"CannonBullet"};
    pool.Initialize(bullet, 3);
    ASSERT_EQ(pool.Count(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(pool.At(i)->ActiveSelf());

    engine::SceneObject* first = pool.GetPooledObject(bullet);
    EXPECT_EQ(first, pool.At(0));
    first->SetActive(true);
    EXPECT_EQ(pool.GetPooledObject(bullet), pool.At(1)) << "a shown member is in flight";

    engine::SceneObject* extra = pool.GetPooledObject(bullet, [](engine::SceneObject&) { return false; });
    EXPECT_EQ(pool.Count(), 4u);
    EXPECT_EQ(extra, pool.At(3));
    EXPECT_FALSE(extra->ActiveSelf()) << "the caller shows it";

    first->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(bullet), first) << "the oldest free member first";

    Pool empty;
    empty.Initialize({}, 6);
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.GetPooledObject({}), nullptr) << "nothing to make members from";
}

}  // namespace
