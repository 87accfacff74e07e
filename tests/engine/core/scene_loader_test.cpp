// Reading scenes and templates: authored values, references, and the message
// for every kind of broken file.
#include <zlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "test_components.h"

using engine::SceneObject;
using engine::World;

namespace {

// Gives each test its own asset folder and a world that reads from it. Tests either pass parsed
// JSON straight to LoadSceneFromJson, or write a file into the folder and load it by name with
// LoadSceneNow. Both return an empty optional on success and the error message on failure. The
// component types must be registered before a load, as the scenes name them by their type strings.
class SceneLoaderTest : public testing::Test {
protected:
    SceneLoaderTest() : world(Config()) { RegisterTestComponents(world); }

    // Runs while world is being constructed, so it may use assets but not world. The files are
    // written here so that they exist before the world is given the folder.
    World::Config Config() {
        // The reference path starts with the template's own root name, so Bullet/Trail means the
        // child of whichever instance is being built.
        assets.Write("templates/Bullet.json", R"({"name": "Bullet", "tag": "Bullet",
            "components": [{"type": "Recorder", "other": {"ref": "Bullet/Trail"}}],
            "children": [{"name": "Trail"}]})");
        assets.Write("art/boat.svg", "<svg/>");
        World::Config c;
        c.assetDir = assets.Path();
        return c;
    }

    // Must stay declared before world: members are built in this order, and Config() writes into
    // the folder to build the world. It also makes the folder outlive the world.
    TempDir assets;
    World world;
};

TEST_F(SceneLoaderTest, ReadsAuthoredValuesAndReferences) {
    // Boat refers to Camera, which comes later in the file, and to its own child Hull, so
    // references can only be resolved once the whole scene has been created. The null in targets
    // is an authored empty entry.
    auto error = world.LoadSceneFromJson("Level", nlohmann::json::parse(R"({"objects": [
        {"name": "Boat", "tag": "Player", "position": [1, 2], "rotation": 45, "scale": [2, 2, 1],
         "components": [
            {"type": "Plain", "count": -3, "ratio": 0.5, "title": "Hi", "offset": [1, 2, 3], "tint": "#FF800080",
             "spawn": {"template": "Bullet"}, "art": {"asset": "art/boat.svg"},
             "targets": [{"ref": "Camera"}, null, {"ref": "Boat/Hull"}], "flag": true},
            {"type": "Recorder", "enabled": false, "target": {"ref": "Camera"}}],
         "children": [{"name": "Hull", "active": false}]},
        {"name": "Camera", "components": [{"type": "Recorder", "label": "cam"}]}]})"),
                                         "scenes/Level.json");
    ASSERT_FALSE(error) << *error;

    SceneObject* boat = world.FindRoot("Boat");
    SceneObject* camera = world.FindRoot("Camera");
    ASSERT_TRUE(boat && camera);
    EXPECT_EQ(boat->Tag(), "Player");
    // Two numbers are enough for a position; z is then 0.
    EXPECT_EQ(boat->LocalPosition(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(boat->LocalRotation(), 45);
    EXPECT_EQ(boat->LocalScale(), (engine::Vec3{2, 2, 1}));
    SceneObject* hull = boat->FindChild("Hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_FALSE(hull->ActiveSelf());

    Plain* plain = boat->GetComponent<Plain>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->count, -3);
    EXPECT_FLOAT_EQ(plain->ratio, 0.5f);
    EXPECT_EQ(plain->title, "Hi");
    EXPECT_EQ(plain->offset, (engine::Vec3{1, 2, 3}));
    // The digits of #FF800080 run red, green, blue, alpha: green and alpha are both hex 80, which
    // is 128 of 255.
    EXPECT_FLOAT_EQ(plain->tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(plain->tint.a, 128 / 255.0f);
    EXPECT_EQ(plain->spawn.name, "Bullet");
    EXPECT_EQ(plain->art.path, "art/boat.svg");
    ASSERT_EQ(plain->targets.size(), 3u);
    EXPECT_EQ(plain->targets[0].Get(), camera);
    // The null keeps its place in the list as an unset reference, so the entry after it stays at
    // index 2.
    EXPECT_TRUE(plain->targets[1].IsUnset());
    EXPECT_EQ(plain->targets[2].Get(), hull);  // inactive objects can be referred to
    EXPECT_TRUE(plain->flag);

    Recorder* recorder = boat->GetComponent<Recorder>();
    EXPECT_FALSE(recorder->Enabled());
    // The authored reference names only the object Camera. The field's type selects the component
    // on it, here its Recorder.
    EXPECT_EQ(recorder->target.Get(), camera->GetComponent<Recorder>());
}

TEST_F(SceneLoaderTest, TemplatesResolveTheirOwnReferencesPerInstance) {
    SceneObject& parent = world.CreateObject("Pool");
    SceneObject* a = world.Instantiate({"Bullet"}, &parent);
    SceneObject* b = world.Instantiate({"Bullet"});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), &parent);
    EXPECT_EQ(a->Tag(), "Bullet");
    // Both instances were made from the same path text, Bullet/Trail, but each must find its own
    // child and not that of the other.
    EXPECT_EQ(a->GetComponent<Recorder>()->other.Get(), a->FindChild("Trail"));
    EXPECT_EQ(b->GetComponent<Recorder>()->other.Get(), b->FindChild("Trail"));
    // Instance a hangs under Pool, so b is the only root with this name.
    EXPECT_EQ(world.FindRoot("Bullet"), b);

    engine::LogCapture log;
    EXPECT_EQ(world.Instantiate({"Missing"}), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "templates/Missing.json: cannot open"));
}

TEST_F(SceneLoaderTest, SceneEntriesInstantiateTemplatesAndChangeThem) {
    // Refers to its own root as Boat and to its child as Boat/Sail, although an instance may be
    // given another name. Flag is itself an instance of Bullet under a new name, which tests the
    // same rule one level further in.
    assets.Write("templates/Boat.json", R"({"name": "Boat", "tag": "Player", "position": [1, 1, 0],
        "components": [{"type": "Plain", "count": 1, "title": "hull", "targets": [{"ref": "Boat/Sail"}]},
                       {"type": "Plain", "count": 2}],
        "children": [{"name": "Sail", "components": [{"type": "Recorder", "other": {"ref": "Boat"}}]},
                     {"name": "Flag", "template": "Bullet"}]})");
    // An entry's components are matched with the template's by type and by order within the type.
    // Pirate's two Plain entries therefore change the two Plains of the template, while its
    // Recorder has no counterpart on the root and is added. Children are matched by name: Sail
    // changes the existing child, Extra becomes a new one.
    auto error = world.LoadSceneFromJson("Level", nlohmann::json::parse(R"({"objects": [
        {"name": "Camera"},
        {"name": "Fleet", "children": [
            {"template": "Boat", "name": "Pirate", "position": [5, 0, 0],
             "components": [{"type": "Plain", "title": "pirate"}, {"type": "Plain", "count": 7},
                            {"type": "Recorder", "target": {"ref": "Fleet/Boat"}}],
             "children": [{"name": "Sail", "active": false}, {"name": "Extra"}]},
            {"template": "Boat", "components": [{"type": "Recorder", "label": "mine"}]},
            {"template": "Bullet", "name": "Shot", "children": [{"name": "Trail", "components": [
                {"type": "Plain", "count": 3}, {"type": "Plain", "count": 4}]}]}]}]})"),
                                         "scenes/Level.json");
    ASSERT_FALSE(error) << *error;
    SceneObject* fleet = world.FindRoot("Fleet");
    SceneObject* pirate = fleet->FindChild("Pirate");
    SceneObject* player = fleet->FindChild("Boat");  // the template's own name when the entry gives none
    ASSERT_TRUE(pirate && player);

    EXPECT_EQ(pirate->Tag(), "Player");
    EXPECT_EQ(pirate->LocalPosition(), (engine::Vec3{5, 0, 0}));
    EXPECT_EQ(player->LocalPosition(), (engine::Vec3{1, 1, 0}));
    auto plains = pirate->GetComponents<Plain>();
    ASSERT_EQ(plains.size(), 2u);
    EXPECT_EQ(plains[0]->title, "pirate");  // changed field
    EXPECT_EQ(plains[0]->count, 1);         // kept field
    EXPECT_EQ(plains[1]->count, 7);         // the second entry of a type changes the second component
    ASSERT_EQ(plains[0]->targets.size(), 1u);
    EXPECT_EQ(plains[0]->targets[0].Get(), pirate->FindChild("Sail"));  // the template's reference follows the instance
    // The template wrote Boat, yet the instance is called Pirate: template paths must be resolved
    // against the template's names and not against the names in the scene.
    EXPECT_EQ(pirate->FindChild("Sail")->GetComponent<Recorder>()->other.Get(), pirate);
    EXPECT_FALSE(pirate->FindChild("Sail")->ActiveSelf());
    EXPECT_NE(pirate->FindChild("Extra"), nullptr);
    EXPECT_EQ(pirate->FindChild("Flag")->Tag(), "Bullet");  // a template inside a template
    EXPECT_EQ(pirate->FindChild("Flag")->GetComponent<Recorder>()->other.Get(), pirate->FindChild("Flag/Trail"));
    Recorder* added = pirate->GetComponent<Recorder>();
    ASSERT_NE(added, nullptr);
    // The target Recorder exists only because the second Boat entry adds it, so this reference
    // must wait until the later instance has its components too.
    EXPECT_EQ(added->target.Get(), player->GetComponent<Recorder>());  // one instance refers to another
    EXPECT_EQ(player->GetComponent<Recorder>()->label, "mine");
    EXPECT_EQ(player->GetComponents<Plain>()[0]->targets[0].Get(), player->FindChild("Sail"));
    // Two components of one type added to a child that had none.
    auto added2 = fleet->FindChild("Shot/Trail")->GetComponents<Plain>();
    // Trail has no Plain in the template, so both entries must add one. If the second were matched
    // with the component the first had just added, there would be a single Plain with count 4.
    ASSERT_EQ(added2.size(), 2u);
    EXPECT_EQ(added2[0]->count, 3);
    EXPECT_EQ(added2[1]->count, 4);
}

TEST_F(SceneLoaderTest, ATemplateThatContainsItselfFailsTheLoad) {
    // The child Again is an instance of the very template that holds it, so expansion would never
    // end without a limit on nesting.
    assets.Write("templates/Loop.json", R"({"name": "Loop", "children": [{"name": "Again", "template": "Loop"}]})");
    auto error = world.LoadSceneFromJson("Level", nlohmann::json::parse(R"({"objects": [{"template": "Loop"}]})"),
                                         "scenes/Level.json");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("templates nested more than 8 deep"), std::string::npos) << *error;
}

// One broken scene and the start of the message it must give. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct BadFile {
    const char* name;
    const char* json;
    const char* message;  // the whole message must start with this
};

class BrokenSceneTest : public SceneLoaderTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BrokenSceneTest, NamesTheFileThePointerAndTheProblem) {
    const BadFile& bad = GetParam();
    assets.Write("scenes/Broken.json", bad.json);
    engine::LogCapture log;
    auto error = world.LoadSceneNow("Broken");
    ASSERT_TRUE(error) << "loaded: " << bad.json;
    // rfind with position 0 can only match at the very start, so this is a prefix test: the
    // message may go on after the expected text.
    EXPECT_EQ(error->rfind(bad.message, 0), 0u) << *error;
    // The error is both returned and logged, and logged just once, so no second layer may report
    // it again.
    EXPECT_EQ(log.Count(bad.message), 1);
    // Most cases call their object X, so this shows that a failed load leaves no part of the scene
    // behind, even when the error lies deep inside that object.
    EXPECT_EQ(world.FindRoot("X"), nullptr);
}

// Each message gives the file, then the JSON pointer of the faulty value with indices from 0, then
// the problem. The misspelt names, such as postion, Recordr and Bulet, are the faults under test.
// In NotJson the text is 13 characters long, so the parser stops at column 14, one past its end.
// Two nameless Bullet entries clash because each takes the template's name, and the pointer names
// the second of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    testing::Values(
        BadFile{"NotJson", "{\"objects\": [", "scenes/Broken.json: not valid JSON: parse error at line 1, column 14"},
        BadFile{"TopLevelArray", "[]", "scenes/Broken.json: a scene file holds an object, found an array"},
        BadFile{"UnknownTopField", R"({"objcts": []})", "scenes/Broken.json: /objcts: unknown field \"objcts\""},
        BadFile{"ObjectsNotArray", R"({"objects": {}})", "scenes/Broken.json: /objects: expected an array"},
        BadFile{"NoName", R"({"objects": [{"tag": "A"}]})",
                "scenes/Broken.json: /objects/0: an object needs a \"name\""},
        BadFile{"UnknownObjectField", R"({"objects": [{"name": "X", "postion": [0, 0]}]})",
                "scenes/Broken.json: /objects/0/postion: unknown field \"postion\" of an object"},
        BadFile{"BadPosition", R"({"objects": [{"name": "X", "position": [0, "1"]}]})",
                "scenes/Broken.json: /objects/0/position/1: expected a number, found the string \"1\""},
        BadFile{"UnknownType", R"({"objects": [{"name": "X", "components": [{"type": "Recordr"}]}]})",
                "scenes/Broken.json: /objects/0/components/0/type: unknown component type \"Recordr\""},
        BadFile{"UnknownField", R"({"objects": [{"name": "X", "components": [{"type": "Plain", "cont": 1}]}]})",
                "scenes/Broken.json: /objects/0/components/0/cont: unknown field \"cont\" of Plain"},
        BadFile{"WrongKind", R"({"objects": [{"name": "X", "components": [{"type": "Plain", "count": 1.5}]}]})",
                "scenes/Broken.json: /objects/0/components/0/count: expected a whole number, found the number 1.5"},
        BadFile{"OutOfRange", R"({"objects": [{"name": "X", "components": [{"type": "Plain", "count": 3000000000}]}]})",
                "scenes/Broken.json: /objects/0/components/0/count: number 3000000000 is out of range"},
        BadFile{"BadReference",
                R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "other": {"ref": "Y/Z"}}]}]})",
                "scenes/Broken.json: /objects/0/components/0/other: no object \"Y/Z\" in this file"},
        BadFile{"ReferenceWithoutComponent",
                R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "target": {"ref": "Y"}}]},
                                {"name": "Y"}]})",
                "scenes/Broken.json: /objects/0/components/0/target: object \"Y\" has no Recorder"},
        BadFile{"ReferenceNotAnObject",
                R"({"objects": [{"name": "X", "components": [{"type": "Recorder", "other": "Y"}]}]})",
                "scenes/Broken.json: /objects/0/components/0/other: expected {\"ref\": an object path} or null"},
        BadFile{"MissingTemplate",
                R"({"objects": [{"name": "X", "components": [{"type": "Plain", "spawn": {"template": "Bulet"}}]}]})",
                "scenes/Broken.json: /objects/0/components/0/spawn/template: no template \"Bulet\""},
        BadFile{"MissingAsset",
                R"({"objects": [{"name": "X", "components": [{"type": "Plain", "art": {"asset": "art/bot.svg"}}]}]})",
                "scenes/Broken.json: /objects/0/components/0/art/asset: no asset file \"art/bot.svg\""},
        BadFile{"AssetOutsideTheFolder",
                R"({"objects": [{"name": "X", "components": [{"type": "Plain", "art": {"asset": "../x.svg"}}]}]})",
                "scenes/Broken.json: /objects/0/components/0/art/asset: \"../x.svg\" must be a relative path"},
        BadFile{"BadColour", R"({"objects": [{"name": "X", "components": [{"type": "Plain", "tint": "#12345"}]}]})",
                "scenes/Broken.json: /objects/0/components/0/tint: expected a colour"},
        BadFile{
            "ChildError",
            R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Plain", "flag": 1}]}]}]})",
            "scenes/Broken.json: /objects/0/children/0/components/0/flag: expected true or false"},
        BadFile{
            "InstancesSharingAName",
            R"({"objects": [{"name": "Fleet", "children": [{"template": "Bullet"}, {"template": "Bullet"}]}]})",
            "scenes/Broken.json: /objects/0/children/1: two objects here are named \"Bullet\"; a template instance"},
        BadFile{"InstanceNamedLikeASibling",
                R"({"objects": [{"name": "Shot"}, {"name": "Shot", "template": "Bullet"}]})",
                "scenes/Broken.json: /objects/1: two objects here are named \"Shot\""},
        BadFile{"InstanceOfMissingTemplate", R"({"objects": [{"name": "X", "template": "Bulet"}]})",
                "scenes/Broken.json: /objects/0/template: no template \"Bulet\""},
        BadFile{
            "InstanceChangesUnknownField",
            R"({"objects": [{"name": "X", "template": "Bullet", "components": [{"type": "Recorder", "lable": 1}]}]})",
            "scenes/Broken.json: /objects/0/components/0/lable: unknown field \"lable\" of Recorder"},
        BadFile{"InstanceChildWrongKind",
                R"({"objects": [{"name": "X", "template": "Bullet",
                                 "children": [{"name": "Trail", "components": [{"type": "Plain", "flag": 1}]}]}]})",
                "scenes/Broken.json: /objects/0/children/0/components/0/flag: expected true or false"},
        BadFile{
            "InstanceBadReference",
            R"({"objects": [{"name": "X", "template": "Bullet", "components": [{"type": "Recorder", "other": {"ref": "Q"}}]}]})",
            "scenes/Broken.json: /objects/0/components/0/other: no object \"Q\" in this file"}),
    [](const testing::TestParamInfo<BadFile>& paramInfo) { return paramInfo.param.name; });

TEST_F(SceneLoaderTest, AMissingOrBadlyNamedSceneIsAnErrorToo) {
    engine::LogCapture log;
    auto missing = world.LoadSceneNow("Nowhere");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->rfind("scenes/Nowhere.json: cannot open", 0), 0u) << *missing;
    // The name holds dots and slashes, neither of which is allowed, so the error concerns the name
    // itself and not a file that cannot be opened.
    auto escaping = world.LoadSceneNow("../../etc/passwd");
    ASSERT_TRUE(escaping);
    EXPECT_NE(escaping->find("a scene name has only letters, digits, _ and -"), std::string::npos);
}

TEST_F(SceneLoaderTest, AFileMissingAtOneLoadIsLookedForAgainAtTheNext) {
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Later"));
    // An empty string is the answer for a file that is not there. It must not be remembered, or
    // the load after the file is written would still fail.
    EXPECT_EQ(world.ResolveAsset("scenes/Later.json"), "");
    assets.Write("scenes/Later.json", R"({"objects": [{"name": "Boat"}]})");
    EXPECT_FALSE(world.LoadSceneNow("Later"));
    EXPECT_EQ(world.ResolveAsset("scenes/Later.json"), assets.Path() + "/scenes/Later.json");
}

// `depth` objects, each the only child of the one before.
std::string NestedScene(int depth) {
    std::string text = R"({"objects": [)";
    // Each object opens an object and an array, and the second loop closes both. NestedScene(2) is
    // {"objects": [{"name": "N", "children": [{"name": "N", "children": []}]}]}, so the innermost
    // object has an empty list.
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The pointer of the object at `level` (from 1) of NestedScene.
std::string NestedPointer(int level) {
    std::string pointer = "/objects/0";
    // Level 1 is the root itself and adds nothing; level 3 gives /objects/0/children/0/children/0.
    for (int i = 1; i < level; ++i) pointer += "/children/0";
    return pointer;
}

TEST_F(SceneLoaderTest, NestingIsLimitedWithThePlaceOfTheTooDeepObject) {
    // Checks both sides of the limit: exactly this many levels load, one more fails. At 64 the
    // deeper file has 65 objects and so 132 levels of JSON brackets, still under the 256 at which
    // reading stops, so it is the object limit that reports. The expected message spells out 64
    // and must change with the constant.
    int limit = engine::SceneLoader::MAX_OBJECT_DEPTH;
    assets.Write("scenes/Deep.json", NestedScene(limit));
    EXPECT_FALSE(world.LoadSceneNow("Deep"));

    engine::LogCapture log;
    // Overwrites the file just loaded under the same name, so the second load must read it afresh.
    assets.Write("scenes/Deep.json", NestedScene(limit + 1));
    auto error = world.LoadSceneNow("Deep");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "scenes/Deep.json: " + NestedPointer(limit + 1) + ": objects nested more than 64 deep");
}

TEST_F(SceneLoaderTest, AVeryDeepFileIsRefusedWhileItIsRead) {
    // Deep enough to overflow the stack of any recursive walk of the document.
    engine::LogCapture log;
    // 20000 objects make about 40000 levels of brackets, far over the limit of 256, so the refusal
    // must come during parsing, before a document of that depth exists.
    assets.Write("scenes/Deep.json", NestedScene(20000));
    auto error = world.LoadSceneNow("Deep");
    ASSERT_TRUE(error);
    // Only the start of the pointer and the reason are checked, as the full pointer runs to the
    // depth where reading stopped.
    std::string prefix = "scenes/Deep.json: /objects/0/children/0/children/0/";
    EXPECT_EQ(error->rfind(prefix, 0), 0u) << *error;
    EXPECT_NE(error->find(": nested more than 256 deep"), std::string::npos) << error->substr(error->size() - 80);

    // Arrays nest the same way inside a component's value.
    assets.Write("scenes/Deep.json", R"({"objects": [{"name": "X", "components": [{"type": "Plain", "offset": )" +
                                         std::string(100000, '[') + std::string(100000, ']') + "}]}]}");
    // The pointer continues through the arrays with an index for each level, so a too deep value
    // is placed as exactly as a too deep object.
    error = world.LoadSceneNow("Deep");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->rfind("scenes/Deep.json: /objects/0/components/0/offset/0/0/", 0), 0u) << error->substr(0, 120);
}

TEST_F(SceneLoaderTest, TemplatesThatMultiplyStopAtTheObjectCap) {
    // Eight levels of ten instances of the next level: 10^8 objects if nothing stopped them.
    for (int level = 0; level < 8; ++level) {
        std::string text = R"({"name": "T)" + std::to_string(level) + R"(", "children": [)";
        for (int i = 0; i < 10; ++i) {
            if (i > 0) text += ", ";
            text += R"({"name": "C)" + std::to_string(i) + "\"";
            // The last level has plain children; a template here would name T8, which is not
            // written, and the load would fail for that reason instead.
            if (level < 7) text += R"(, "template": "T)" + std::to_string(level + 1) + "\"";
            text += "}";
        }
        assets.Write("templates/T" + std::to_string(level) + ".json", text + "]}");
    }
    assets.Write("scenes/Swarm.json", R"({"objects": [{"name": "Swarm", "template": "T0"}]})");
    engine::LogCapture log;
    auto error = world.LoadSceneNow("Swarm");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("more than 50000 objects in one load"), std::string::npos) << *error;
    // The pointer starts at the entry in the scene and goes on into the template's children, so
    // the message leads back to the instance that caused it.
    EXPECT_EQ(error->rfind("scenes/Swarm.json: /objects/0/children/", 0), 0u) << *error;
    EXPECT_EQ(world.FindRoot("Swarm"), nullptr);
    // Instantiating at run time is one load as well.
    EXPECT_EQ(world.Instantiate({"T0"}, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "more than 50000 objects in one load"));
}

TEST_F(SceneLoaderTest, AnUnreadableFileNamesItsPathAndTheReason) {
    // A folder with the name of a scene file: on Linux it can be opened for reading, but the read
    // itself fails, which takes another path than a missing file does.
    std::filesystem::create_directories(assets.Path() + "/scenes/Folder.json");
    engine::LogCapture log;
    auto error = world.LoadSceneNow("Folder");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot read " + assets.Path() + "/scenes/Folder.json: Is a directory"), std::string::npos)
        << *error;
    error = world.LoadSceneNow("Absent");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("/scenes/Absent.json: No such file or directory"), std::string::npos) << *error;
}

/// `text` as a gzip file, as the install writes scenes and templates.
std::string Gzip(const std::string& text) {
    // The empty braces set the allocator fields to null, which deflateInit2 needs in order to use
    // zlib's own allocator.
    z_stream stream{};
    // 15 is the largest window, 32 KB, and adding 16 asks for a gzip header and trailer in place
    // of the zlib ones. 9 is the highest memory level.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the settings above, so it is asked for after deflateInit2. With an
    // output buffer of that size a single deflate call with Z_FINISH completes the stream.
    std::string out(deflateBound(&stream, text.size()), '\0');
    // next_in may be declared without const, but deflate only reads the input, so text is not
    // changed.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the upper bound to the bytes written; the zeros left at the end would
    // otherwise become part of the file.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(SceneLoaderTest, CompressedScenesAndTemplatesReadAsTheirText) {
    // The compressed files keep the .json name that plain ones have in the other tests, so the
    // loader must tell them apart by their content.
    assets.Write("templates/Buoy.json", Gzip(R"({"name": "Buoy", "children": [{"name": "Light"}]})"));
    assets.Write(
        "scenes/Harbour.json",
        Gzip(R"({"objects": [{"name": "Quay"}, {"name": "Buoy1", "template": "Buoy", "position": [2, 1, 0]}]})"));
    auto error = world.LoadSceneNow("Harbour");
    ASSERT_FALSE(error) << *error;
    ASSERT_NE(world.FindRoot("Quay"), nullptr);
    SceneObject* buoy = world.FindRoot("Buoy1");
    ASSERT_NE(buoy, nullptr);
    EXPECT_FLOAT_EQ(buoy->Position().x, 2);
    ASSERT_EQ(buoy->ChildCount(), 1u);

    // Cut off, a compressed file fails where it ends, naming its path.
    const std::string whole = Gzip(R"({"objects": [{"name": "Quay"}, {"name": "Pier"}, {"name": "Crane"}]})");
    // Half of the stream keeps the gzip header, so the file is still recognised as compressed, but
    // its data stops before the end marker.
    assets.Write("scenes/Cut.json", whole.substr(0, whole.size() / 2));
    error = world.LoadSceneNow("Cut");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot read " + assets.Path() + "/scenes/Cut.json: unexpected end of file"),
              std::string::npos)
        << *error;
}

TEST_F(SceneLoaderTest, AParseErrorQuotingRawBytesIsLoggedAsOneEscapedLine) {
    // The string is never closed and holds a newline, an escape character and a byte that is not
    // valid UTF-8. A raw newline is not allowed inside a JSON string, so parsing fails there, and
    // the parser's message may quote what it has read.
    assets.Write("scenes/Raw.json", "{\"objects\": [\"a\nerror: forged\x1b[2J\xff");
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Raw"));
    // One failure must give one entry; the text after the newline must not pass for an error line
    // of its own.
    ASSERT_EQ(log.Entries().size(), 1u);
    const std::string& line = log.Entries()[0].message;
    EXPECT_EQ(line.rfind("scenes/Raw.json: not valid JSON: parse error at line", 0), 0u) << line;
    // Looks for any one of the three raw bytes, so each of them must have been escaped or left
    // out.
    EXPECT_EQ(line.find_first_of("\n\x1b\xff"), std::string::npos) << line;
}

}  // namespace
