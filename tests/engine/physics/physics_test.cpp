// Trigger contacts on Box2D: when begin and end calls arrive, in what order,
// and what hiding, destroying and callbacks that change the scene do to them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::FIXED_STEP;
using engine::PhysicsWorld;
using engine::PolygonCollider2D;
using engine::Rigidbody2D;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using Strings = std::vector<std::string>;

namespace {

/// Notes "Self+Other" for each begin and "Self-Other" for each end it receives,
/// then runs the test's reaction, if any.
class TriggerLog : public engine::Component {
public:
    // Set by JournalScope for the length of a test. Unlike a silent recorder, Note fails the test
    // when a call arrives while it is null.
    static inline Strings* journal = nullptr;
    using Reaction = std::function<void(TriggerLog& self, SceneObject& other)>;

    // The entry is written before the reaction runs, so whatever the reaction sets off appears
    // later in the journal.
    void OnTriggerBegin(SceneObject& other) override {
        Note('+', other);
        if (onBegin) onBegin(*this, other);
    }
    void OnTriggerEnd(SceneObject& other) override {
        Note('-', other);
        if (onEnd) onEnd(*this, other);
    }

    Reaction onBegin;
    Reaction onEnd;

private:
    void Note(char sign, SceneObject& other) {
        ASSERT_NE(journal, nullptr) << "a trigger call outside a test's frames";
        journal->push_back(Object().Name() + sign + other.Name());
    }
};

/// Runs a test's action once, from its first OnUpdate.
class OnceInUpdate : public engine::Component {
public:
    void OnUpdate() override {
        // The exchange empties the member before the call, so the action can't run twice, and the
        // callable stays alive as a temporary even if the action destroys this component.
        if (action) std::exchange(action, nullptr)();
    }
    std::function<void()> action;
};

// Has no hooks; it serves to make an object's component list grow while that list is being
// notified.
class Inert : public engine::Component {};

class JournalScope {
public:
    JournalScope() { TriggerLog::journal = &entries; }
    ~JournalScope() { TriggerLog::journal = nullptr; }
    // Hands over the calls so far and leaves the journal empty, so each comparison covers just the
    // frames since the last one.
    Strings Take() { return std::exchange(entries, {}); }
    Strings entries;
};

/// Objects with trigger logs in a world with physics; one frame is exactly one
/// physics step.
class PhysicsTest : public testing::Test {
protected:
    PhysicsTest() { world.AddSystem(physics); }

    // The position is set in world space, even under a parent. The log goes on first, so every
    // object made here can report its contacts.
    SceneObject& Make(const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
        SceneObject& o = world.CreateObject(name, parent);
        o.SetPosition({at.x, at.y, 0});
        o.AddComponent<TriggerLog>();
        return o;
    }
    /// A trigger area without a rigidbody.
    SceneObject& Zone(const std::string& name, Vec2 at, Vec2 size = {2, 2}) {
        // The default size of 2 by 2 covers -1 to 1 around the centre on both axes, which the
        // positions in the tests count on.
        SceneObject& o = Make(name, at);
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetTrigger(true);
        return o;
    }
    /// A small solid that moves through its rigidbody.
    SceneObject& Bullet(const std::string& name, Vec2 at) {
        SceneObject& o = Make(name, at);
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<BoxCollider2D>().SetSize({0.2f, 0.2f});
        return o;
    }
    // The object must have a Rigidbody2D, as the pointer isn't checked. The move is carried out by
    // the next physics step, not by this call.
    static void Move(SceneObject& o, Vec2 to) { o.GetComponent<Rigidbody2D>()->MovePosition(to); }
    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(FIXED_STEP);
    }

    JournalScope journal;
    World world;
    PhysicsWorld physics;  // goes before the world, which must stay safe to tear down
};

// --- Begin and end ----------------------------------------------------------

TEST_F(PhysicsTest, TwoBulletsEnteringOneTriggerInOneStepBeginOnceEach) {
    Zone("Zone", {0, 0});
    SceneObject& b1 = Bullet("B1", {10, 0});
    SceneObject& b2 = Bullet("B2", {10, 5});
    // A first frame with the bullets far outside, so that the begins below come from movement and
    // not from being created in place.
    Frames();
    EXPECT_TRUE(journal.Take().empty());

    Move(b1, {0.5f, 0});
    Move(b2, {-0.5f, 0.5f});
    Frames();
    // Contacts follow the order in which the objects were created, and within a contact the
    // earlier object, here the zone, is called first.
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B1", "B1+Zone", "Zone+B2", "B2+Zone"}));
    EXPECT_EQ(physics.ContactCount(), 2u);

    Frames(5);
    EXPECT_TRUE(journal.Take().empty()) << "a lasting overlap is reported once";
}

TEST_F(PhysicsTest, MovingApartEndsTheContactOnce) {
    Zone("Zone", {0, 0});
    SceneObject& bullet = Bullet("B", {10, 0});
    Move(bullet, {0, 0});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));

    // The bullet's lower edge is now at 2.9, well clear of the zone's upper edge at 1.
    Move(bullet, {0, 3});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B", "B-Zone"}));
    Frames(3);
    EXPECT_TRUE(journal.Take().empty());
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(PhysicsTest, ACollidersPiecesMakeOneContact) {
    // Not convex, so it becomes several triangles; the bullet covers them all.
    SceneObject& ell = Make("L", {0, 0});
    auto& polygon = ell.AddComponent<PolygonCollider2D>();
    // The inner corner at (1, 1) makes the outline concave. The big box is moved to (1, 1) and
    // spans -0.5 to 2.5, so it touches all the pieces in one step; counting contacts per piece
    // would report several begins.
    polygon.SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    polygon.SetTrigger(true);
    SceneObject& big = Make("Big", {10, 0});
    big.AddComponent<Rigidbody2D>();
    big.AddComponent<BoxCollider2D>().SetSize({3, 3});

    big.GetComponent<Rigidbody2D>()->MovePosition({1, 1});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"L+Big", "Big+L"}));
    big.GetComponent<Rigidbody2D>()->MovePosition({10, 0});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"L-Big", "Big-L"}));
}

TEST_F(PhysicsTest, CallsOfOneStepAreOrderedByCreationAndEndsComeFirst) {
    Zone("Z1", {0, 0});
    Zone("Z2", {10, 0});
    SceneObject& b1 = Bullet("B1", {20, 0});
    SceneObject& b2 = Bullet("B2", {20, 5});
    SceneObject& b3 = Bullet("B3", {20, 10});
    Frames();
    // Entered in the opposite order of creation.
    Move(b3, {0, 0.5f});
    Move(b2, {0, -0.5f});
    Move(b1, {10, 0});
    Frames();
    // Sorted by zone first and bullet second, whatever the order of the moves: Z1 with B2 and B3,
    // then Z2 with B1.
    EXPECT_EQ(journal.Take(), (Strings{"Z1+B2", "B2+Z1", "Z1+B3", "B3+Z1", "Z2+B1", "B1+Z2"}));

    Move(b2, {10, 0.5f});  // from Z1 straight into Z2
    Move(b1, {20, 0});
    Frames();
    // All ends of a step go out before its first begin. B2 therefore leaves Z1 at the start of the
    // list and enters Z2 at its end, after B1 has left Z2.
    EXPECT_EQ(journal.Take(), (Strings{"Z1-B2", "B2-Z1", "Z2-B1", "B1-Z2", "Z2+B2", "B2+Z2"}));
}

TEST_F(PhysicsTest, EveryActiveAndEnabledComponentOfBothObjectsIsCalled) {
    SceneObject& zone = Zone("Zone", {0, 0});
    auto& second = zone.AddComponent<TriggerLog>();
    second.SetEnabled(false);
    SceneObject& bullet = Bullet("B", {10, 0});
    Move(bullet, {0, 0});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));

    // Who is called is decided at delivery. The second log was disabled at the begin and heard
    // nothing, but it does hear the end, which makes two "Zone-B" entries.
    second.SetEnabled(true);
    Move(bullet, {10, 0});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B", "Zone-B", "B-Zone"}));
}

// --- Which pairs make contacts ----------------------------------------------

struct PairCase {
    const char* name;
    bool aTrigger;
    bool aRigidbody;
    bool bTrigger;
    bool bRigidbody;
    bool contact;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// Takes the world and helpers from PhysicsTest and adds the parameter alone, since TestWithParam
// would bring in testing::Test a second time.
class PairRuleTest : public PhysicsTest, public testing::WithParamInterface<PairCase> {
protected:
    SceneObject& Part(const std::string& name, Vec2 at, bool trigger, bool rigidbody) {
        SceneObject& o = Make(name, at);
        if (rigidbody) o.AddComponent<Rigidbody2D>();
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetTrigger(trigger);
        return o;
    }
    static void Place(SceneObject& o, Vec2 at) {
        // With a rigidbody the move goes through the physics step; without one the transform is
        // set directly, and the collider has to follow it.
        if (auto* rb = o.GetComponent<Rigidbody2D>()) {
            rb->MovePosition(at);
        } else {
            o.SetPosition({at.x, at.y, 0});
        }
    }
};

TEST_P(PairRuleTest, OnlyPairsWithATriggerMakeContacts) {
    const PairCase& c = GetParam();
    Part("A", {0, 0}, c.aTrigger, c.aRigidbody);
    SceneObject& b = Part("B", {10, 0}, c.bTrigger, c.bRigidbody);
    Frames();
    // Half a unit from A, close enough for two boxes of the default size to overlap, so a missing
    // contact can come only from the pair rule.
    Place(b, {0.5f, 0});
    Frames();
    EXPECT_EQ(journal.Take(), c.contact ? (Strings{"A+B", "B+A"}) : Strings{});
    Place(b, {10, 0});
    Frames();
    EXPECT_EQ(journal.Take(), c.contact ? (Strings{"A-B", "B-A"}) : Strings{});
}

// A contact needs at least one trigger, and rigidbodies play no part: two still triggers do make
// one, while two moving solids don't.
INSTANTIATE_TEST_SUITE_P(Rules, PairRuleTest,
                         testing::Values(PairCase{"MovingTriggers", true, true, true, true, true},
                                         PairCase{"StillTriggers", true, false, true, false, true},
                                         PairCase{"TriggerAndStillSolid", true, false, false, false, true},
                                         PairCase{"TriggerAndMovingSolid", true, false, false, true, true},
                                         PairCase{"MovingSolidAndStillSolid", false, true, false, false, false},
                                         PairCase{"MovingSolids", false, true, false, true, false},
                                         PairCase{"StillSolids", false, false, false, false, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PhysicsTest, CollidersOfOneObjectNeverTouchEachOther) {
    SceneObject& both = Make("Both", {0, 0});
    // Box and circle share a centre and one is a trigger, so between two objects this pair would
    // make a contact.
    both.AddComponent<BoxCollider2D>().SetTrigger(true);
    both.AddComponent<CircleCollider2D>();
    Frames(2);
    EXPECT_TRUE(journal.Take().empty());
}

// --- Hiding, disabling and destroying ---------------------------------------

TEST_F(PhysicsTest, HidingEndsContactsForTheOtherSideOnly) {
    Zone("Zone", {0, 0});
    SceneObject& bullet = Bullet("B", {0, 0});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));

    // A hidden object gets no calls, so the bullet won't hear its own end; the zone hears it in
    // the next frame, not inside SetActive.
    bullet.SetActive(false);
    EXPECT_TRUE(journal.Take().empty()) << "ends wait for a safe point";
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B"}));
    Frames(3);
    EXPECT_TRUE(journal.Take().empty()) << "nothing while hidden";

    // Showing the bullet counts as a fresh entry: both sides get a new begin, although nothing has
    // moved.
    bullet.SetActive(true);
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"})) << "still overlapping when shown";
}

TEST_F(PhysicsTest, HidingAParentEndsTheContactsOfItsChildren) {
    Zone("Zone", {0, 0});
    SceneObject& carrier = world.CreateObject("Carrier");
    SceneObject& bullet = Make("B", {0, 0}, &carrier);
    bullet.AddComponent<CircleCollider2D>();
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));
    // The bullet's own flag doesn't change. The contact has to end because an ancestor became
    // inactive.
    carrier.SetActive(false);
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B"}));
}

TEST_F(PhysicsTest, HidingAndShowingBetweenStepsStillEndsTheContact) {
    Zone("Zone", {0, 0});
    SceneObject& bullet = Bullet("B", {0, 0});
    Frames();
    journal.Take();
    bullet.SetActive(false);
    // The bullet is active again before the ends are delivered, so it hears its own end this time.
    // The old contact is closed and a new one opened, rather than the two being merged into one
    // that lasts.
    bullet.SetActive(true);
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B", "B-Zone", "Zone+B", "B+Zone"}));
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsForBothSides) {
    Zone("Zone", {0, 0});
    SceneObject& bullet = Bullet("B", {0, 0});
    Frames();
    journal.Take();
    auto* box = bullet.GetComponent<BoxCollider2D>();
    // The collider alone is switched off. Object and log stay active, so both sides hear the end,
    // unlike when the bullet is hidden.
    box->SetEnabled(false);
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B", "B-Zone"}));
    Frames(2);
    EXPECT_TRUE(journal.Take().empty());
    box->SetEnabled(true);
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));
}

TEST_F(PhysicsTest, DestroyingInUpdateEndsContactsBeforeTheMemoryGoes) {
    Zone("Zone", {0, 0});
    SceneObject& bullet = Bullet("B", {0, 0});
    Frames();
    journal.Take();
    // Update comes after the physics step, so only BeforeDestroys can deliver
    // this end while `other` still exists.
    world.CreateObject("Killer").AddComponent<OnceInUpdate>().action = [&] { world.Destroy(bullet); };
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B"}));
    // Just the zone's box is left; the destroyed bullet's collider has been unregistered by the
    // end of the same frame.
    EXPECT_EQ(physics.ColliderCount(), 1u);
    EXPECT_EQ(physics.ContactCount(), 0u);
    Frames(2);
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(PhysicsTest, DestroyingAColliderAloneEndsItsContacts) {
    SceneObject& zone = Zone("Zone", {0, 0});
    Bullet("B", {0, 0});
    Frames();
    journal.Take();
    // Both objects live on without the box, so both are told, where a destroyed object would hear
    // nothing.
    world.Destroy(*zone.GetComponent<BoxCollider2D>());
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B", "B-Zone"}));
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

// --- Callbacks that change the scene ----------------------------------------

TEST_F(PhysicsTest, ACallbackThatDestroysTheOtherEndsThatContactAfterTheLoop) {
    SceneObject& zone = Zone("Zone", {0, 0});
    // Destroying the other object from a begin call cancels that object's own begin: "B1+Zone"
    // never appears. The zone still gets its begin for B2, and the ends are delivered after all
    // begins, within the same frame.
    zone.GetComponent<TriggerLog>()->onBegin = [&](TriggerLog&, SceneObject& other) { world.Destroy(other); };
    SceneObject& b1 = Bullet("B1", {10, 0});
    SceneObject& b2 = Bullet("B2", {10, 5});
    Frames();
    Move(b1, {0, 0});
    Move(b2, {0, 0.5f});
    Frames();
    // The destroyed bullets hear nothing; the zone hears each end once.
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B1", "Zone+B2", "Zone-B1", "Zone-B2"}));
    EXPECT_EQ(physics.ColliderCount(), 1u);
    Frames();
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(PhysicsTest, ACallbackThatHidesItsTriggerStopsTheRestOfItsCalls) {
    SceneObject& zone = Zone("Zone", {0, 0});
    SceneObject& b1 = Bullet("B1", {10, 0});
    SceneObject& b2 = Bullet("B2", {10, 5});
    // B1 hides the zone while B2's begin is still waiting. That begin is dropped for both sides,
    // and with no begin there is no end for B2 either. B1 had its begin and gets the end, while
    // the hidden zone hears nothing more.
    b1.GetComponent<TriggerLog>()->onBegin = [](TriggerLog&, SceneObject& other) { other.SetActive(false); };
    Frames();
    Move(b1, {0, 0});
    Move(b2, {0, 0.5f});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B1", "B1+Zone", "B1-Zone"}));
    EXPECT_EQ(physics.ContactCount(), 0u);

    // Removed before the zone is shown again, or B1 would hide it once more at the next begin.
    b1.GetComponent<TriggerLog>()->onBegin = nullptr;
    zone.SetActive(true);
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B1", "B1+Zone", "Zone+B2", "B2+Zone"}));
}

TEST_F(PhysicsTest, ACallbackMayCreateCollidersAndComponents) {
    SceneObject& zone = Zone("Zone", {0, 0});
    zone.GetComponent<TriggerLog>()->onBegin = [&](TriggerLog& self, SceneObject&) {
        // The reaction also runs when B2 enters, and without this check it would create another
        // bullet each time.
        if (world.FindRoot("B2") != nullptr) return;
        for (int i = 0; i < 16; ++i) self.Object().AddComponent<Inert>();  // grows the list being notified
        Bullet("B2", {0, 0.5f});
    };
    SceneObject& b1 = Bullet("B1", {10, 0});
    Frames();
    Move(b1, {0, 0});
    Frames();
    // B2 already overlaps the zone when it is created, but creation falls inside the delivery of
    // this step, so its contact begins in the next one.
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B1", "B1+Zone"}));
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B2", "B2+Zone"}));
}

// --- Moving -----------------------------------------------------------------

TEST_F(PhysicsTest, MovesWaitForThePhysicsStepAndTheLastOneWins) {
    SceneObject& bullet = Bullet("B", {0, 0});
    auto* rb = bullet.GetComponent<Rigidbody2D>();
    rb->MovePosition({1, 1});
    // Replaces the target set just before, so the body never passes through (1, 1). The rotation
    // is kept as a separate request and applied in the same step.
    rb->MovePosition({3, 4});
    rb->MoveRotation(30);
    EXPECT_EQ(bullet.Position(), (Vec3{0, 0, 0}));
    world.Step(1.0 / 60);  // not yet a whole physics step
    EXPECT_EQ(bullet.Position(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(rb->HasPendingMove());
    // The two frames add up to 2/60 s, about 0.033 s, which exceeds the 0.02 s of one physics
    // step; the first alone, about 0.017 s, does not.
    world.Step(1.0 / 60);
    EXPECT_EQ(bullet.Position(), (Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(bullet.Rotation(), 30);
    EXPECT_FALSE(rb->HasPendingMove());
}

TEST_F(PhysicsTest, StandardFramesDeliverAtThePhysicsSteps) {
    Zone("Zone", {0, 0});
    SceneObject& bullet = Bullet("B", {10, 0});
    // The move and the contact it causes belong to the same physics step, so nothing is reported
    // in the first frame and both calls arrive in the second.
    Move(bullet, {0, 0});
    world.Step(1.0 / 60);
    EXPECT_TRUE(journal.Take().empty());
    world.Step(1.0 / 60);
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));
}

// --- Shapes and transforms --------------------------------------------------

struct ShapeCase {
    const char* name;
    std::function<void(SceneObject&)> addShape;
    Vec3 parentPosition;
    float parentRotation;
    Vec3 parentScale;
    Vec3 local;
    // In world coordinates, unlike `local`. The probe is a circle of radius 0.05, so its distance
    // from an edge must be larger than that to be clear of it.
    Vec2 probe;
    bool overlaps;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

void AddBox(SceneObject& o, Vec2 size, Vec2 offset = {}) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetOffset(offset);
}

// Scaled by 2 and turned upright at (10, 2), the box reaches from 9.5 to 10.5 in x and from 1 to 3
// in y. Probes at y 2.85 and x 10.4 hit it, while y 3.2 and x 10.8 miss.
const std::function<void(SceneObject&)> TURNED_BOX = [](SceneObject& o) { AddBox(o, {1, 0.5f}); };
// The offset of 0.5 along x becomes 1 by the scale and points up after the turn, so the box sits
// at (10, 3). Probes at (10, 2) and (11, 2) would hit if the offset were ignored or left unturned.
const std::function<void(SceneObject&)> OFFSET_BOX = [](SceneObject& o) { AddBox(o, {0.2f, 0.2f}, {0.5f, 0}); };
// A circle can't be stretched, so it takes the larger of the two scales: 0.5 times 4 gives radius
// 2 around (2, 0). The probe at y 1.9 hits and the one at y 2.2 misses; with the smaller scale,
// radius 1, both would miss.
const std::function<void(SceneObject&)> CIRCLE = [](SceneObject& o) {
    o.AddComponent<CircleCollider2D>().SetRadius(0.5f);
};
// The notch at (1.5, 1.5) lies inside the convex hull but outside the outline, so a shape
// simplified to its hull would wrongly touch the probe there.
const std::function<void(SceneObject&)> ELL = [](SceneObject& o) {
    o.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
};
// Mirroring by a scale of -1 moves the corner (1, 0) to (-1, 0) and also reverses the winding of
// the outline, which the shape has to cope with.
const std::function<void(SceneObject&)> TRIANGLE = [](SceneObject& o) {
    o.AddComponent<PolygonCollider2D>().SetPoints({{0, 0}, {1, 0}, {0, 1}});
};
// Ten corners on a circle of radius 1 are more than the eight Box2D allows in one polygon, so the
// outline has to be made of several. The probe at x 0.9 lies just inside the corner at (1, 0).
const std::function<void(SceneObject&)> DECAGON = [](SceneObject& o) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 2 * 3.14159265f / 10;
        points.push_back({std::cos(a), std::sin(a)});
    }
    o.AddComponent<PolygonCollider2D>().SetPoints(points);
};

class ShapeTest : public PhysicsTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ShapeFollowsTheWorldTransform) {
    const ShapeCase& c = GetParam();
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetLocalPosition(c.parentPosition);
    parent.SetLocalRotation(c.parentRotation);
    parent.SetLocalScale(c.parentScale);
    SceneObject& shape = Make("Shape", {}, &parent);
    shape.SetLocalPosition(c.local);
    c.addShape(shape);
    // Created after the shape, which is why the shape comes first in the expected calls. The probe
    // is the trigger, so the shapes can stay solid.
    SceneObject& probe = Make("Probe", c.probe);
    auto& dot = probe.AddComponent<CircleCollider2D>();
    dot.SetRadius(0.05f);
    dot.SetTrigger(true);
    Frames();
    EXPECT_EQ(journal.Take(), c.overlaps ? (Strings{"Shape+Probe", "Probe+Shape"}) : Strings{});
}

// Under a parent at (10, 0), turned 90 degrees and scaled 2, the child at local
// (1, 0) sits at (10, 2) and its local x axis points up.
constexpr Vec3 AT{10, 0, 0};
constexpr Vec3 TWICE{2, 2, 1};
constexpr Vec3 ONE{1, 1, 1};
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    testing::Values(ShapeCase{"BoxCentre", TURNED_BOX, AT, 90, TWICE, {1, 0, 0}, {10, 2}, true},
                    ShapeCase{"BoxLongSideTurnedUp", TURNED_BOX, AT, 90, TWICE, {1, 0, 0}, {10, 2.85f}, true},
                    ShapeCase{"BoxBeyondLongSide", TURNED_BOX, AT, 90, TWICE, {1, 0, 0}, {10, 3.2f}, false},
                    ShapeCase{"BoxWithinShortSide", TURNED_BOX, AT, 90, TWICE, {1, 0, 0}, {10.4f, 2}, true},
                    ShapeCase{"BoxBeyondShortSide", TURNED_BOX, AT, 90, TWICE, {1, 0, 0}, {10.8f, 2}, false},
                    ShapeCase{"OffsetTurnsAndScales", OFFSET_BOX, AT, 90, TWICE, {1, 0, 0}, {10, 3}, true},
                    ShapeCase{"OffsetNotAtObject", OFFSET_BOX, AT, 90, TWICE, {1, 0, 0}, {10, 2}, false},
                    ShapeCase{"OffsetNotUnturned", OFFSET_BOX, AT, 90, TWICE, {1, 0, 0}, {11, 2}, false},
                    ShapeCase{"CircleTakesLargerScale", CIRCLE, {}, 0, {2, 4, 1}, {1, 0, 0}, {2, 1.9f}, true},
                    ShapeCase{"CircleBeyondLargerScale", CIRCLE, {}, 0, {2, 4, 1}, {1, 0, 0}, {2, 2.2f}, false},
                    ShapeCase{"EllArm", ELL, {}, 0, ONE, {}, {1.5f, 0.5f}, true},
                    ShapeCase{"EllOtherArm", ELL, {}, 0, ONE, {}, {0.5f, 1.5f}, true},
                    ShapeCase{"EllNotch", ELL, {}, 0, ONE, {}, {1.5f, 1.5f}, false},
                    ShapeCase{"MirroredTriangle", TRIANGLE, {}, 0, {-1, 1, 1}, {}, {-0.3f, 0.3f}, true},
                    ShapeCase{"MirroredTriangleNotUnmirrored", TRIANGLE, {}, 0, {-1, 1, 1}, {}, {0.3f, 0.3f}, false},
                    ShapeCase{"ManyCorners", DECAGON, {}, 0, ONE, {}, {0.9f, 0}, true},
                    ShapeCase{"BeyondManyCorners", DECAGON, {}, 0, ONE, {}, {1.2f, 0}, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PhysicsTest, ScalingAParentAtRunTimeResizesTheShape) {
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& shape = Make("Shape", {}, &parent);
    AddBox(shape, {2, 2});
    Zone("Probe", {1.5f, 0}, {0.1f, 0.1f});
    Frames();
    EXPECT_TRUE(journal.Take().empty());
    // Nothing is set on the shape itself. Its right edge moves from 1 to 2 through the parent
    // alone, which takes in the probe between 1.45 and 1.55.
    parent.SetLocalScale({2, 2, 1});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Shape+Probe", "Probe+Shape"}));
}

TEST_F(PhysicsTest, ShapeChangesTakeEffectAtTheNextStep) {
    SceneObject& zone = Zone("Zone", {0, 0}, {0.5f, 0.5f});
    Bullet("B", {1, 0});
    Frames();
    EXPECT_TRUE(journal.Take().empty());
    // The zone's edge goes from 0.25 to 1.5 and so passes the bullet at 0.9 to 1.1, without either
    // object moving.
    zone.GetComponent<BoxCollider2D>()->SetSize({3, 3});
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+B", "B+Zone"}));
    // Two solids make no contact, so losing the trigger flag ends the existing one, and both sides
    // hear it although they still overlap.
    zone.GetComponent<BoxCollider2D>()->SetTrigger(false);  // now two solids
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone-B", "B-Zone"}));
}

// --- Authored data ----------------------------------------------------------

TEST_F(PhysicsTest, CollidersAndRigidbodiesAreAuthoredInScenes) {
    // The fixture adds the physics system but registers no component names, and the scene below
    // needs them to resolve its "type" entries.
    engine::RegisterPhysicsComponents(world.Registry());
    world.Registry().Add<TriggerLog>("TriggerLog");
    auto error = world.LoadSceneFromJson("Pond", nlohmann::json::parse(R"({"objects": [
        {"name": "Zone", "components": [{"type": "TriggerLog"},
            {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 1], "offset": [1, 0]}]},
        {"name": "Buoy", "position": [2.5, 0, 0], "components": [{"type": "TriggerLog"},
            {"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "CircleCollider2D", "radius": 0.25}]}]})"),
                                         "scenes/Pond.json");
    ASSERT_FALSE(error) << *error;
    auto* box = world.FindRoot("Zone")->GetComponent<BoxCollider2D>();
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Size(), (Vec2{4, 1}));
    EXPECT_EQ(box->Offset(), (Vec2{1, 0}));
    SceneObject* buoy = world.FindRoot("Buoy");
    EXPECT_EQ(buoy->GetComponent<Rigidbody2D>()->GetBodyType(), Rigidbody2D::BodyType::Static);
    EXPECT_FLOAT_EQ(buoy->GetComponent<CircleCollider2D>()->Radius(), 0.25f);
    // With the offset the box spans -1 to 3 in x and reaches the buoy, which covers 2.25 to 2.75.
    // Without it the box would end at 2 and miss. The buoy's static body doesn't prevent the
    // contact.
    Frames();
    EXPECT_EQ(journal.Take(), (Strings{"Zone+Buoy", "Buoy+Zone"}));
}

TEST_F(PhysicsTest, AnUnknownBodyTypeFailsTheLoadAtItsField) {
    engine::LogCapture log;
    engine::RegisterPhysicsComponents(world.Registry());
    auto error = world.LoadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [
        {"name": "Boat", "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic"}]}]})"),
                                         "scenes/Bad.json");
    ASSERT_TRUE(error);
    // The message must point at the exact field by its JSON pointer, and list the names that are
    // accepted, so that an author can correct the scene from the error alone.
    EXPECT_NE(error->find("/objects/0/components/0/bodyType"), std::string::npos) << *error;
    EXPECT_NE(error->find("expected one of Kinematic, Static"), std::string::npos) << *error;
}

// --- Lifetimes ----------------------------------------------------------------

class PhysicsLifetimeTest : public testing::Test {
protected:
    // Two triggers created at the origin and both sent to the same point, so they overlap before
    // and after the move. The caller needs a journal in place before stepping a world that has
    // physics.
    static void Overlapping(World& world) {
        for (const char* name : {"A", "B"}) {
            SceneObject& o = world.CreateObject(name);
            o.AddComponent<TriggerLog>();
            o.AddComponent<Rigidbody2D>().MovePosition({0.5f, 0});
            o.AddComponent<BoxCollider2D>().SetTrigger(true);
        }
    }
    JournalScope journal;
};

TEST_F(PhysicsLifetimeTest, WithoutAPhysicsWorldCollidersAreInertAndQuiet) {
    engine::LogCapture log;
    World world;
    Overlapping(world);
    for (int i = 0; i < 10; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(journal.Take().empty());
    // Without the system there is nothing to register with. The collider stays an ordinary
    // component that can be stepped and destroyed without a call or a log line.
    EXPECT_FALSE(world.FindRoot("A")->GetComponent<BoxCollider2D>()->IsRegistered());
    world.Destroy(*world.FindRoot("A"));
    world.Step(1.0 / 60);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PhysicsLifetimeTest, CollidersMadeBeforeTheSystemIsAddedJoinAtTheirStart) {
    World world;
    PhysicsWorld physics;
    Overlapping(world);
    // Added after the colliders exist, so they can't have registered on creation. They join when
    // they start in the first frame, early enough for the physics step of that same frame.
    world.AddSystem(physics);
    world.Step(FIXED_STEP);
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_EQ(journal.Take(), (Strings{"A+B", "B+A"}));
}

TEST_F(PhysicsLifetimeTest, ThePhysicsWorldMayOutliveTheWorld) {
    // Declared outside the block so that the world is destroyed first; its colliders have to take
    // themselves out of the counts checked below.
    PhysicsWorld physics;
    {
        World world;
        world.AddSystem(physics);
        Overlapping(world);
        world.Step(FIXED_STEP);
        EXPECT_EQ(journal.Take(), (Strings{"A+B", "B+A"}));
    }
    EXPECT_EQ(physics.ColliderCount(), 0u);
    EXPECT_EQ(physics.ContactCount(), 0u);
    EXPECT_TRUE(journal.Take().empty()) << "a world that is torn down ends contacts silently";
}

TEST_F(PhysicsLifetimeTest, ThePhysicsWorldMayEndBeforeTheWorld) {
    World world;
    {
        PhysicsWorld physics;
        world.AddSystem(physics);
        Overlapping(world);
        world.Step(FIXED_STEP);
        EXPECT_EQ(journal.Take(), (Strings{"A+B", "B+A"}));
    }
    // The physics world has withdrawn from the world as it was destroyed, so lookups no longer
    // find it and later steps don't call it.
    EXPECT_EQ(world.FindSystem<PhysicsWorld>(), nullptr);
    auto* a = world.FindRoot("A")->GetComponent<BoxCollider2D>();
    EXPECT_FALSE(a->IsRegistered());
    // Hiding, destroying and stepping each would normally end the contact through the physics
    // world. As the colliders were unregistered when it went, these calls must not reach it, and
    // no ends are reported.
    a->Object().SetActive(false);
    world.Destroy(*world.FindRoot("B"));
    world.Step(FIXED_STEP);
    EXPECT_TRUE(journal.Take().empty());
}

}  // namespace
