// Scene management and the frame loop.
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/scene_loader.h"

namespace engine {

namespace {

// Start hooks may create objects whose components start in the same phase;
// this bounds a chain of such creations.
constexpr int MAX_START_ROUNDS = 16;
// Bounds the passes over objects that destroy hooks destroy or create in turn. At the limit
// RunDestroys leaves the rest for the next frame, while DestroyNow frees it without hooks.
constexpr int MAX_DESTROY_ROUNDS = 16;

// The name becomes part of a file path, for scenes and templates alike. Refusing '/' and '.' keeps
// a name like "../x" from leaving its folder.
bool IsValidSceneName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

SceneObject* RootOf(SceneObject* o) {
    while (o->Parent() != nullptr) o = o->Parent();
    return o;
}

}  // namespace

World::World(Config config)
    : assetDir(std::move(config.assetDir)), generatedAssetDir(std::move(config.generatedAssetDir)), host(config.host),
      prefs(config.prefs), activeScene(std::make_unique<Scene>("")),
      survivingScene(std::make_unique<Scene>("SurvivesLoads")) {
    assert(current == nullptr && "only one world at a time");
    RoutineMemory::Reserve();
    routineList.reserve(256);
    startedRoutines.reserve(64);
    // A host or preference store given in the config is only borrowed; a missing one is made here
    // and owned by the world.
    if (host == nullptr) {
        ownedHost = std::make_unique<Host>();
        host = ownedHost.get();
    }
    if (prefs == nullptr) {
        ownedPrefs = PrefStore::OpenInMemory();
        prefs = ownedPrefs.get();
    }
    current = this;
}

World::~World() {
    // The active scene goes first, so its destroy hooks can still find the surviving objects.
    // `current` is cleared last because hooks may call Current().
    DestroyNow(activeScene->roots);
    DestroyNow(survivingScene->roots);
    current = nullptr;
}

World& World::Current() {
    assert(current != nullptr && "no world exists");
    return *current;
}

std::string World::ResolveAsset(const std::string& relativePath) const {
    // Only hits are remembered. A missing file is searched for again at each call, so one
    // generated later is found, but a remembered path is not checked again.
    if (auto known = resolvedAssets.find(relativePath); known != resolvedAssets.end()) return known->second;
    std::error_code ec;
    for (const std::string* dir : {&assetDir, &generatedAssetDir}) {
        if (dir->empty()) continue;
        std::filesystem::path full = std::filesystem::path(*dir) / relativePath;
        // The error-code overload makes an unreadable folder count as a miss instead of throwing.
        if (std::filesystem::is_regular_file(full, ec))
            return resolvedAssets.emplace(relativePath, full.string()).first->second;
    }
    return "";
}

// Removes by address; a system that is not listed is ignored. Not for use inside a system's own
// callback, because the frame loop walks this list with iterators that an erase invalidates.
void World::RemoveSystem(FrameSystem& system) { std::erase(systems, &system); }

// --- Scenes -------------------------------------------------------------

void World::LoadScene(const std::string& name) { pendingLoad = name; }

// Replaces the scene during the call and frees the old scene's objects, so code running on such an
// object must use LoadScene, which waits for the end of the frame. A failed load leaves the
// current scene in place.
std::optional<std::string> World::LoadSceneNow(const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    std::optional<std::string> error;
    if (!IsValidSceneName(name)) {
        error = "cannot load scene \"" + name + "\": a scene name has only letters, digits, _ and -";
    } else {
        try {
            std::string path = ResolveAsset(file);
            // An unresolved file is still passed to the reader, under assetDir, so a missing file
            // is handled together with other read errors.
            auto data = SceneLoader::ReadJsonFile(path.empty() ? assetDir + "/" + file : path, file);
            // Errors from building the scene are logged in there, and this return skips the
            // logging below, so they are reported once.
            return LoadSceneFromJson(name, data, file);
        } catch (const DataError& e) {
            error = e.what();
        }
    }
    Log::Error(*error + " (scene \"" + name + "\" not loaded)");
    lastLoadError = error;
    return error;
}

std::optional<std::string> World::LoadSceneFromJson(const std::string& name, const nlohmann::json& data,
                                                    const std::string& file) {
    Roots roots;
    try {
        // The new objects are built completely before the old scene is touched, so a data error
        // here costs nothing but the load.
        roots = SceneLoader::BuildScene(*this, data, file);
    } catch (const DataError& e) {
        Log::Error(std::string(e.what()) + " (scene \"" + name + "\" not loaded)");
        lastLoadError = e.what();
        return std::string(e.what());
    }
    ReplaceActiveScene(name, std::move(roots));
    return std::nullopt;
}

void World::ReplaceActiveScene(const std::string& name, Roots roots) {
    StructureChanged();
    // The old scene's destroy hooks run while its Scene still exists, and before any OnCreate of
    // the new one.
    DestroyNow(activeScene->roots);
    activeScene = std::make_unique<Scene>(name);
    // A new scene's physics steps fall on the same frames whatever ran before
    // it, so a level plays the same way every time it is entered.
    fixedAccumulator = 0;
    Install(*activeScene, std::move(roots), nullptr);
}

// Works in two passes: first every root is linked into its scene or parent, then activity is
// worked out and the hooks run. A hook can therefore already find the other roots of the same
// batch.
void World::Install(Scene& scene, Roots roots, SceneObject* parent) {
    StructureChanged();
    // Under a destroyed parent, new objects go with it and never start.
    if (parent != nullptr && parent->destroyed) {
        for (auto& root : roots) root->MarkDestroyed();
    }
    std::vector<Component*> newlyActive;
    std::vector<SceneObject*> placed;
    for (auto& root : roots) {
        SceneObject* raw = root.get();
        // Placing an object can change its world transform, so a result kept from before must not
        // count as current.
        raw->TransformChanged();
        if (parent != nullptr) {
            // `scene` stays null under a parent, because it is set on roots only.
            raw->parent = parent;
            parent->children.push_back(std::move(root));
        } else {
            raw->scene = &scene;
            scene.roots.push_back(std::move(root));
        }
        placed.push_back(raw);
    }
    for (SceneObject* o : placed) o->RefreshActive(parent != nullptr ? parent->activeInHierarchy : true, newlyActive);
    Created(newlyActive);
}

void World::Created(const std::vector<Component*>& components) {
    // Hooks may activate, create or destroy objects; each component is checked
    // again right before its hook.
    for (Component* c : components) {
        // A component skipped because an earlier hook deactivated its object keeps `created`
        // false, and gets OnCreate when the object is next activated.
        if (c->created || c->destroyed || !c->object->ActiveInHierarchy()) continue;
        // Set before the call, so a hook that switches its own object off and on does not run
        // OnCreate twice.
        c->created = true;
        c->OnCreate();
        if (!c->destroyed) QueueStart(*c);
    }
}

void World::QueueStart(Component& component) {
    // The first flag prevents a second entry in the queue, the second a second OnStart.
    if (component.inStartQueue || component.started) return;
    component.inStartQueue = true;
    startQueue.push_back(&component);
}

// --- Objects ------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    Roots roots;
    roots.push_back(std::move(object));
    // The scene counts only without a parent; otherwise the object joins whichever scene holds the
    // parent.
    Install(*activeScene, std::move(roots), parent);
    return ref;
}

const nlohmann::json& World::TemplateData(const std::string& name) {
    // Each template is read and parsed once, then served from memory. A read that throws stores
    // nothing, so the next call tries again.
    if (auto it = templates.find(name); it != templates.end()) return it->second;
    std::string file = "templates/" + name + ".json";
    // The same search as the loader's check of template references.
    std::string path = ResolveAsset(file);
    auto data = SceneLoader::ReadJsonFile(path.empty() ? assetDir + "/" + file : path, file);
    return templates.emplace(name, std::move(data)).first->second;
}

// Failures are logged and give nullptr, so callers have to check the result.
SceneObject* World::Instantiate(const TemplateRef& templ, SceneObject* parent) {
    if (!templ.IsSet()) {
        Log::Error("Instantiate: the template is not set");
        return nullptr;
    }
    if (parent != nullptr && parent->destroyed) {
        Log::Error("Instantiate: the parent of \"" + templ.name + "\" is destroyed");
        return nullptr;
    }
    std::unique_ptr<SceneObject> root;
    try {
        if (!IsValidSceneName(templ.name)) {
            // Thrown inside the try so that a bad name is logged the same way as bad data, before
            // the name is used in a path.
            throw DataError("templates/" + templ.name + ".json", "", "not a valid template name");
        }
        root = SceneLoader::BuildTemplate(*this, TemplateData(templ.name), "templates/" + templ.name + ".json");
    } catch (const DataError& e) {
        Log::Error(std::string(e.what()) + " (template not instantiated)");
        return nullptr;
    }
    SceneObject* raw = root.get();
    Roots roots;
    roots.push_back(std::move(root));
    // OnCreate hooks run in here, so the returned object may already be marked destroyed.
    Install(*activeScene, std::move(roots), parent);
    return raw;
}

// Only marks and queues; the memory stays until RunDestroys, so hooks still running on the object
// keep a valid `this`.
void World::Destroy(SceneObject& object) {
    StructureChanged();
    // Covers a repeated call and an object already marked through an ancestor; neither is queued
    // again.
    if (object.destroyed) return;
    object.MarkDestroyed();
    destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
    StructureChanged();
    if (component.destroyed) return;
    component.destroyed = true;
    // Handles stop resolving at once, although the component itself lives until the Destroy phase.
    component.InvalidateHandles();
    componentDestroyQueue.push_back(&component);
}

void World::MarkSurvivesLoads(SceneObject& object) {
    StructureChanged();
    // Survival is a matter of whole trees: for a child, its root moves with everything under it.
    SceneObject* root = &object;
    while (root->parent != nullptr) root = root->parent;
    if (root->scene == survivingScene.get() || root->destroyed) return;
    auto& roots = root->scene->roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    // The back pointer must follow the ownership, since RunDestroys uses it to find the list that
    // holds a root.
    owned->scene = survivingScene.get();
    survivingScene->roots.push_back(std::move(owned));
}

// --- Lookups ------------------------------------------------------------

void World::Walk(const std::function<bool(SceneObject&)>& visit) const {
    // Visits parents before their children. False from `visit` ends the entire walk, and `visit`
    // must not add or remove objects, as the child and root lists are being iterated.
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // Returns true to skip only this subtree; its siblings are still visited.
        if (!o.activeInHierarchy) return true;
        if (!visit(o)) return false;
        for (const auto& child : o.children) {
            if (!walk(*child)) return false;
        }
        return true;
    };
    for (const Scene* scene : {activeScene.get(), survivingScene.get()}) {
        for (const auto& root : scene->roots) {
            if (!walk(*root)) return;
        }
    }
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    Walk([&](SceneObject& o) {
        // Returning false on the first match stops the walk, so the active scene wins over the
        // surviving one. Inactive objects are not found.
        if (o.tag == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* World::FindRoot(std::string_view name) const {
    for (const Scene* scene : {activeScene.get(), survivingScene.get()}) {
        for (const auto& root : scene->roots) {
            // Unlike FindWithTag, this also finds inactive roots, so destroyed ones have to be
            // ruled out explicitly.
            if (root->name == name && !root->destroyed) return root.get();
        }
    }
    return nullptr;
}

// --- Frames -------------------------------------------------------------

void World::Step(double realSeconds) {
    assert(!inFrame && "World::Step is not re-entrant");
    current = this;
    inFrame = true;
    clock.Advance(realSeconds);

    phase = FramePhase::Input;
    for (FrameSystem* s : systems) s->PollInput(*this);
    input.BeginFrame();

    // Starts come before physics and updates, so a component gets OnStart and its first OnUpdate
    // in the same frame.
    phase = FramePhase::Start;
    RunStarts();

    phase = FramePhase::Physics;
    RunFixedSteps();

    phase = FramePhase::Update;
    RunUpdates();
    RunRoutines();

    phase = FramePhase::Render;
    for (FrameSystem* s : systems) s->Render(*this);

    phase = FramePhase::Destroy;
    RunDestroys();

    phase = FramePhase::SceneLoad;
    // Comes last because it frees the active scene's objects, which the earlier phases still use.
    // A load requested by a destroy hook is still carried out in this frame.
    RunSceneLoad();
    inFrame = false;
}

void World::RunStarts() {
    // Hidden objects' components wait here frame after frame (pooled bullets,
    // closed overlays), so the lists are members that keep their capacity.
    std::vector<Component*>& waiting = startWaiting;  // not active and enabled yet
    // The swap at the end of the previous call left old entries here.
    waiting.clear();
    for (int round = 0; round < MAX_START_ROUNDS && !startQueue.empty(); ++round) {
        std::vector<Component*>& batch = startBatch;
        batch.clear();
        // Leaves startQueue empty, so OnStart hooks can queue more components without disturbing
        // the walk; the next round takes those.
        batch.swap(startQueue);
        for (Component* c : batch) {
            if (c->destroyed) continue;
            if (!c->IsActiveAndEnabled()) {
                // inStartQueue stays true while it waits, so QueueStart does not add it again.
                waiting.push_back(c);
                continue;
            }
            c->inStartQueue = false;
            c->started = true;
            c->OnStart();
            if (c->destroyed) continue;
            // Each started component joins both lists; the walks test what it wants, and Compact
            // drops it where it is not needed.
            updateList.push_back(c);
            fixedList.push_back(c);
        }
    }
    // Anything queued in the last round waits for the next frame.
    waiting.insert(waiting.end(), startQueue.begin(), startQueue.end());
    startQueue.swap(waiting);
}

void World::RunFixedSteps() {
    // Time left over is carried to the next frame. If the step were 0.02 s, a frame of 0.05 s
    // would run two steps and keep 0.01 s.
    fixedAccumulator += clock.DeltaTime();
    // After a long stall the excess time is dropped, so one slow frame cannot demand an ever
    // longer run of steps.
    fixedAccumulator = std::min<double>(fixedAccumulator, FIXED_STEP * MAX_FIXED_STEPS_PER_FRAME);
    // The small tolerance counts a step that rounding left just short.
    while (fixedAccumulator + 1e-9 >= FIXED_STEP) {
        fixedAccumulator -= FIXED_STEP;
        for (size_t i = 0, n = fixedList.size(); i < n; ++i) {
            Component* c = fixedList[i];
            // Tested right before each call, because an earlier hook in this same walk may have
            // disabled or destroyed the component.
            if (c->wantsFixedUpdate && c->enabled && !c->destroyed && c->object->activeInHierarchy) {
                c->OnFixedUpdate();
            }
        }
        // Systems step after the components, so they see what OnFixedUpdate set for this very
        // step.
        for (FrameSystem* s : systems) s->PhysicsStep(*this, FIXED_STEP);
    }
    if (listsDirty) Compact();
}

void World::RunUpdates() {
    // The list is not changed during the walk: components started later join
    // at the next Start phase, removals wait for Compact.
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        Component* c = updateList[i];
        if (c->wantsUpdate && c->enabled && !c->destroyed && c->object->activeInHierarchy) c->OnUpdate();
    }
    if (listsDirty) Compact();
}

void World::RunRoutines() {
    // Merged only here, so a routine added to startedRoutines during the walk waits for the next
    // frame and routineList does not change under the loop.
    routineList.insert(routineList.end(), startedRoutines.begin(), startedRoutines.end());
    startedRoutines.clear();
    // Read once, so all routines are measured against the same moment.
    long frame = clock.FrameCount();
    double scaled = clock.Time();
    double real = clock.RealTimeSinceStart();
    bool anyDone = false;
    for (size_t i = 0, n = routineList.size(); i < n; ++i) {
        RoutineState* r = routineList[i].Get();
        if (r == nullptr) {
            anyDone = true;
            continue;
        }
        Component& owner = r->Owner();
        // A routine of an inactive owner is paused, not ended: it keeps its place and goes on once
        // the owner is active again.
        if (owner.destroyed || !owner.object->activeInHierarchy) continue;
        if (r->Ready(frame, scaled, real)) r->Resume(frame);
        anyDone = anyDone || r->Finished() || r->Stopped();
    }
    if (!anyDone) return;
    for (auto& handle : routineList) {
        // Get() is asked again for each handle, since collecting one owner's routines may empty
        // several handles. The erase below then removes the empty ones.
        if (RoutineState* r = handle.Get(); r != nullptr && (r->Finished() || r->Stopped())) {
            r->Owner().CollectRoutines();
        }
    }
    std::erase_if(routineList, [](const RoutineHandle& h) { return !h; });
}

// Keeps the order of what remains, so components go on updating in the order they started. It
// shifts indexes, so it must not run inside a walk of these lists.
void World::Compact() {
    listsDirty = false;
    std::erase_if(updateList, [](Component* c) { return c->destroyed || !c->wantsUpdate; });
    std::erase_if(fixedList, [](Component* c) { return c->destroyed || !c->wantsFixedUpdate; });
    std::erase_if(startQueue, [](Component* c) { return c->destroyed; });
}

void World::NotifyDeactivated(SceneObject& object) {
    for (FrameSystem* s : systems) s->ObjectDeactivated(object);
}

void World::RunDestroys() {
    if (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        StructureChanged();
        // Told once per frame, before any hook runs or anything is freed.
        for (FrameSystem* s : systems) s->BeforeDestroys(*this);
    }
    for (int round = 0; round < MAX_DESTROY_ROUNDS && (!destroyQueue.empty() || !componentDestroyQueue.empty());
         ++round) {
        std::vector<Component*> components;
        // Hooks can destroy more while this round works on its own lists; those wait for the next
        // round.
        components.swap(componentDestroyQueue);
        std::vector<SceneObject*> objects;
        objects.swap(destroyQueue);
        // An object destroyed with its parent goes with the parent; a component
        // destroyed with its object goes with the object.
        std::erase_if(components, [](Component* c) { return c->object->destroyed; });
        // Destroying a child and then its parent queues both. Without this filter the child would
        // be reached below through a pointer already freed with the parent.
        std::erase_if(objects, [](SceneObject* o) {
            for (SceneObject* p = o->parent; p != nullptr; p = p->parent) {
                if (p->destroyed) return true;
            }
            return false;
        });

        for (Component* c : components) {
            // OnDestroy is paired with OnCreate: a component that never became active gets
            // neither.
            if (c->created) c->OnDestroy();
        }
        for (SceneObject* o : objects) CallDestroyHooks(*o);

        // The hooks are done and nothing is freed yet, so this is where pointers to the doomed
        // components must leave the lists.
        Compact();
        for (Component* c : components) {
            auto& list = c->object->components;
            std::erase_if(list, [&](const auto& owned) { return owned.get() == c; });
        }
        for (SceneObject* o : objects) {
            if (o->parent != nullptr) {
                o->parent->DetachChild(*o);  // the returned owner frees it here
            } else if (Scene* scene = o->scene) {
                std::erase_if(scene->roots, [&](const auto& owned) { return owned.get() == o; });
            }
        }
    }
    if (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        Log::Warning("destroy hooks kept destroying more objects; the rest goes next frame");
    }
}

void World::CallDestroyHooks(SceneObject& object) {
    // By index: a hook may add components or children, which get no hooks of
    // their own (a destroyed object creates nothing) but must not upset the walk.
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component* c = object.components[i].get();
        // A component that was also destroyed on its own is still in this list and gets its one
        // hook here, because its entry is dropped from the component queue.
        if (c->created) c->OnDestroy();
    }
    for (size_t i = 0; i < object.children.size(); ++i) CallDestroyHooks(*object.children[i]);
}

void World::DestroyNow(Roots& roots) {
    StructureChanged();
    // The roots leave the scene before any hook runs, so objects that the hooks
    // create at its root are not walked here; they are destroyed in the next round.
    Roots doomed;
    for (int round = 0; round < MAX_DESTROY_ROUNDS && !roots.empty(); ++round) {
        Roots batch = std::move(roots);
        roots.clear();
        for (auto& root : batch) {
            // The whole batch is marked before the first hook, so a hook sees the other roots as
            // destroyed too.
            if (!root->destroyed) root->MarkDestroyed();
        }
        for (auto& root : batch) CallDestroyHooks(*root);
        // Roots are kept alive until all rounds are over, as later hooks and the clean-up below
        // may still reach them.
        for (auto& root : batch) doomed.push_back(std::move(root));
    }
    for (auto& root : roots) root->MarkDestroyed();  // hooks that never stop creating get no more hooks
    for (auto& root : roots) doomed.push_back(std::move(root));
    roots.clear();
    // Objects of these roots may also sit in the destroy queues.
    std::erase_if(destroyQueue, [&](SceneObject* o) {
        // Follows parent pointers, so it has to run before `doomed` is cleared.
        SceneObject* root = RootOf(o);
        return std::any_of(doomed.begin(), doomed.end(), [&](const auto& r) { return r.get() == root; });
    });
    Compact();
    std::erase_if(componentDestroyQueue, [](Component* c) { return c->object->destroyed; });
    // Frees the trees only now that the update, start and destroy lists no longer point into them.
    doomed.clear();
}

void World::RunSceneLoad() {
    if (!pendingLoad) return;
    std::string name = std::move(*pendingLoad);
    // Cleared before loading, so a LoadScene call from the new scene's OnCreate is kept as a
    // request for the next frame.
    pendingLoad.reset();
    LoadSceneNow(name);
}

}  // namespace engine
