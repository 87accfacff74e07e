// Components that record their hooks, for the engine's lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "support/temp_dir.h"

/// Appends "Name.Hook" for every hook it receives to a shared journal.
class Recorder : public engine::Component {
public:
    // Shared by the Recorders of every world and not owned here. While it is null the hooks still
    // run but leave no entry.
    static inline std::vector<std::string>* journal = nullptr;

    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnDestroy() override { Note("destroy"); }

    // Ties the keys a scene's JSON may use to the members; the lifecycle tests rely on a misspelt
    // "lable" being refused.
    static void Describe(engine::TypeBuilder<Recorder>& type) {
        type.Field("label", &Recorder::label).Field("other", &Recorder::other).Field("target", &Recorder::target);
    }

    std::string label;
    engine::Handle<engine::SceneObject> other;
    engine::Handle<Recorder> target;

private:
    // The label replaces the object's name when set: object "A" notes "A.start", and with the
    // label "x" it notes "x.start".
    void Note(const char* hook) {
        if (journal != nullptr) journal->push_back((label.empty() ? Object().Name() : label) + "." + hook);
    }
};

/// A component with no hooks of its own.
class Plain : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Plain>& type) {
        type.Field("count", &Plain::count)
            .Field("ratio", &Plain::ratio)
            .Field("title", &Plain::title)
            .Field("offset", &Plain::offset)
            .Field("tint", &Plain::tint)
            .Field("spawn", &Plain::spawn)
            .Field("art", &Plain::art)
            .Field("targets", &Plain::targets)
            .Field("flag", &Plain::flag);
    }
    int count = 0;
    float ratio = 0;
    std::string title;
    engine::Vec3 offset;
    engine::Color tint;
    engine::TemplateRef spawn;
    engine::AssetRef art;
    std::vector<engine::Handle<engine::SceneObject>> targets;
    bool flag = false;
};

// Needed before a scene naming these types is loaded, because the JSON "type" is looked up in the
// registry. AddComponent works without it.
inline void RegisterTestComponents(engine::World& world) {
    world.Registry().Add<Recorder>("Recorder");
    world.Registry().Add<Plain>("Plain");
}

/// Installs a journal for Recorder for the fixture's lifetime.
class JournalScope {
public:
    // Declare the scope before the world, so that hooks run while the world is torn down still
    // find the entries. Scopes don't nest: the inner one's end sets the pointer to null, not back
    // to the outer journal.
    JournalScope() { Recorder::journal = &entries; }
    ~JournalScope() { Recorder::journal = nullptr; }
    std::vector<std::string> entries;
};
