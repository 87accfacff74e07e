// The lifecycle contract and the frame order, seen through recorded hooks.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "test_components.h"

using engine::Handle;
using engine::SceneObject;
using engine::World;
using Strings = std::vector<std::string>;

namespace {

// Pins down when a component's create, start, fixed, update and destroy hooks run, by comparing
// journals of recorded hooks. The tests build objects by hand or from JSON, step the world by 1/60
// s, and compare the entries in exact order. Since 0.02 s is one physics step, the first frame
// holds none, and many tests filter those entries out. Destruction and LoadScene take effect at
// the end of a frame, while handles to destroyed objects empty at once. Small helper components
// destroy or create objects from inside their own hooks.
constexpr double FRAME = 1.0 / 60;

/// The journal without the physics steps, for tests about the other hooks.
Strings NoFixed(const Strings& entries) {
    Strings out;
    for (const auto& e : entries) {
        if (!e.ends_with(".fixed")) out.push_back(e);
    }
    return out;
}

class LifecycleTest : public testing::Test {
protected:
    // Scenes loaded from JSON find "Recorder" and "Plain" through this registration.
    LifecycleTest() { RegisterTestComponents(world); }

    Recorder& AddRecorder(const std::string& name, SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent).AddComponent<Recorder>();
    }

    // Declared before the world, so it is destroyed after it, and hooks that run during the
    // teardown still have a journal to write to.
    JournalScope journal;
    World world;
};

TEST_F(LifecycleTest, SceneHooksRunInFrameOrder) {
    auto error = world.LoadSceneFromJson("Order", nlohmann::json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Recorder"}]}]})"),
                                         "scenes/Order.json");
    ASSERT_FALSE(error) << *error;
    // Every creation hook of the scene runs at load, before any first frame.
    EXPECT_EQ(journal.entries, (Strings{"A.create", "B.create"}));

    journal.entries.clear();
    world.Step(FRAME);  // 1/60 s: no whole physics step yet
    EXPECT_EQ(journal.entries, (Strings{"A.start", "B.start", "A.update", "B.update"}));

    journal.entries.clear();
    world.Step(FRAME);  // 2/60 s: one 0.02 s step, before the updates
    EXPECT_EQ(journal.entries, (Strings{"A.fixed", "B.fixed", "A.update", "B.update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    AddRecorder("A");
    world.Time().SetTimeScale(0.5f);
    // 60 frames of 1/60 s at half speed make 0.5 s of game time, and 0.5 / 0.02 gives the 25 steps
    // expected below.
    for (int i = 0; i < 60; ++i) world.Step(FRAME);  // half a second of game time
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "A.fixed"), 25);

    journal.entries.clear();
    // At scale 0 game time stands still, so no physics step falls due, yet the frame still updates
    // its components.
    world.Time().SetTimeScale(0);
    world.Step(FRAME);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "A.fixed"), 0);
    EXPECT_EQ(std::count(journal.entries.begin(), journal.entries.end(), "A.update"), 1);
}

// Destroys a target during its own update, and checks the handle at once.
class Destroyer : public engine::Component {
public:
    void OnUpdate() override {
        // The handle empties with the first Destroy, so later updates return here.
        if (!victim) return;
        GetWorld().Destroy(*victim);
        handleEmptyAtOnce = !victim;
    }
    Handle<SceneObject> victim;
    bool handleEmptyAtOnce = false;
};

TEST_F(LifecycleTest, DestroyIsDeferredButHandlesEmptyAtOnce) {
    // Created before the victim, so its update comes first and the victim's recorder never gets
    // one.
    auto& destroyer = world.CreateObject("Destroyer").AddComponent<Destroyer>();
    SceneObject& victim = world.CreateObject("Victim");
    victim.AddComponent<Recorder>();
    AddRecorder("Child", &victim);
    // Held on a component of a child, to show that destroying an object empties the handles of
    // everything below it as well.
    Handle<Recorder> childRecorder = victim.FindChild("Child")->GetComponent<Recorder>();
    destroyer.victim = &victim;
    journal.entries.clear();

    world.Step(FRAME);
    EXPECT_TRUE(destroyer.handleEmptyAtOnce);
    EXPECT_FALSE(childRecorder);
    // Started, then destroyed before its update came round; OnDestroy at the end of the frame.
    EXPECT_EQ(journal.entries, (Strings{"Victim.start", "Child.start", "Victim.destroy", "Child.destroy"}));
    EXPECT_EQ(world.FindRoot("Victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    SceneObject& object = world.CreateObject("O");
    Recorder& recorder = object.AddComponent<Recorder>();
    Handle<Recorder> handle = &recorder;
    world.Step(FRAME);
    world.Destroy(recorder);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // Cleared after the Destroy call on purpose: "O.destroy" can then appear below only if the
    // hook waited for the frame. Until that frame the component is already hidden from handles and
    // GetComponent.
    journal.entries.clear();
    world.Step(FRAME);
    EXPECT_EQ(journal.entries, (Strings{"O.destroy"}));
    EXPECT_TRUE(object.Components().empty());
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedWhenFirstActivated) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.SetActive(false);
    AddRecorder("Child", &parent);
    world.Step(FRAME);
    EXPECT_TRUE(journal.entries.empty());

    // The create hook runs inside SetActive, before any further frame; start and update wait for
    // the next step.
    parent.SetActive(true);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"Child.create"}));
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"Child.create", "Child.start", "Child.update"}));

    // Deactivated objects keep their state but get no hooks.
    journal.entries.clear();
    parent.SetActive(false);
    world.Step(FRAME);
    // Create and start belong to the first activation, so switching the object off and on again
    // brings back updates alone.
    parent.SetActive(true);
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"Child.update"}));
}

TEST_F(LifecycleTest, DisabledComponentsStartWhenEnabled) {
    Recorder& r = AddRecorder("R");
    // Disabling holds back start and update but not create, which has already run because the
    // object itself is active.
    r.SetEnabled(false);
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"R.create"}));
    r.SetEnabled(true);
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"R.create", "R.start", "R.update"}));
}

// Creates one object with a Recorder in its first update.
class Spawner : public engine::Component {
public:
    void OnUpdate() override {
        // Without the flag each frame would add another "Spawned" object.
        if (spawned) return;
        spawned = true;
        GetWorld().CreateObject("Spawned").AddComponent<Recorder>();
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, ObjectsCreatedDuringAnUpdateJoinTheNextFrame) {
    world.CreateObject("Spawner").AddComponent<Spawner>();
    world.Step(FRAME);
    // Create runs within AddComponent, in the middle of the update, but the new object is not
    // started or updated in the same frame.
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"Spawned.create"}));
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"Spawned.create", "Spawned.start", "Spawned.update"}));
}

TEST(SceneLoadTest, TheLastSceneLoadOfAFrameWinsAndSurvivorsStay) {
    TempDir assets;
    assets.Write("scenes/One.json", R"({"objects": [{"name": "InOne", "components": [{"type": "Recorder"}]}]})");
    assets.Write("scenes/Two.json", R"({"objects": [{"name": "InTwo", "components": [{"type": "Recorder"}]}]})");
    JournalScope journal;
    World::Config config;
    // The asset folder must be set before the world is built from this config; LoadSceneNow("One")
    // then finds scenes/One.json in it.
    config.assetDir = assets.Path();
    World world(config);
    RegisterTestComponents(world);
    ASSERT_FALSE(world.LoadSceneNow("One"));
    SceneObject& keeper = world.CreateObject("Keeper");
    keeper.AddComponent<Recorder>();
    world.MarkSurvivesLoads(keeper);
    world.Step(FRAME);

    journal.entries.clear();
    // LoadScene just notes the request. The running frame finishes its updates first, and the
    // second call replaces this one, so no "InTwo" entry ever appears.
    world.LoadScene("Two");
    world.LoadScene("One");
    world.Step(FRAME);
    EXPECT_EQ(world.ActiveSceneName(), "One");
    // Loading the scene that is already active still rebuilds it: the old InOne is destroyed
    // before the new one is created, and Keeper gets neither hook. The new InOne starts in the
    // next frame.
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"InOne.update", "Keeper.update", "InOne.destroy", "InOne.create"}));
    EXPECT_NE(world.FindRoot("Keeper"), nullptr);
}

TEST_F(LifecycleTest, ABrokenSceneLeavesTheCurrentOneInPlace) {
    ASSERT_FALSE(world.LoadSceneFromJson("Good", nlohmann::json::parse(R"({"objects": [
        {"name": "Stays", "components": [{"type": "Recorder"}]}]})"),
                                         "scenes/Good.json"));
    engine::LogCapture log;
    auto error = world.LoadSceneFromJson("Bad", nlohmann::json::parse(R"({"objects": [
        {"name": "X", "components": [{"type": "Recorder", "lable": "typo"}]}]})"),
                                         "scenes/Bad.json");
    ASSERT_TRUE(error);
    // Finding the text at position 0 means the error begins with it: the file, the JSON pointer to
    // the field, then the reason.
    EXPECT_EQ(error->rfind("scenes/Bad.json: /objects/0/components/0/lable: unknown field \"lable\" of Recorder", 0),
              0u)
        << *error;
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "scenes/Bad.json: /objects/0/components/0/lable"));
    EXPECT_EQ(world.ActiveSceneName(), "Good");
    EXPECT_NE(world.FindRoot("Stays"), nullptr);
    // The half-built objects of the bad file never ran a hook.
    EXPECT_EQ(journal.entries, (Strings{"Stays.create"}));
}

TEST_F(LifecycleTest, LookupsSeeOnlyActiveObjects) {
    SceneObject& root = world.CreateObject("Root");
    root.SetTag("Player");
    SceneObject& hidden = world.CreateObject("Hidden", &root);
    hidden.AddComponent<Plain>();
    SceneObject& shown = world.CreateObject("Shown", &root);
    Plain& visible = shown.AddComponent<Plain>();
    SceneObject& leaf = world.CreateObject("Leaf", &shown);
    // Hidden was created before Shown and also has a Plain, so a lookup that ignored activity
    // would return the wrong one and count two.
    hidden.SetActive(false);

    EXPECT_EQ(world.FindFirst<Plain>(), &visible);
    EXPECT_EQ(world.FindAll<Plain>().size(), 1u);
    EXPECT_EQ(world.FindWithTag("Player"), &root);
    EXPECT_EQ(world.FindWithTag("Nobody"), nullptr);
    // A slash walks down one level for each part, and a part that is missing gives null.
    EXPECT_EQ(root.FindChild("Shown/Leaf"), &leaf);
    EXPECT_EQ(root.FindChild("Shown/Nope"), nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<Plain>(), &visible);
    EXPECT_EQ(root.GetComponentInParent<Plain>(), nullptr);
    // The object itself counts before its ancestors.
    Plain& own = leaf.AddComponent<Plain>();
    EXPECT_EQ(leaf.GetComponentInParent<Plain>(), &own);
}

// Creates a new root object, with a Recorder, from its destroy hook.
class LastWords : public engine::Component {
public:
    void OnDestroy() override {
        SceneObject& o = GetWorld().CreateObject("Orphan");
        o.AddComponent<Recorder>();
        orphan = &o;
    }
    // Static because the component is destroyed with its scene, while the test reads the handle
    // afterwards.
    static inline Handle<SceneObject> orphan;
};

TEST_F(LifecycleTest, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    world.Registry().Add<LastWords>("LastWords");
    ASSERT_FALSE(world.LoadSceneFromJson(
        "Old", nlohmann::json::parse(R"({"objects": [{"name": "Dying", "components": [{"type": "LastWords"}]}]})"),
        "scenes/Old.json"));
    world.Step(FRAME);
    // The unload happens inside this call, without a frame in between, so the orphan must already
    // be gone when it returns.
    ASSERT_FALSE(world.LoadSceneFromJson("New", nlohmann::json::parse(R"({"objects": []})"), "scenes/New.json"));
    EXPECT_FALSE(LastWords::orphan) << "made during the unload, destroyed with the old scene";
    journal.entries.clear();
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{})) << "nothing of the old scene starts or updates";
}

TEST_F(LifecycleTest, AChildMovedUnderADestroyedParentGoesWithIt) {
    SceneObject& parent = world.CreateObject("Parent");
    Recorder& mover = AddRecorder("Mover");
    Handle<Recorder> moved = &mover;
    world.Step(FRAME);
    world.Destroy(parent);
    // Destroy has only marked the parent at this point. Joining a marked parent marks the mover
    // too, so its handle empties here and its destroy hook follows in the next frame.
    mover.Object().SetParent(&parent);
    EXPECT_FALSE(moved);
    // A new child of the destroyed parent never starts either.
    Handle<SceneObject> late = &world.CreateObject("Late", &parent);
    EXPECT_FALSE(late);
    journal.entries.clear();
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_EQ(NoFixed(journal.entries), (Strings{"Mover.destroy"}));
}

TEST(HandleTest, ReusedSlotsDoNotRevivePastHandles) {
    World world;
    Handle<SceneObject> first = &world.CreateObject("First");
    world.Destroy(*first);
    // The object's slot is freed at the end of this frame; until then "First" still occupies it.
    world.Step(FRAME);
    // The freed slot goes to the next object; the old handle must stay empty.
    Handle<SceneObject> second = &world.CreateObject("Second");
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Name(), "Second");
    // Both handles may name the same slot, so comparing them has to tell its successive occupants
    // apart.
    EXPECT_FALSE(first == second);
}

}  // namespace
