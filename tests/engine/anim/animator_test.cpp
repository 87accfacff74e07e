// Animation controllers and the Animator: the message for every kind of broken
// controller file, posing at given times, triggers, end events and transitions,
// listeners, callbacks that destroy what is being animated, and unscaled time.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_data.h"
#include "engine/anim/animation_state_listener.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine_components.h"
#include "engine/render/graphic.h"
#include "support/temp_dir.h"

using engine::AnimationData;
using engine::Animator;
using engine::DataError;
using engine::Graphic;
using engine::Handle;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

namespace {

/// The animated graphic; the engine's own graphics bring more than these tests need.
class Picture : public Graphic {
public:
    // Adds no fields of its own, so the "sprite" that the scenes below set on a Picture is the one
    // Graphic describes.
    static void Describe(engine::TypeBuilder<Picture>& type) { Graphic::Describe(type); }
};

/// Counts the end events it receives; from one it can destroy its object or
/// the animator, or play a state.
class Finisher : public engine::Component {
public:
    // An animation event is looked up by the names given here, not by the C++ method. Both names
    // lead to the same handler and the same counter, while a name missing here, such as "OnSunk"
    // in a test below, reaches nothing.
    static void Describe(engine::TypeBuilder<Finisher>& type) {
        type.Field("destroy", &Finisher::destroy)
            .Field("play", &Finisher::play)
            .Method("OnAnimationFinished", &Finisher::OnAnimationFinished)
            .Method("OnExplosionFinished", &Finisher::OnAnimationFinished);
    }
    // Notes the animator's state while the event is being delivered. That is how a test can tell
    // that the event comes before the onEnd transition: it finds "Exploding" here although the
    // animator is in "Dead" once the step is over.
    void OnAnimationFinished() {
        ++calls;
        Animator* animator = GetComponent<Animator>();
        stateAtCall = animator != nullptr ? std::string(animator->CurrentState()) : "";
        // The lines after this one still read members of this component, so they rely on a
        // destroyed object staying readable until the callback has returned.
        if (destroy == "object") GetWorld().Destroy(Object());
        if (destroy == "animator" && animator != nullptr) GetWorld().Destroy(*animator);
        if (!play.empty() && animator != nullptr) animator->Play(play);
    }
    std::string destroy;
    std::string play;
    int calls = 0;
    std::string stateAtCall;
};

/// Records the states it is told of and the sprite showing then; on entering
/// `actOn` it destroys its object ("destroy"), the animator ("destroyAnimator")
/// or plays the state named by `action`.
class StateLog : public engine::Component, public engine::AnimationStateListener {
public:
    static void Describe(engine::TypeBuilder<StateLog>& type) {
        type.Field("actOn", &StateLog::actOn).Field("action", &StateLog::action);
    }
    // Recording comes before acting because Play tells the listeners of the new state before it
    // returns, which enters this method a second time. In this order `entered` reads "Exploding",
    // "Dead"; acting first would turn the two round. With `actOn` left empty the listener only
    // records.
    void OnStateEnter(Animator& animator, std::string_view state) override {
        entered.emplace_back(state);
        Graphic* g = GetComponent<Graphic>();
        sprites.push_back(g != nullptr ? g->Sprite().path : "");
        if (state != actOn) return;
        if (action == "destroy") GetWorld().Destroy(Object());
        else if (action == "destroyAnimator") GetWorld().Destroy(animator);
        else animator.Play(action);
    }
    std::string actOn;
    std::string action;
    std::vector<std::string> entered;
    std::vector<std::string> sprites;
};

/// A listener that writes what it hears where it outlives its object.
class Witness : public engine::Component, public engine::AnimationStateListener {
public:
    // Static, so the test can set it before the scene creates any Witness and the record is kept
    // when the Witness is destroyed. It points to a local vector of the test, which sets it back
    // to null before that vector goes away. While it is null nothing is written.
    static inline std::vector<std::string>* journal = nullptr;
    void OnStateEnter(Animator&, std::string_view state) override {
        if (journal != nullptr) journal->emplace_back(state);
    }
};

// The names are the "type" strings used in the scene texts of these tests, so this has to run on a
// world before a scene with such components is loaded into it. The Animator itself comes from the
// engine's own registration.
void RegisterAll(World& world) {
    engine::RegisterAnimationComponents(world.Registry());
    world.Registry().Add<Picture>("Picture");
    world.Registry().Add<Finisher>("Finisher");
    world.Registry().Add<StateLog>("StateLog");
    world.Registry().Add<Witness>("Witness");
}

const char* const EXPLOSION = R"({
    "initial": "Idle",
    "states": {
        "Idle": {},
        "Exploding": {"length": 0.4, "event": "OnAnimationFinished", "frames": [
            {"time": 0, "sprite": {"asset": "art/x1.svg"}}, {"time": 0.1, "sprite": {"asset": "art/x2.svg"}},
            {"time": 0.2, "sprite": {"asset": "art/x3.svg"}}, {"time": 0.3, "sprite": {"asset": "art/x4.svg"}}]},
        "Dead": {}
    },
    "transitions": [
        {"from": "Idle", "trigger": "Explode", "to": "Exploding"},
        {"from": "Exploding", "onEnd": true, "to": "Dead"},
        {"from": "any", "trigger": "Reset", "to": "Idle"}
    ]})";

class AnimatorTest : public testing::Test {
protected:
    // Registering in the constructor makes the component types known before any test body loads a
    // scene.
    AnimatorTest() : world(Config()) { RegisterAll(world); }

    World::Config Config() {
        // The files must exist because loading a controller refuses a sprite whose asset file is
        // missing. A bare `<svg/>` will do, since these tests look at the paths of the sprites and
        // not at their pictures.
        for (const char* art : {"art/boat.svg", "art/x1.svg", "art/x2.svg", "art/x3.svg", "art/x4.svg"}) {
            assets.Write(art, "<svg/>");
        }
        World::Config c;
        c.assetDir = assets.Path();
        c.generatedAssetDir = "";
        return c;
    }

    /// Writes a controller under a fresh name, so no parse is shared between calls.
    std::string Controller(const std::string& json) {
        std::string path = "animations/c" + std::to_string(++controllers) + ".json";
        assets.Write(path, json);
        return path;
    }

    /// Loads a scene of one object "Boat" with a Picture, an Animator playing
    /// `controller` and the extra components.
    SceneObject* Boat(const std::string& controller, const std::string& extraComponents = "") {
        // `extraComponents` is empty or a list of JSON objects separated by commas, without a
        // leading comma, which is added here. The list goes after the Picture and the Animator, so
        // when it holds another Picture, GetComponent<Picture>() still finds the one with the
        // boat's sprite.
        std::string json = R"({"objects": [{"name": "Boat", "components": [
                           {"type": "Picture", "sprite": {"asset": "art/boat.svg"}},
                           {"type": "Animator", "controller": {"asset": ")" +
                           controller + "\"}}" + (extraComponents.empty() ? "" : ", " + extraComponents) + "]}]}";
        auto error = world.LoadSceneFromJson("Test", nlohmann::json::parse(json), "scenes/Test.json");
        EXPECT_FALSE(error) << *error;
        return world.FindRoot("Boat");
    }

    // The object needs a Picture, as there is no check for null. The result refers to a string
    // inside that Picture, so it must be read before the object is destroyed.
    static const std::string& SpriteOf(SceneObject& o) { return o.GetComponent<Picture>()->Sprite().path; }

    // Has to stay declared before `world`. Members are constructed in the order of declaration,
    // and Config() writes files into `assets` while `world` is being initialised; the other way
    // round it would use a folder object that does not exist yet.
    TempDir assets;
    World world;
    int controllers = 0;
};

// --- Controller files --------------------------------------------------------

struct BadController {
    const char* name;
    const char* json;
    const char* message;  // the whole message
};
// GoogleTest picks this function up by its argument type and prints a failing parameter with it.
// Without it the output would show the raw bytes of the struct.
void PrintTo(const BadController& c, std::ostream* out) { *out << c.name; }

class BrokenControllerTest : public AnimatorTest, public testing::WithParamInterface<BadController> {};

// FAIL() records the failure and returns from the test, so a controller that loads by mistake is
// reported and does not end up in the handler below. Only DataError is caught, so any other type
// of exception also fails the case.
TEST_P(BrokenControllerTest, NamesTheFileThePointerAndTheProblem) {
    // All cases can use the same file name, which is part of each expected message, because each
    // case runs on its own fixture with its own world and finds no parse left by another case.
    assets.Write("animations/bad.json", GetParam().json);
    try {
        AnimationData::Load(world, "animations/bad.json");
        FAIL() << "loaded: " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The three string literals join into one at compile time, so `body` has to be a literal and not a
// variable. STATES("0.5") gives {"initial": "Idle", "states": {"Idle": 0.5}}. The macro is
// undefined again right after the cases.
#define STATES(body) R"({"initial": "Idle", "states": {"Idle": )" body "}}"

// The messages share one form: the file, then a JSON pointer to the faulty place unless the fault
// concerns the whole file, then the problem. Some cases also fix the order of the checks:
// "UnknownFrameField" has a null sprite as well as an unknown field, and the field is what gets
// reported. "FrameTimesGoingBack" uses 0.5 twice, so equal times count as not increasing. Lists of
// states come out sorted, "Dead, Idle", although the file has "Idle" first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenControllerTest,
    testing::Values(
        BadController{"NotJson", R"({"initial": )",
                      "animations/bad.json: not valid JSON: parse error at line 1, column 13: syntax error while "
                      "parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadController{"TopLevelArray", "[]", "animations/bad.json: a controller file holds an object, found an array"},
        BadController{"UnknownTopField", R"({"initial": "Idle", "states": {"Idle": {}}, "transition": []})",
                      "animations/bad.json: /transition: unknown field \"transition\" of a controller (its fields: "
                      "initial, states, transitions)"},
        BadController{"NoStates", R"({"initial": "Idle"})", "animations/bad.json: a controller needs \"states\""},
        BadController{"NoState", R"({"initial": "Idle", "states": {}})",
                      "animations/bad.json: /states: a controller needs at least one state"},
        BadController{"StatesNotAnObject", R"({"initial": "Idle", "states": ["Idle"]})",
                      "animations/bad.json: /states: expected an object of states, found an array"},
        BadController{"NoInitial", R"({"states": {"Idle": {}}})",
                      "animations/bad.json: a controller needs an \"initial\" state"},
        BadController{"UnknownInitial", R"({"initial": "Idel", "states": {"Idle": {}, "Dead": {}}})",
                      "animations/bad.json: /initial: no state \"Idel\" (states: Dead, Idle)"},
        BadController{"StateNamedAny", R"({"initial": "any", "states": {"any": {}}})",
                      "animations/bad.json: /states/any: \"any\" stands for every state in transitions and cannot "
                      "name one"},
        BadController{"StateNotAnObject", STATES("0.5"),
                      "animations/bad.json: /states/Idle: expected an object, found the number 0.5"},
        BadController{"LengthNotANumber", STATES(R"({"length": "1"})"),
                      "animations/bad.json: /states/Idle/length: expected a number, found the string \"1\""},
        BadController{"NegativeLength", STATES(R"({"length": -1})"),
                      "animations/bad.json: /states/Idle/length: a length is not negative, found -1"},
        BadController{"UnknownStateField", STATES(R"({"lenght": 1})"),
                      "animations/bad.json: /states/Idle/lenght: unknown field \"lenght\" of a state (its fields: "
                      "event, frames, length, loop, tracks)"},
        BadController{"LoopWithoutLength", STATES(R"({"loop": true})"),
                      "animations/bad.json: /states/Idle/loop: a looping state needs a length above 0"},
        BadController{"LoopNotABool", STATES(R"({"length": 1, "loop": 1})"),
                      "animations/bad.json: /states/Idle/loop: expected true or false, found the number 1"},
        BadController{"EmptyEvent", STATES(R"({"event": ""})"),
                      "animations/bad.json: /states/Idle/event: an event names an operation, found an empty string"},
        BadController{"FramesNotAnArray", STATES(R"({"frames": {}})"),
                      "animations/bad.json: /states/Idle/frames: expected an array of frames, found an object"},
        BadController{"FrameWithoutTime", STATES(R"({"frames": [{"sprite": {"asset": "art/x1.svg"}}]})"),
                      "animations/bad.json: /states/Idle/frames/0: a frame needs a \"time\""},
        BadController{"FrameWithoutSprite", STATES(R"({"frames": [{"time": 0}]})"),
                      "animations/bad.json: /states/Idle/frames/0: a frame needs a \"sprite\""},
        BadController{"FrameWithNullSprite", STATES(R"({"frames": [{"time": 0, "sprite": null}]})"),
                      "animations/bad.json: /states/Idle/frames/0/sprite: a frame needs a sprite, found null"},
        BadController{"UnknownFrameField", STATES(R"({"frames": [{"time": 0, "sprite": null, "tint": 1}]})"),
                      "animations/bad.json: /states/Idle/frames/0/tint: unknown field \"tint\" of a frame (its "
                      "fields: time, sprite)"},
        BadController{"MissingSpriteFile", STATES(R"({"frames": [{"time": 0, "sprite": {"asset": "art/x5.svg"}}]})"),
                      "animations/bad.json: /states/Idle/frames/0/sprite/asset: no asset file \"art/x5.svg\""},
        BadController{"SpriteOutsideTheAssets",
                      STATES(R"({"frames": [{"time": 0, "sprite": {"asset": "../x1.svg"}}]})"),
                      "animations/bad.json: /states/Idle/frames/0/sprite/asset: \"../x1.svg\" must be a relative "
                      "path inside the asset folder"},
        BadController{"FramePastTheLength",
                      STATES(R"({"length": 0.2, "frames": [{"time": 0, "sprite": {"asset": "art/x1.svg"}},
                                                          {"time": 0.25, "sprite": {"asset": "art/x2.svg"}}]})"),
                      "animations/bad.json: /states/Idle/frames/1/time: 0.25 is past the state's length 0.2"},
        BadController{"FrameTimesGoingBack",
                      STATES(R"({"length": 1, "frames": [{"time": 0.5, "sprite": {"asset": "art/x1.svg"}},
                                                        {"time": 0.5, "sprite": {"asset": "art/x2.svg"}}]})"),
                      "animations/bad.json: /states/Idle/frames/1/time: times must increase, but 0.5 follows 0.5"},
        BadController{"NegativeTime", STATES(R"({"length": 1, "tracks": {"alpha": [[-0.1, 1]]}})"),
                      "animations/bad.json: /states/Idle/tracks/alpha/0/0: a time is not negative, found -0.1"},
        BadController{"UnknownTrack", STATES(R"({"length": 1, "tracks": {"alfa": [[0, 1]]}})"),
                      "animations/bad.json: /states/Idle/tracks/alfa: unknown field \"alfa\" of the tracks (its "
                      "fields: alpha, scale, offset)"},
        BadController{"EmptyTrack", STATES(R"({"length": 1, "tracks": {"alpha": []}})"),
                      "animations/bad.json: /states/Idle/tracks/alpha: a track needs at least one key"},
        BadController{"KeyNotAPair", STATES(R"({"length": 1, "tracks": {"alpha": [[0, 1], 1]}})"),
                      "animations/bad.json: /states/Idle/tracks/alpha/1: expected [time, value], found the number 1"},
        BadController{"KeyPastTheLength", STATES(R"({"length": 1, "tracks": {"alpha": [[0, 1], [1.5, 0]]}})"),
                      "animations/bad.json: /states/Idle/tracks/alpha/1/0: 1.5 is past the state's length 1"},
        BadController{"AlphaNotANumber", STATES(R"({"length": 1, "tracks": {"alpha": [[0, [1, 1]]]}})"),
                      "animations/bad.json: /states/Idle/tracks/alpha/0/1: expected a number, found an array"},
        BadController{"ScaleNotANumberOrPair", STATES(R"({"length": 1, "tracks": {"scale": [[0, "2"]]}})"),
                      "animations/bad.json: /states/Idle/tracks/scale/0/1: expected a number or [x, y], found the "
                      "string \"2\""},
        BadController{"OffsetNotAPair", STATES(R"({"length": 1, "tracks": {"offset": [[0, 1]]}})"),
                      "animations/bad.json: /states/Idle/tracks/offset/0/1: expected [x, y], found the number 1"},
        BadController{"TransitionsNotAnArray", R"({"initial": "Idle", "states": {"Idle": {}}, "transitions": {}})",
                      "animations/bad.json: /transitions: expected an array of transitions, found an object"},
        BadController{"TransitionToAnUnknownState",
                      R"({"initial": "Idle", "states": {"Idle": {}, "Dead": {}},
                          "transitions": [{"from": "Idle", "trigger": "Go", "to": "Exploded"}]})",
                      "animations/bad.json: /transitions/0/to: no state \"Exploded\" (states: Dead, Idle)"},
        BadController{"TransitionFromAnUnknownState",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idel", "trigger": "Go", "to": "Idle"}]})",
                      "animations/bad.json: /transitions/0/from: no state \"Idel\" (states: Idle)"},
        BadController{"TransitionToAny",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idle", "trigger": "Go", "to": "any"}]})",
                      "animations/bad.json: /transitions/0/to: no state \"any\" (states: Idle)"},
        BadController{"TransitionWithoutTo",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idle", "onEnd": true}]})",
                      "animations/bad.json: /transitions/0: a transition needs a \"to\""},
        BadController{"UnknownTransitionField",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idle", "triger": "Go", "to": "Idle"}]})",
                      "animations/bad.json: /transitions/0/triger: unknown field \"triger\" of a transition (its "
                      "fields: from, to, trigger, onEnd)"},
        BadController{"TransitionWithoutCause",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idle", "to": "Idle", "onEnd": false}]})",
                      "animations/bad.json: /transitions/0: a transition needs a \"trigger\" or \"onEnd\": true"},
        BadController{"TransitionWithTwoCauses",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idle", "to": "Idle", "trigger": "Go", "onEnd": true}]})",
                      "animations/bad.json: /transitions/0: a transition has a \"trigger\" or \"onEnd\": true, not "
                      "both"},
        BadController{"EmptyTrigger",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "Idle", "to": "Idle", "trigger": ""}]})",
                      "animations/bad.json: /transitions/0/trigger: a trigger name is not empty"},
        BadController{"OnEndFromAny",
                      R"({"initial": "Idle", "states": {"Idle": {}},
                          "transitions": [{"from": "any", "to": "Idle", "onEnd": true}]})",
                      "animations/bad.json: /transitions/0/from: an onEnd transition needs a named state"},
        BadController{"OnEndFromALoop",
                      R"({"initial": "Spin", "states": {"Spin": {"length": 1, "loop": true}},
                          "transitions": [{"from": "Spin", "to": "Spin", "onEnd": true}]})",
                      "animations/bad.json: /transitions/0/from: state \"Spin\" loops and never ends"},
        BadController{"TwoOnEndsFromOneState",
                      R"({"initial": "Idle", "states": {"Idle": {}, "Dead": {}},
                          "transitions": [{"from": "Idle", "to": "Dead", "onEnd": true},
                                          {"from": "Idle", "to": "Idle", "onEnd": true}]})",
                      "animations/bad.json: /transitions/1/from: state \"Idle\" already has an onEnd transition"}),
    [](const testing::TestParamInfo<BadController>& paramInfo) { return paramInfo.param.name; });

#undef STATES

TEST_F(AnimatorTest, ABrokenOrMissingControllerIsLoggedAndLeavesTheAnimatorInert) {
    std::string broken = Controller(R"({"initial": "Idle", "states": {"Idle": {"length": "x"}}})");
    engine::LogCapture log;
    SceneObject* boat = Boat(broken, R"({"type": "StateLog"})");
    ASSERT_NE(boat, nullptr);
    // The message is that of the DataError with the name of the object added, and the whole text
    // is counted, so a change in the wording of either half breaks this line.
    EXPECT_EQ(log.Count(broken + ": /states/Idle/length: expected a number, found the string \"x\" (Animator on "
                                 "Boat does nothing)"),
              1);
    auto* animator = boat->GetComponent<Animator>();
    // Each way of driving the animator is tried without a controller: stepping, setting a trigger
    // and playing a state. None may enter a state or touch the sprite, and Play has to answer
    // false even for "Idle", the name in the broken file.
    for (int i = 0; i < 3; ++i) world.Step(0.1);
    animator->SetTrigger("Explode");
    EXPECT_FALSE(animator->Play("Idle"));
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "");
    EXPECT_EQ(animator->Data(), nullptr);
    EXPECT_TRUE(boat->GetComponent<StateLog>()->entered.empty());
    EXPECT_EQ(SpriteOf(*boat), "art/boat.svg");

    // Drops the message about the broken file, so the search at the end sees only what the second
    // scene logs. That scene's Animator has no "controller" field at all, which has a message of
    // its own.
    log.Clear();
    auto error = world.LoadSceneFromJson("Test", nlohmann::json::parse(R"({"objects": [{"name": "Raft",
        "components": [{"type": "Animator"}]}]})"),
                                         "scenes/Test.json");
    ASSERT_FALSE(error) << *error;
    world.Step(0.1);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Animator on Raft: no controller is set"));
}

TEST_F(AnimatorTest, AnimatorsOfOneControllerShareItsParse) {
    std::string a = Controller(EXPLOSION);
    // The same text is written under a second path. Sharing goes by path and not by content, so
    // "Three" gets its own data although its controller is equal to the others.
    std::string b = Controller(EXPLOSION);
    auto error = world.LoadSceneFromJson("Test",
                                         nlohmann::json::parse(R"({"objects": [
        {"name": "One", "components": [{"type": "Animator", "controller": {"asset": ")" +
                                                               a + R"("}}]},
        {"name": "Two", "components": [{"type": "Animator", "controller": {"asset": ")" +
                                                               a + R"("}}]},
        {"name": "Three", "components": [{"type": "Animator", "controller": {"asset": ")" +
                                                               b + R"("}}]}]})"),
                                         "scenes/Test.json");
    ASSERT_FALSE(error) << *error;
    auto data = [&](const char* name) { return world.FindRoot(name)->GetComponent<Animator>()->Data(); };
    ASSERT_NE(data("One"), nullptr);
    EXPECT_EQ(data("One"), data("Two"));
    // Loading by hand gives the data that the animators already hold, so they do not keep a
    // private copy. The pointer returned here is a temporary, and only its address is compared.
    EXPECT_EQ(AnimationData::Load(world, a).get(), data("One"));
    EXPECT_NE(data("Three"), data("One"));
}

// --- Posing ------------------------------------------------------------------

struct PoseAt {
    const char* name;
    double time;
    float alpha;
    Vec3 scale;
    Vec3 position;
};
void PrintTo(const PoseAt& c, std::ostream* out) { *out << c.name; }

class PoseTest : public AnimatorTest, public testing::WithParamInterface<PoseAt> {};

// Alpha 0 -> 1 -> 0.5, scale from a uniform 1 to [3, 2] on an authored [2, 2, 1],
// offset held at [0, 0] until 0.2 and then to [10, -5] on an authored [1, 2, 5].
TEST_P(PoseTest, InterpolatesTheTracksLinearlyOnTheAuthoredTransform) {
    std::string path = Controller(R"({"initial": "Pulse", "states": {"Pulse": {"length": 1, "tracks": {
        "alpha": [[0, 0], [0.5, 1], [1, 0.5]],
        "scale": [[0, 1], [1, [3, 2]]],
        "offset": [[0.2, [0, 0]], [1, [10, -5]]]}}}})");
    auto error = world.LoadSceneFromJson("Test",
                                         nlohmann::json::parse(R"({"objects": [
        {"name": "Boat", "position": [1, 2, 5], "scale": [2, 2, 1],
         "components": [{"type": "Picture"}, {"type": "Animator", "controller": {"asset": ")" +
                                                               path + R"("}}],
         "children": [{"name": "Flag", "components": [{"type": "Picture"}]}]},
        {"name": "Bystander", "components": [{"type": "Picture"}]}]})"),
                                         "scenes/Test.json");
    ASSERT_FALSE(error) << *error;
    // The step of 0 starts the animator and poses it at time 0, so that the second step moves it
    // by exactly the time under test. For time 0 the first step is all that is needed.
    world.Step(0);
    if (GetParam().time > 0) world.Step(GetParam().time);

    SceneObject* boat = world.FindRoot("Boat");
    const PoseAt& want = GetParam();
    EXPECT_NEAR(boat->GetComponent<Picture>()->Alpha(), want.alpha, 1e-4);
    // Alpha reaches the Picture of the child object too, although only the boat has an Animator.
    // "Bystander" is a root of its own and keeps its alpha of 1.
    EXPECT_NEAR(boat->FindChild("Flag")->GetComponent<Picture>()->Alpha(), want.alpha, 1e-4);
    EXPECT_EQ(world.FindRoot("Bystander")->GetComponent<Picture>()->Alpha(), 1);
    for (auto [got, expected] :
         {std::pair{boat->LocalScale(), want.scale}, std::pair{boat->LocalPosition(), want.position}}) {
        EXPECT_NEAR(got.x, expected.x, 1e-4);
        EXPECT_NEAR(got.y, expected.y, 1e-4);
        EXPECT_NEAR(got.z, expected.z, 1e-4);
    }
}

// "Quarter" worked through: alpha is halfway from 0 to 1, so 0.5. The scale track gives 1 + 0.25 *
// 2 = 1.5 and 1.25, multiplied by the authored 2 to 3 and 2.5. The offset is (0.25 - 0.2) / 0.8 =
// 0.0625 of the way, so 0.625 and -0.3125 are added to the authored 1 and 2, giving 1.625 and
// 1.6875. The z values stay as authored. Before its first key and after its last a track holds the
// value of that key.
INSTANTIATE_TEST_SUITE_P(Times, PoseTest,
                         testing::Values(PoseAt{"Start", 0, 0, {2, 2, 1}, {1, 2, 5}},
                                         PoseAt{"BeforeTheFirstOffsetKey", 0.1, 0.2, {2.4f, 2.2f, 1}, {1, 2, 5}},
                                         PoseAt{"Quarter", 0.25, 0.5, {3, 2.5f, 1}, {1.625f, 1.6875f, 5}},
                                         PoseAt{"OnAKey", 0.5, 1, {4, 3, 1}, {4.75f, 0.125f, 5}},
                                         PoseAt{"ThreeQuarters", 0.75, 0.75f, {5, 3.5f, 1}, {7.875f, -1.4375f, 5}},
                                         PoseAt{"End", 1, 0.5f, {6, 4, 1}, {11, -3, 5}},
                                         PoseAt{"PastTheEnd", 3, 0.5f, {6, 4, 1}, {11, -3, 5}}),
                         [](const testing::TestParamInfo<PoseAt>& paramInfo) { return paramInfo.param.name; });

TEST_F(AnimatorTest, OffsetsStartFromWhereCodeMovedTheObjectBeforeItsFirstFrame) {
    std::string path = Controller(R"({"initial": "Bob", "states": {"Bob": {"length": 1, "loop": true,
        "tracks": {"offset": [[0, [0, 0]], [1, [0, 4]]], "scale": [[0, 2], [1, 2]]}}}})");
    SceneObject* boat = Boat(path);
    boat->SetLocalPosition({7, 1, 0});  // as a spawner does right after instantiating
    boat->SetLocalScale({3, 3, 1});
    world.Step(0);
    // The starting values are those set by code: y is 1 and the scale is 3. Halfway through the
    // loop the offset is 2, so y is 1 + 2 = 3, and the scale is 3 * 2 = 6. A pose worked out from
    // the previous pose instead would drift further with each frame.
    world.Step(0.5);
    EXPECT_NEAR(boat->LocalPosition().x, 7, 1e-4);
    EXPECT_NEAR(boat->LocalPosition().y, 3, 1e-4);
    EXPECT_NEAR(boat->LocalScale().x, 6, 1e-4);
    world.Step(0.5);  // a loop later the offset is back at its start, not added twice
    EXPECT_NEAR(boat->LocalPosition().y, 1, 1e-4);
    EXPECT_NEAR(boat->LocalScale().x, 6, 1e-4);
}

TEST_F(AnimatorTest, SwapsSpriteFramesOfTheFirstGraphicOnly) {
    std::string path = Controller(R"({"initial": "Spin", "states": {"Spin": {"length": 0.3, "loop": true, "frames": [
        {"time": 0, "sprite": {"asset": "art/x1.svg"}}, {"time": 0.1, "sprite": {"asset": "art/x2.svg"}},
        {"time": 0.2, "sprite": {"asset": "art/x3.svg"}}]}}})");
    SceneObject* boat = Boat(path, R"({"type": "Picture", "sprite": {"asset": "art/boat.svg"}})");
    EXPECT_EQ(SpriteOf(*boat), "art/boat.svg");  // no pose before the first frame's start
    // Each pair is a step and the sprite expected after it. The times reached are 0, 0.05, 0.1,
    // 0.2, 0.29, 0.3 and 0.55. A frame shows from its own time on, so 0.1 is already x2. At 0.3
    // the loop starts again with x1, and 0.55 is 0.25 into the second round, which is x3 with x1
    // and x2 skipped.
    const std::pair<double, const char*> steps[] = {
        {0, "art/x1.svg"},    {0.05, "art/x1.svg"}, {0.05, "art/x2.svg"}, {0.1, "art/x3.svg"},
        {0.09, "art/x3.svg"}, {0.01, "art/x1.svg"}, {0.25, "art/x3.svg"},
    };
    double total = 0;
    for (const auto& [seconds, sprite] : steps) {
        world.Step(seconds);
        total += seconds;
        EXPECT_EQ(SpriteOf(*boat), sprite) << "at " << total;
    }
    // The second Picture on the same object keeps the sprite the scene gave it while the first one
    // goes through the frames.
    EXPECT_EQ(boat->GetComponents<Picture>()[1]->Sprite().path, "art/boat.svg");
}

// --- Triggers and transitions ------------------------------------------------

TEST_F(AnimatorTest, ATriggerEntersItsStateWhichAdvancesByTheWholeFrame) {
    SceneObject* boat = Boat(Controller(EXPLOSION));
    auto* animator = boat->GetComponent<Animator>();
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Idle");

    animator->SetTrigger("Explode");
    EXPECT_EQ(animator->CurrentState(), "Idle");  // not before the animator's step
    // The transition is taken at the start of the step, and the full 0.15 then counts for the new
    // state. That lies between the frames at 0.1 and 0.2, hence art/x2.svg; a state that began to
    // advance one frame later would still show x1.
    world.Step(0.15);
    EXPECT_EQ(animator->CurrentState(), "Exploding");
    EXPECT_NEAR(animator->StateTime(), 0.15, 1e-5);
    EXPECT_EQ(SpriteOf(*boat), "art/x2.svg");

    // Used up: back in Idle, the same trigger does not fire again.
    animator->SetTrigger("Reset");
    world.Step(0.05);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    world.Step(0.05);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerWithoutATransitionFromTheStateWaitsUntilUsedOrReset) {
    std::string path = Controller(R"({"initial": "A", "states": {"A": {}, "B": {}},
        "transitions": [{"from": "A", "trigger": "Go", "to": "B"}, {"from": "B", "trigger": "Back", "to": "A"}]})");
    auto* animator = Boat(path)->GetComponent<Animator>();
    world.Step(0.1);

    // "Back" has a transition, but only from B. Set while the animator is in A, it is kept and
    // does nothing yet.
    animator->SetTrigger("Back");
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "A");
    animator->SetTrigger("Go");
    // One step takes one transition here: "Back" is already waiting when B is entered, yet B is
    // still the state at the end of this step and the way back to A is taken in the next one.
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "B");
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "A");  // "Back" was still set

    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "A");

    engine::LogCapture log;
    // This trigger appears in no transition of the controller, unlike "Back", which merely did not
    // fit the current state. That is why a warning is expected at once, without a step.
    animator->SetTrigger("Explode");
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning, "uses the trigger \"Explode\""));
}

TEST_F(AnimatorTest, PlayRestartsAStateAtOnceAndRejectsUnknownStates) {
    SceneObject* boat = Boat(Controller(EXPLOSION), R"({"type": "StateLog"})");
    auto* animator = boat->GetComponent<Animator>();
    auto* log = boat->GetComponent<StateLog>();
    // Starts the animator, so "Idle" is entered and recorded before the first Play. When Play
    // comes before the first frame instead, the initial state is never heard of.
    world.Step(0);
    ASSERT_TRUE(animator->Play("Exploding"));
    world.Step(0.25);
    // At 0.25 the third frame is showing. Playing the state that is already current starts it
    // again: the time is 0, the first sprite is back and the listener is told, all before another
    // step is made.
    ASSERT_TRUE(animator->Play("Exploding"));
    EXPECT_EQ(animator->StateTime(), 0);
    EXPECT_EQ(SpriteOf(*boat), "art/x1.svg");
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Idle", "Exploding", "Exploding"}));

    engine::LogCapture capture;
    // An unknown name is refused before anything changes, so the animator stays in the state it
    // was in.
    EXPECT_FALSE(animator->Play("Exploded"));
    EXPECT_EQ(animator->CurrentState(), "Exploding");
    EXPECT_TRUE(capture.Contains(engine::Log::Level::Error, "no state \"Exploded\""));
}

TEST_F(AnimatorTest, AtTheEndTheLastPoseTheEventAndThenTheOnEndTransition) {
    SceneObject* boat = Boat(Controller(EXPLOSION), R"({"type": "Finisher"}, {"type": "StateLog"})");
    auto* animator = boat->GetComponent<Animator>();
    auto* finisher = boat->GetComponent<Finisher>();
    world.Step(0);
    animator->SetTrigger("Explode");
    // These steps reach 0.3, where the last frame begins but the state still has 0.1 to go, so the
    // event is not due yet.
    for (int i = 0; i < 3; ++i) world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Exploding");
    EXPECT_EQ(finisher->calls, 0);

    // Reaches the length of 0.4. Within this one step the last frame is posed, the event is
    // delivered with "Exploding" still current, and then the onEnd transition enters "Dead". That
    // state has no frames, so x4 remains.
    world.Step(0.1);
    EXPECT_EQ(finisher->calls, 1);
    EXPECT_EQ(finisher->stateAtCall, "Exploding");
    EXPECT_EQ(animator->CurrentState(), "Dead");
    EXPECT_EQ(animator->StateTime(), 0);  // starts advancing next frame
    EXPECT_EQ(SpriteOf(*boat), "art/x4.svg");
    EXPECT_EQ(boat->GetComponent<StateLog>()->entered, (std::vector<std::string>{"Idle", "Exploding", "Dead"}));

    // "Dead" has neither an event nor a way out by itself, so a second call would mean that the
    // end of "Exploding" had been handled again.
    for (int i = 0; i < 10; ++i) world.Step(0.1);
    EXPECT_EQ(finisher->calls, 1);
    EXPECT_EQ(animator->CurrentState(), "Dead");
}

TEST_F(AnimatorTest, AStatePlayedByTheEventWinsOverTheOnEndTransition) {
    SceneObject* boat =
        Boat(Controller(EXPLOSION), R"({"type": "Finisher", "play": "Exploding"}, {"type": "StateLog"})");
    auto* animator = boat->GetComponent<Animator>();
    animator->Play("Exploding");  // before its first frame: the initial state is never entered
    // The first four steps reach the end at 0.4, where the event plays "Exploding" afresh from 0,
    // and the fifth brings it to 0.1. If the onEnd transition were still taken after the event,
    // the state would be "Dead".
    for (int i = 0; i < 5; ++i) world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Exploding");
    EXPECT_NEAR(animator->StateTime(), 0.1, 1e-5);
    EXPECT_EQ(boat->GetComponent<StateLog>()->entered, (std::vector<std::string>{"Exploding", "Exploding"}));
}

struct EventCase {
    const char* name;
    const char* state;  // the initial state "S"
    // Step lengths in seconds, run in order. The lists begin with 0, which starts the animator
    // before any time counts.
    std::vector<double> steps;
    int calls;
};
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class EndEventTest : public AnimatorTest, public testing::WithParamInterface<EventCase> {};

TEST_P(EndEventTest, CallsTheNamedOperationOncePerEnd) {
    // `state` is put into the text as it stands, so it must be a complete JSON object. It becomes
    // both the only state and the initial one, and no transition leads away from it.
    std::string path = Controller(std::string(R"({"initial": "S", "states": {"S": )") + GetParam().state + "}}");
    SceneObject* boat = Boat(path, R"({"type": "Finisher"})");
    for (double seconds : GetParam().steps) world.Step(seconds);
    EXPECT_EQ(boat->GetComponent<Finisher>()->calls, GetParam().calls);
}

const char* const ONCE = R"({"length": 0.4, "event": "OnAnimationFinished"})";
const char* const LOOP = R"({"length": 0.2, "loop": true, "event": "OnAnimationFinished"})";

// The loop of 0.2 is stepped by 0.1 six times and ends at 0.2, 0.4 and 0.6, so 3 calls. A single
// step of 0.5 passes two ends of that loop but gives one call, so two such steps make 2. Without a
// loop the end counts once, even with a step of 5 seconds after it. A state without a length is at
// its end as soon as it starts, so its event comes once and is not repeated.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndEventTest,
    testing::Values(EventCase{"NotBeforeTheEnd", ONCE, {0, 0.1, 0.1, 0.1}, 0},
                    EventCase{"OnceForANonLoopingState", ONCE, {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 5}, 1},
                    // Three float steps of 0.1 add up to a little less than the float 0.3.
                    EventCase{"InTheFrameThatReachesTheLength",
                              R"({"length": 0.3, "event": "OnAnimationFinished"})",
                              {0, 0.1, 0.1, 0.1},
                              1},
                    EventCase{"AtOnceForAnEmptyState", R"({"event": "OnAnimationFinished"})", {0, 0.1, 0.1}, 1},
                    EventCase{"AtEachLoopEnd", LOOP, {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 3},
                    EventCase{"AtMostOncePerFrame", LOOP, {0, 0.5, 0.5}, 2}),
    [](const testing::TestParamInfo<EventCase>& paramInfo) { return paramInfo.param.name; });

TEST_F(AnimatorTest, AnEventNobodyOffersIsReportedOnce) {
    std::string path = Controller(R"({"initial": "S", "states": {"S": {"length": 0.1, "loop": true,
        "event": "OnSunk"}}})");
    Boat(path, R"({"type": "Finisher"})");
    engine::LogCapture log;
    // The loop is as long as a step, so the event falls due again and again, but the missing
    // operation is logged only the first time. The Finisher offers other names and must not be
    // called in its place.
    for (int i = 0; i < 5; ++i) world.Step(0.1);
    EXPECT_EQ(log.Count("no component of the object offers \"OnSunk\""), 1);
    EXPECT_EQ(world.FindRoot("Boat")->GetComponent<Finisher>()->calls, 0);
}

// --- Listeners ---------------------------------------------------------------

TEST_F(AnimatorTest, ListenersHearTheInitialStateAtStartAndEveryStateAfterItsFirstPose) {
    SceneObject* boat = Boat(Controller(EXPLOSION), R"({"type": "StateLog"}, {"type": "StateLog", "enabled": false})");
    auto logs = boat->GetComponents<StateLog>();
    auto* animator = boat->GetComponent<Animator>();
    // The initial state is already set once the scene is loaded, whereas the listeners are told of
    // it when the animator starts, in the first step.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(logs[0]->entered.empty());  // not from OnCreate, when its neighbours may not exist yet
    world.Step(0);
    EXPECT_EQ(logs[0]->entered, (std::vector<std::string>{"Idle"}));

    animator->SetTrigger("Explode");
    world.Step(0.1);
    EXPECT_EQ(logs[0]->entered, (std::vector<std::string>{"Idle", "Exploding"}));
    // The listener is called with the state posed at its time 0, before the 0.1 of this step is
    // added, so it sees the first sprite whatever the length of the step.
    EXPECT_EQ(logs[0]->sprites.back(), "art/x1.svg");
    EXPECT_TRUE(logs[1]->entered.empty());  // disabled
}

TEST_F(AnimatorTest, AListenerThatChangesStateKeepsTheOthersFromHearingTheOldOne) {
    SceneObject* boat = Boat(Controller(EXPLOSION),
                             R"({"type": "StateLog", "actOn": "Exploding", "action": "Dead"}, {"type": "StateLog"})");
    auto logs = boat->GetComponents<StateLog>();
    auto* animator = boat->GetComponent<Animator>();
    world.Step(0);
    animator->SetTrigger("Explode");
    // The first listener hears "Exploding" and plays "Dead" from inside the call, which tells both
    // listeners of "Dead" straight away. Back in the outer round the animator must stop there:
    // going on would tell the second listener of "Exploding" after "Dead" and leave it with a
    // state that is no longer current.
    world.Step(0.1);
    EXPECT_EQ(animator->CurrentState(), "Dead");
    EXPECT_EQ(logs[0]->entered, (std::vector<std::string>{"Idle", "Exploding", "Dead"}));
    EXPECT_EQ(logs[1]->entered, (std::vector<std::string>{"Idle", "Dead"}));
}

TEST_F(AnimatorTest, ListenersThatKeepChangingStateAreStopped) {
    // The two listeners answer each other: entering "Idle" plays "Dead" and entering "Dead" plays
    // "Idle". Each Play calls the listeners from within the last call, so without a limit the
    // calls would nest until the stack ran out.
    SceneObject* boat = Boat(Controller(EXPLOSION), R"({"type": "StateLog", "actOn": "Idle", "action": "Dead"},
                                                       {"type": "StateLog", "actOn": "Dead", "action": "Idle"})");
    engine::LogCapture log;
    world.Step(0);
    world.Step(0.1);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "keep entering states from OnStateEnter"));
    // The bound is only a ceiling: the count covers both steps, and the test does not fix the
    // exact number of changes allowed before the animator gives up.
    EXPECT_LT(boat->GetComponents<StateLog>()[0]->entered.size(), 40u);
}

// --- Callbacks that destroy --------------------------------------------------

struct Sabotage {
    const char* name;
    // Its place before the Witness matters, since listeners are told in the order of the
    // components: whatever the saboteur destroys on entering a state is gone before the Witness
    // would hear of that state.
    const char* saboteur;  // a component placed before a Witness
    bool objectGoes;
    std::vector<std::string> heard;  // by the Witness
};
void PrintTo(const Sabotage& c, std::ostream* out) { *out << c.name; }

class SabotageTest : public AnimatorTest, public testing::WithParamInterface<Sabotage> {};

// Runs the explosion with a component that destroys something in the middle of a callback, then
// looks at what the Witness still heard and at what is left. The six steps after the trigger go
// past the end at 0.4, so the end event and the entry into "Dead" both get their chance.
TEST_P(SabotageTest, ACallbackMayDestroyTheObjectOrTheAnimator) {
    std::vector<std::string> heard;
    Witness::journal = &heard;
    SceneObject* boat = Boat(Controller(EXPLOSION), std::string(GetParam().saboteur) + R"(, {"type": "Witness"})");
    // The handle becomes false once the object is destroyed, which a plain pointer cannot show.
    // `boat` is used for the last time to set the trigger, before any case has destroyed anything.
    Handle<SceneObject> object(boat);
    world.Step(0);
    boat->GetComponent<Animator>()->SetTrigger("Explode");
    for (int i = 0; i < 6; ++i) world.Step(0.1);
    Witness::journal = nullptr;

    EXPECT_EQ(heard, GetParam().heard);
    EXPECT_EQ(!object, GetParam().objectGoes);
    // Where the object survives, the saboteur went for the animator alone, so that component has
    // to be gone from it.
    if (object) {
        EXPECT_EQ(object->GetComponent<Animator>(), nullptr);
    }
}

// What the Witness hears shows where the work stopped. An end event destroys after "Exploding" was
// announced and before the onEnd transition, so "Dead" is never heard. A listener acting on
// "Exploding" cuts that very round short, which leaves only "Idle". A listener acting on "Dead"
// lets "Exploding" through and cuts off "Dead".
INSTANTIATE_TEST_SUITE_P(
    Cases, SabotageTest,
    testing::Values(
        Sabotage{"EventDestroysTheObject", R"({"type": "Finisher", "destroy": "object"})", true, {"Idle", "Exploding"}},
        Sabotage{
            "EventDestroysTheAnimator", R"({"type": "Finisher", "destroy": "animator"})", false, {"Idle", "Exploding"}},
        Sabotage{"ListenerDestroysTheObjectOnATrigger",
                 R"({"type": "StateLog", "actOn": "Exploding", "action": "destroy"})",
                 true,
                 {"Idle"}},
        Sabotage{"ListenerDestroysTheObjectOnEnd",
                 R"({"type": "StateLog", "actOn": "Dead", "action": "destroy"})",
                 true,
                 {"Idle", "Exploding"}},
        Sabotage{"ListenerDestroysTheAnimatorOnATrigger",
                 R"({"type": "StateLog", "actOn": "Exploding", "action": "destroyAnimator"})",
                 false,
                 {"Idle"}}),
    [](const testing::TestParamInfo<Sabotage>& paramInfo) { return paramInfo.param.name; });

// --- The shipped controllers -------------------------------------------------

class ShippedAnimationTest : public testing::Test {
protected:
    // The world is made without a config of its own, unlike the one in AnimatorTest, so controller
    // paths lead to the program's own assets and not to a temporary folder.
    ShippedAnimationTest() { RegisterAll(world); }
    World world;
};

TEST_F(ShippedAnimationTest, FadesRunOnUnscaledTimeWhileTheGameIsPaused) {
    auto error = world.LoadSceneFromJson("Test", nlohmann::json::parse(R"({"objects": [
        {"name": "In", "components": [{"type": "Picture"}, {"type": "Finisher"},
            {"type": "Animator", "controller": {"asset": "animations/fade_in.json"}, "unscaledTime": true}]},
        {"name": "Out", "components": [{"type": "Picture"}, {"type": "Finisher"},
            {"type": "Animator", "controller": {"asset": "animations/fade_out.json"}, "unscaledTime": true}]},
        {"name": "Scaled", "components": [{"type": "Picture"}, {"type": "Finisher"},
            {"type": "Animator", "controller": {"asset": "animations/fade_in.json"}}]}]})"),
                                         "scenes/Test.json");
    ASSERT_FALSE(error) << *error;
    // Set before the first step, so the "Scaled" animator never gets any time. The other two use
    // unscaled time and advance by the full length of each step.
    world.Time().SetTimeScale(0);
    world.Step(0);
    auto alpha = [&](const char* name) { return world.FindRoot(name)->GetComponent<Picture>()->Alpha(); };
    auto calls = [&](const char* name) { return world.FindRoot(name)->GetComponent<Finisher>()->calls; };
    EXPECT_EQ(alpha("In"), 1);  // the black cover fades away as the screen fades in
    EXPECT_EQ(alpha("Out"), 0);

    // Three steps of 0.05 make 0.15 of a fade that lasts 0.35, so alpha has moved by 0.15 / 0.35,
    // about 0.43: down to 0.57 on the way in and up to 0.43 on the way out.
    for (int i = 0; i < 3; ++i) world.Step(0.05);
    EXPECT_NEAR(alpha("In"), 1 - 0.15f / 0.35f, 1e-4);
    EXPECT_NEAR(alpha("Out"), 0.15f / 0.35f, 1e-4);
    for (int i = 0; i < 3; ++i) world.Step(0.05);
    EXPECT_EQ(calls("In"), 0);
    // The seventh step completes 0.35. The step before it ended at 0.30, where no event was due
    // yet.
    world.Step(0.05);
    EXPECT_EQ(alpha("In"), 0);
    EXPECT_EQ(alpha("Out"), 1);
    EXPECT_EQ(calls("In"), 1);
    EXPECT_EQ(calls("Out"), 1);
    for (int i = 0; i < 5; ++i) world.Step(0.05);
    EXPECT_EQ(calls("In"), 1);

    // With the time scale at 0 the first pose is still applied, but the fade never advances and so
    // never ends.
    EXPECT_EQ(alpha("Scaled"), 1);
    EXPECT_EQ(calls("Scaled"), 0);
}

class ShippedControllerTest : public ShippedAnimationTest, public testing::WithParamInterface<std::string> {};

TEST_P(ShippedControllerTest, Loads) {
    try {
        // A file that does not load throws a DataError, and its message, which names the file and
        // the place, becomes the text of the failure.
        auto data = AnimationData::Load(world, "animations/" + GetParam());
        EXPECT_GE(data->InitialState(), 0);
    } catch (const DataError& e) {
        ADD_FAILURE() << e.what();
    }
}

// GoogleTest calls this while it sets up its tests, before any of them runs. A controller added to
// the folder is therefore tested without a change here, and a missing folder throws before the
// first test starts.
std::vector<std::string> ShippedControllers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORSAVO_ASSET_DIR) + "/animations")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so sorting keeps the order and the numbering
    // of the tests the same from one machine to the next.
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedControllerTest, testing::ValuesIn(ShippedControllers()),
                         [](const testing::TestParamInfo<std::string>& paramInfo) {
                             // Test names may not contain dots and should not contain underscores,
                             // so "fade_in.json" becomes "fadein". Names also have to be unique:
                             // two files that differ only in underscores, or only after the first
                             // dot, would clash.
                             std::string name = paramInfo.param.substr(0, paramInfo.param.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

// The shipped explosion with stand-in art: its real art is not this test's business.
TEST_F(AnimatorTest, TheShippedExplosionRunsFromItsTriggerThroughItsFramesToDead) {
    // Loading checks that each sprite's file exists, so the four names the shipped controller uses
    // must be present in the temporary folder.
    for (int i = 1; i <= 4; ++i) assets.Write("art/explosion_" + std::to_string(i) + ".svg", "<svg/>");
    std::ifstream shipped(std::string(CORSAVO_ASSET_DIR) + "/animations/explosion.json");
    std::stringstream text;
    // The text is copied into a controller of the temporary folder, where the sprites were just
    // written. If the shipped file could not be read, the text would be empty, the animator would
    // stay inert and the check for "Idle" below would fail.
    text << shipped.rdbuf();
    SceneObject* boat = Boat(Controller(text.str()), R"({"type": "StateLog"})");
    auto* animator = boat->GetComponent<Animator>();
    world.Step(0);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(SpriteOf(*boat), "art/boat.svg");

    animator->SetTrigger("Explode");
    std::vector<std::string> sprites;
    // Stops at "Dead", or after 60 steps, which is one second, so a controller that never gets
    // there fails the checks below and does not hang the test.
    for (int i = 0; i < 60 && animator->CurrentState() != "Dead"; ++i) {
        world.Step(1.0 / 60);
        // Notes a sprite only when it changes, so the list holds the order of the frames and not
        // how long each one showed. Entering "Dead" adds nothing, since the last sprite stays.
        if (sprites.empty() || sprites.back() != SpriteOf(*boat)) sprites.push_back(SpriteOf(*boat));
    }
    const std::vector<std::string> frames = {"art/explosion_1.svg", "art/explosion_2.svg", "art/explosion_3.svg",
                                             "art/explosion_4.svg"};
    EXPECT_EQ(sprites, frames);
    EXPECT_EQ(animator->CurrentState(), "Dead");
    // The boat learns of the end from the state "Dead", not from an end event.
    EXPECT_EQ(boat->GetComponent<StateLog>()->entered, (std::vector<std::string>{"Idle", "Exploding", "Dead"}));
}

}  // namespace
