// The world: the loaded scenes and everything a frame needs (clock, input,
// host, preference store, component registry, backends). It runs frames in
// the order of frame_order.h. One world exists at a time; components reach it
// through World::Current() or their object. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_refs.h"
#include "engine/core/build_info.h"
#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/host.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/frame_order.h"

namespace engine {

class PrefStore;

struct WorldConfig {
    /// Folder with scenes/, templates/ and the art; default: the installed copy
    /// beside the executable, else the checkout's assets (DefaultAssetLocation).
    std::string assetDir = DefaultAssetLocation().assetDir;
    /// Folder of files the build generates (the sounds); searched after assetDir.
    std::string generatedAssetDir = DefaultAssetLocation().generatedAssetDir;
    /// Kept by reference; must outlive the world. nullptr: a default headless host.
    Host* host = nullptr;
    /// Kept by reference; must outlive the world. nullptr: an in-memory store.
    PrefStore* prefs = nullptr;
};

class World {
public:
    using Config = WorldConfig;

    explicit World(Config config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world. Asserts that there is one.
    static World& Current();
    static World* CurrentOrNull() { return current; }

    Clock& Time() { return clock; }
    Input& GetInput() { return input; }
    Host& GetHost() { return *host; }
    PrefStore& Prefs() { return *prefs; }
    ComponentRegistry& Registry() { return registry; }
    const std::string& AssetDir() const { return assetDir; }
    /// The full path of a file below the asset folders, or "" when there is none.
    /// A file found is remembered: a scene names the same pictures and
    /// templates many times, and is loaded again on every retry. A file
    /// missing is looked for again each time.
    std::string ResolveAsset(const std::string& relativePath) const;
    /// The first added system of type T, or nullptr.
    template <class T>
    T* FindSystem() const {
        for (FrameSystem* s : systems) {
            if (auto* t = dynamic_cast<T*>(s)) return t;
        }
        return nullptr;
    }
    /// Keeps a reference; the system must outlive the world or be removed first.
    void AddSystem(FrameSystem& system) { systems.push_back(&system); }
    void RemoveSystem(FrameSystem& system);

    // Scenes.
    /// Asks to load assets/scenes/NAME.json at the end of this frame, replacing
    /// the active scene. When several loads are asked for in one frame, the
    /// last one wins. A scene that fails to load leaves the current one in place.
    void LoadScene(const std::string& name);
    /// Loads a scene now; only for the start of a run and for tests, never
    /// from a hook. Returns the error message, or nullopt on success.
    std::optional<std::string> LoadSceneNow(const std::string& name);
    /// Builds a scene from JSON already in memory, as LoadSceneNow does.
    std::optional<std::string> LoadSceneFromJson(const std::string& name, const nlohmann::json& data,
                                                 const std::string& file);
    const std::string& ActiveSceneName() const { return activeScene->Name(); }
    bool SceneLoadPending() const { return pendingLoad.has_value(); }
    /// The message of the last scene load that failed, and clears it.
    std::optional<std::string> TakeLoadError() { return std::exchange(lastLoadError, std::nullopt); }
    Scene& ActiveScene() { return *activeScene; }

    // Objects.
    /// A new empty object at the root of the active scene, or under `parent`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds an object from assets/templates/NAME.json, under `parent` or at
    /// the root of the active scene. On a bad template it logs the error and
    /// returns nullptr.
    SceneObject* Instantiate(const TemplateRef& templ, SceneObject* parent = nullptr);
    /// The parsed assets/templates/NAME.json, read once and kept for the
    /// world's life. Throws DataError when it cannot be read; `name` must be a
    /// safe name (letters, digits, _ and -).
    const nlohmann::json& TemplateData(const std::string& name);
    /// Destroys the object, its children and their components at the end of
    /// the frame; handles to them read as empty at once.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Moves a root object (or the root of the given object) to the scene that
    /// survives every load.
    void MarkSurvivesLoads(SceneObject& object);

    // Lookups among the active objects of the loaded scenes: the active scene
    // first, then the surviving objects, depth first.
    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        Walk([&](SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        FindAll(out);
        return out;
    }
    /// Appends to `out`, which keeps its capacity from call to call.
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        Walk([&](SceneObject& o) {
            for (const auto& c : o.Components()) {
                if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed) out.push_back(t);
            }
            return true;
        });
    }
    SceneObject* FindWithTag(std::string_view tag) const;
    /// Changes whenever the set or order of what the lookups see may have
    /// changed: objects or components added, destroyed, shown, hidden or moved,
    /// scenes replaced. Lets per-frame systems keep a lookup until it does.
    /// Versions are unique in the process, so two worlds never share one.
    uint64_t StructureVersion() const { return structureVersion; }
    void StructureChanged() { structureVersion = ++lastStructureVersion; }
    /// Root objects of the active scene with that name, then of the surviving scene.
    SceneObject* FindRoot(std::string_view name) const;

    // Frames.
    /// Runs one frame covering `realSeconds` of real time, in frame order.
    void Step(double realSeconds);
    FramePhase Phase() const { return phase; }
    bool InFrame() const { return inFrame; }

private:
    friend class SceneObject;
    friend class Component;

    using Roots = std::vector<std::unique_ptr<SceneObject>>;

    void Walk(const std::function<bool(SceneObject&)>& visit) const;
    /// Puts freshly built roots into `scene` and runs OnCreate of their active components.
    void Install(Scene& scene, Roots roots, SceneObject* parent);
    void Created(const std::vector<Component*>& components);
    void QueueStart(Component& component);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunRoutines();
    void RunDestroys();
    void RunSceneLoad();
    void Compact();
    void NotifyDeactivated(SceneObject& object);
    void ReplaceActiveScene(const std::string& name, Roots roots);
    void DestroyNow(std::vector<std::unique_ptr<SceneObject>>& roots);
    void CallDestroyHooks(SceneObject& object);

    static inline World* current = nullptr;

    std::string assetDir;
    std::string generatedAssetDir;
    std::unique_ptr<Host> ownedHost;
    std::unique_ptr<PrefStore> ownedPrefs;
    Host* host;
    PrefStore* prefs;
    Clock clock;
    Input input;
    ComponentRegistry registry;
    std::vector<FrameSystem*> systems;

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> survivingScene;

    std::vector<Component*> startQueue;
    std::vector<Component*> startBatch;    // scratch of RunStarts
    std::vector<Component*> startWaiting;  // scratch of RunStarts
    std::vector<Component*> updateList;
    std::vector<Component*> fixedList;
    std::vector<RoutineHandle> routineList;
    std::vector<RoutineHandle> startedRoutines;  // join routineList at the next routine phase
    std::vector<SceneObject*> destroyQueue;      // freed only in phase 6, so these stay valid
    std::vector<Component*> componentDestroyQueue;
    bool listsDirty = false;
    static inline uint64_t lastStructureVersion = 0;
    uint64_t structureVersion = ++lastStructureVersion;

    std::optional<std::string> pendingLoad;
    std::optional<std::string> lastLoadError;
    std::map<std::string, nlohmann::json, std::less<>> templates;
    mutable std::unordered_map<std::string, std::string> resolvedAssets;  // relative path -> full path
    double fixedAccumulator = 0;
    FramePhase phase = FramePhase::SceneLoad;
    bool inFrame = false;
};

}  // namespace engine
