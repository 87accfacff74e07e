// A cannon's bullets: instances of one template that are hidden when free and
// shown when taken. The pool never destroys or drops a member, and grows by
// one only when every member is in flight.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

class Pool {
public:
    /// May a free member be handed out? Optional in GetPooledObject.
    using IsSuitablePooledObject = std::function<bool(engine::SceneObject&)>;

    /// `parent` receives the members (nullptr: the scene root); kept as a handle.
    explicit Pool(engine::SceneObject* parent = nullptr) : parent(parent) {}

    /// Empties the list, then creates `initialSize` hidden members; a missing template leaves it empty.
    void Initialize(const engine::TemplateRef& templ, int initialSize);
    /// The first free member in list order that `isSuitable` accepts, or a new
    /// hidden member; nullptr only when the template cannot be instantiated.
    /// The caller shows and places it.
    engine::SceneObject* GetPooledObject(const engine::TemplateRef& templ,
                                         const IsSuitablePooledObject& isSuitable = nullptr);

    size_t Count() const { return members.size(); }
    engine::SceneObject* At(size_t index) const { return members[index].Get(); }

private:
    engine::SceneObject* CreateMember(const engine::TemplateRef& templ);

    engine::Handle<engine::SceneObject> parent;
    std::vector<engine::Handle<engine::SceneObject>> members;  // owned by the scene
};
