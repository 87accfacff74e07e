// Transform math through the hierarchy, activation and reparenting.
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Computes world transforms by walking the parent chain on demand, and keeps the active state of a
// subtree in step with its ancestors. An object owns its children and components; the parent link
// is a plain pointer and the scene pointer is held by the root. Changes to activation or parentage
// run through RefreshActive, which gathers components becoming active for the first time, and the
// world is told of them only after the walk is done. Destruction here just marks objects; they
// stay in their lists until removed elsewhere.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale has no inverse, so that axis collapses to 0 instead of spreading infinities or NaN
// through later transforms.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

SceneObject::SceneObject(World& world, std::string name) : world(&world), name(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children before components, so a child's destructor never sees a parent
    // without its components.
    children.clear();
    components.clear();
}

// Null for a tree that is not installed in a scene, which SetActive uses to keep such a tree
// inactive.
Scene* SceneObject::GetScene() const {
    const SceneObject* root = this;
    while (root->parent != nullptr) root = root->parent;
    return root->scene;
}

// Scale, then rotate, then move, then the same in the parent. With scale 2, rotation 90 and
// position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
Vec3 SceneObject::TransformPoint(Vec3 local) const {
    Vec3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localRotation) + localPosition;
    return parent != nullptr ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in the opposite order, outermost ancestor first: (5, 2, 0) from the
// example there comes back as (1, 0, 0).
Vec3 SceneObject::InverseTransformPoint(Vec3 worldPoint) const {
    Vec3 p = parent != nullptr ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    p = Rotate(p - localPosition, -localRotation);
    return {SafeDivide(p.x, localScale.x), SafeDivide(p.y, localScale.y), SafeDivide(p.z, localScale.z)};
}

// localPosition is already in the parent's space, so the object's own scale and rotation play no
// part.
Vec3 SceneObject::Position() const { return parent != nullptr ? parent->TransformPoint(localPosition) : localPosition; }

void SceneObject::SetPosition(Vec3 worldPosition) {
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(worldPosition) : worldPosition);
}

// The sum is not wrapped: 270 under a parent at 180 gives 450.
float SceneObject::Rotation() const { return parent != nullptr ? parent->Rotation() + localRotation : localRotation; }

void SceneObject::SetRotation(float degrees) {
    SetLocalRotation(parent != nullptr ? degrees - parent->Rotation() : degrees);
}

Vec3 SceneObject::Scale() const {
    if (parent == nullptr) return localScale;
    Vec3 p = parent->Scale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

// An object does not count as its own descendant, so SetParent tests for itself separately.
bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent; o != nullptr; o = o->parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

std::string SceneObject::Path() const {
    std::string path;
    AppendPath(path);
    return path;
}

void SceneObject::AppendPath(std::string& out) const {
    if (parent != nullptr) {
        parent->AppendPath(out);
        out += '/';
    }
    out += name;
}

// Takes the first living child of the name at each step and does not go back to try a namesake if
// the rest of the path fails. An empty path gives null, not the object itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children) {
            if (child->name == part && !child->destroyed) {
                next = child.get();
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    // Showing and hiding pooled objects happens all the time; OnCreate hooks may
    // show or hide more objects, so each nesting depth has its own list.
    static thread_local std::vector<std::vector<Component*>> scratch;
    static thread_local size_t depth = 0;
    if (scratch.size() <= depth) scratch.resize(depth + 1);
    // Moved out instead of referenced, because a nested SetActive may resize scratch and would
    // leave a reference dangling. Putting it back at the end keeps its capacity for the next call.
    std::vector<Component*> newlyActive = std::move(scratch[depth]);
    newlyActive.clear();
    ++depth;
    bool parentActive = parent != nullptr ? parent->activeInHierarchy : GetScene() != nullptr;
    RefreshActive(parentActive, newlyActive);
    // Runs once the whole subtree has its final state, so hooks do not see it half switched.
    world->Created(newlyActive);
    --depth;
    scratch[depth] = std::move(newlyActive);
}

void SceneObject::RefreshActive(bool parentActive, std::vector<Component*>& newlyActive) {
    bool now = parentActive && activeSelf && !destroyed;
    if (now && !activeInHierarchy) {
        // Components created during an earlier activation are not gathered again, so hiding and
        // showing an object does not repeat their creation.
        for (auto& c : components) {
            if (!c->created && !c->destroyed) newlyActive.push_back(c.get());
        }
    }
    bool wasActive = activeInHierarchy;
    if (wasActive != now) world->StructureChanged();
    activeInHierarchy = now;
    if (wasActive && !now) world->NotifyDeactivated(*this);
    for (auto& child : children) child->RefreshActive(now, newlyActive);
}

void SceneObject::MarkDestroyed() {
    world->StructureChanged();
    // Set before the notification and before the children are visited, so whoever is told already
    // sees the object as destroyed.
    destroyed = true;
    if (activeInHierarchy) {
        activeInHierarchy = false;
        world->NotifyDeactivated(*this);
    }
    InvalidateHandles();
    for (auto& c : components) {
        c->destroyed = true;
        c->InvalidateHandles();
    }
    for (auto& child : children) child->MarkDestroyed();
}

// The argument must be a direct child. Ownership is moved out before the erase, which would
// otherwise delete the object.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children.erase(it);
    owned->parent = nullptr;
    owned->TransformChanged();
    return owned;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
    world->StructureChanged();
    if (newParent == parent) return;
    // A cycle would cut the subtree off from its scene and make the walks up the parent chain
    // endless.
    if (newParent == this || (newParent != nullptr && newParent->IsDescendantOf(*this))) {
        Log::Error("SetParent: " + Path() + " cannot become a child of itself or of its descendant " +
                   newParent->Path());
        return;
    }
    // Read while the old parent chain is intact; once detached, the object can no longer find its
    // scene or its world values.
    Scene* ownScene = GetScene();
    Vec3 worldPosition = Position();
    float worldRotation = Rotation();
    Vec3 worldScale = Scale();

    std::unique_ptr<SceneObject> self;
    if (parent != nullptr) {
        self = parent->DetachChild(*this);
    } else {
        auto& roots = ownScene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == this; });
        self = std::move(*it);
        roots.erase(it);
        scene = nullptr;
    }
    if (newParent != nullptr) {
        parent = newParent;
        newParent->children.push_back(std::move(self));
    } else {
        scene = ownScene;
        ownScene->roots.push_back(std::move(self));
    }
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // The new local scale is the old world scale divided by the parent's: 6 under a parent of
        // 2 becomes 3. Without keepWorld the local values stay and the object may jump.
        Vec3 p = parent != nullptr ? parent->Scale() : Vec3::One();
        SetLocalScale({SafeDivide(worldScale.x, p.x), SafeDivide(worldScale.y, p.y), SafeDivide(worldScale.z, p.z)});
    }
    TransformChanged();
    if (parent != nullptr && parent->destroyed && !destroyed) {
        // Under a destroyed parent the object goes with it at the end of the frame.
        MarkDestroyed();
        return;
    }
    std::vector<Component*> newlyActive;
    // A root in a scene has no ancestor to switch it off, hence true.
    RefreshActive(parent != nullptr ? parent->activeInHierarchy : true, newlyActive);
    world->Created(newlyActive);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    world->StructureChanged();
    Component& c = *component;
    c.object = this;
    components.push_back(std::move(component));
    // On an inactive object the component waits; RefreshActive gathers it when the object first
    // becomes active.
    if (activeInHierarchy) world->Created({&c});
    return c;
}

}  // namespace engine
