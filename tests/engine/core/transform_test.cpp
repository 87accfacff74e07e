// World transforms through the hierarchy, and reparenting.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

// Checks how local and world transforms convert through a parent, and what changing the parent
// does to them. The table test places a child by local values, compares its world values, then
// sets those world values and expects the local ones back. The reparenting tests build small
// hierarchies and look at transforms, links on both sides, refused cycles and inherited activity.
// Comparisons allow 1e-4 for rounding in the rotations.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

struct Case {
    // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    Vec3 childLocal;
    float childRotation;
    Vec3 expectedWorld;
    float expectedRotation;
};

class WorldTransformTest : public testing::TestWithParam<Case> {};

TEST_P(WorldTransformTest, ChildWorldPositionGoesThroughTheParent) {
    const Case& c = GetParam();
    engine::World world;
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalRotation(c.parentRotation);
    parent.SetLocalScale(c.parentScale);
    SceneObject& child = world.CreateObject("Child", &parent);
    child.SetLocalPosition(c.childLocal);
    child.SetLocalRotation(c.childRotation);

    ExpectNear(child.Position(), c.expectedWorld);
    EXPECT_NEAR(child.Rotation(), c.expectedRotation, 1e-4);
    // The inverse has to undo translation, rotation and scale together, which brings the world
    // position back to the child's local one.
    ExpectNear(parent.InverseTransformPoint(child.Position()), c.childLocal);

    // Setting the world values gives back the same local ones.
    child.SetPosition(c.expectedWorld);
    child.SetRotation(c.expectedRotation);
    ExpectNear(child.LocalPosition(), c.childLocal);
    EXPECT_NEAR(child.LocalRotation(), c.childRotation, 1e-4);
}

// A point is scaled, then rotated, then translated. In ScaledThenRotated, local (1, 1) becomes (2,
// 3) by scale, (-3, 2) by the quarter turn and (-2, 3) after adding (1, 1). Rotations add up: 90
// and 15 give 105.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldTransformTest,
    testing::Values(Case{"Identity", {}, 0, Vec3::One(), {1, 2, 3}, 10, {1, 2, 3}, 10},
                    Case{"Translated", {5, -1, 0}, 0, Vec3::One(), {1, 2, 0}, 0, {6, 1, 0}, 0},
                    Case{"RotatedQuarter", {0, 0, 0}, 90, Vec3::One(), {1, 0, 0}, 15, {0, 1, 0}, 105},
                    Case{"ScaledThenRotated", {1, 1, 0}, 90, {2, 3, 1}, {1, 1, 0}, 0, {-2, 3, 0}, 90},
                    Case{"Mirrored", {0, 0, 0}, 0, {-1, 1, 1}, {2, 5, 0}, 0, {-2, 5, 0}, 0}),
    [](const testing::TestParamInfo<Case>& paramInfo) { return paramInfo.param.name; });

TEST(ReparentTest, KeepsTheWorldTransformUnlessAskedNotTo) {
    engine::World world;
    SceneObject& a = world.CreateObject("A");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(90);
    a.SetLocalScale({2, 2, 1});
    SceneObject& b = world.CreateObject("B");
    b.SetLocalPosition({3, 4, 0});

    // Keeping the world transform means new local values: (3, 4) less (10, 0) is (-7, 4), turned
    // back by 90 degrees (4, 7), and halved by the scale (2, 3.5).
    b.SetParent(&a);
    ExpectNear(b.Position(), {3, 4, 0});
    ExpectNear(b.Scale(), Vec3::One());
    EXPECT_NEAR(b.Rotation(), 0, 1e-4);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(a.FindChild("B"), &b);

    b.SetParent(nullptr, false);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(world.FindRoot("B"), &b);
}

TEST(ReparentTest, RefusesCycles) {
    engine::World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B", &a);
    engine::LogCapture log;
    // B is already a child of A, so this would close a loop, and the next call would make A its
    // own parent. Both leave the links as they were and log one line each.
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Count("cannot become a child"), 2);
}

TEST(ReparentTest, ActivityFollowsTheNewParent) {
    engine::World world;
    SceneObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    SceneObject& child = world.CreateObject("Child");
    EXPECT_TRUE(child.ActiveInHierarchy());
    // ActiveSelf is the object's own flag and stays true; ActiveInHierarchy also depends on the
    // ancestors, so it changes with the parent.
    child.SetParent(&hidden);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    child.SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

}  // namespace
