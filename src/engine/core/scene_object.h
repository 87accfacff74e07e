// A scene object: name, tag, active flag, a transform in a parent-child
// hierarchy, and components. A parent owns its children and an object owns its
// components; everything else refers to objects through Handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Handled {
public:
    /// Objects are made by World::CreateObject, loads and templates.
    SceneObject(World& world, std::string name);
    ~SceneObject();

    World& GetWorld() const { return *world; }
    /// The scene that holds this object's root.
    Scene* GetScene() const;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and through every ancestor, and not destroyed.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activating runs OnCreate of components that never had it; deactivating
    /// ends the object's trigger contacts. Allowed from any hook.
    void SetActive(bool value);
    /// Destroy was called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroyed() const { return destroyed; }

    // Transform. Rotation is about the view axis, in degrees, counter-clockwise.
    Vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vec3 value) {
        if (!(value == localPosition)) TransformChanged();
        localPosition = value;
    }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) {
        if (!(degrees == localRotation)) TransformChanged();
        localRotation = degrees;
    }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 value) {
        if (!(value == localScale)) TransformChanged();
        localScale = value;
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float degrees);
    /// World scale: the product of the local scales up the hierarchy.
    Vec3 Scale() const;
    /// Maps a point from this object's local space into world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// A clock that ticks at every change of any object's local transform or
    /// parent. Something worked out from world transforms at TransformClock()
    /// still holds while TransformChangedSince(that reading) is false, so a
    /// pass can keep it for objects that stand still. Main thread only.
    static uint64_t TransformClock() { return transformClock; }
    /// Whether this object's world transform may have changed since the clock
    /// read `stamp`: its own transform, its parent or an ancestor's changed.
    bool TransformChangedSince(uint64_t stamp) const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent) {
            if (o->transformStamp > stamp) return true;
        }
        return false;
    }

    SceneObject* Parent() const { return parent; }
    /// Moves the object under `newParent` (nullptr: to the root of its scene),
    /// at the end of its children. With keepWorld the world transform is kept.
    void SetParent(SceneObject* newParent, bool keepWorld = true);
    size_t ChildCount() const { return children.size(); }
    SceneObject& Child(size_t index) const { return *children[index]; }
    /// The child with that name, or a descendant for a path "a/b/c"; nullptr if none.
    SceneObject* FindChild(std::string_view nameOrPath) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;
    /// Slash-separated names from the scene root, for messages.
    std::string Path() const;
    /// Appends Path() to `out`, which may keep its room from call to call.
    void AppendPath(std::string& out) const;

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyed) out.push_back(t);
        }
        return out;
    }
    /// On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    /// On this object or its first descendant (depth first) that has one.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// Adds a component; OnCreate runs at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class Scene;
    friend class SceneLoader;

    void TransformChanged() { transformStamp = ++transformClock; }
    void RefreshActive(bool parentActive, std::vector<Component*>& newlyActive);
    void MarkDestroyed();
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);

    World* world;
    Scene* scene = nullptr;  // set on roots only; children ask their root
    SceneObject* parent = nullptr;
    // When the local transform or the parent last changed, by TransformClock;
    // beside the parent, which a walk up the hierarchy reads with it.
    uint64_t transformStamp = ++transformClock;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // false until placed in a scene
    bool destroyed = false;
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale = Vec3::One();
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;

    static inline uint64_t transformClock = 0;
};

template <class T>
T* Component::GetComponent() const {
    return object->GetComponent<T>();
}

}  // namespace engine
