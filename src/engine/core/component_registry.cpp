// The registry of component types.
#include "engine/core/component_registry.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

std::unique_ptr<Component> ComponentType::Create() const {
    std::unique_ptr<Component> c = factory();
    assert(c != nullptr && "component factories never return null");
    // Components keep a plain pointer to their type, which TypeName and CallMethod read later, so
    // the type must outlive every component it creates.
    c->type = this;
    return c;
}

const ComponentType::FieldReader* ComponentType::FindField(std::string_view field) const {
    auto it = fields.find(field);
    // Points into the map, whose nodes stay put when more fields are added, so the result holds
    // for as long as the type does.
    return it == fields.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentType::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& [name, reader] : fields) names.push_back(name);
    return names;
}

void ComponentType::AddField(std::string field, FieldReader reader) {
    // The insertion stands outside the assert so that it still happens when NDEBUG removes the
    // check. In such a build a second field of the same name is dropped and the first reader
    // stays.
    bool inserted = fields.emplace(std::move(field), std::move(reader)).second;
    assert(inserted && "a field is described twice");
    (void)inserted;
}

const ComponentType::Method* ComponentType::FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentType::MethodNames() const {
    std::vector<std::string> names;
    for (const auto& [name, call] : methods) names.push_back(name);
    return names;
}

void ComponentType::AddMethod(std::string method, Method call) {
    bool inserted = methods.emplace(std::move(method), std::move(call)).second;
    assert(inserted && "a method is described twice");
    (void)inserted;
}

void ComponentType::AddStaticMethod(std::string method, std::function<void()> call) {
    // Has no duplicate check of its own: TypeBuilder passes the same name to AddMethod first, and
    // the assert there catches a repeat.
    staticMethods.emplace(std::move(method), std::move(call));
}

const std::function<void()>* ComponentType::FindStaticMethod(std::string_view method) const {
    auto it = staticMethods.find(method);
    return it == staticMethods.end() ? nullptr : &it->second;
}

bool CallMethod(SceneObject& object, std::string_view method) {
    // Copy the list: the call may add or destroy components.
    std::vector<Handle<Component>> components;
    for (const auto& c : object.Components()) components.emplace_back(c.get());
    for (const auto& handle : components) {
        Component* c = handle.Get();
        // A component made in code only has no registered type, so it offers no methods by name
        // and the search moves on.
        if (c == nullptr || c->Type() == nullptr) continue;
        if (const ComponentType::Method* call = c->Type()->FindMethod(method)) {
            (*call)(*c);
            // The first match in the object's component order ends the search, so later components
            // with a method of that name are not called.
            return true;
        }
    }
    return false;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    // The map is ordered by key, so the names come out sorted, not in registration order.
    for (const auto& [name, type] : types) names.push_back(name);
    return names;
}

ComponentType& ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
    std::string name = type->Name();
    if (types.contains(name)) {
        // A programming error in a module's registration, in every build type.
        std::fprintf(stderr, "component type \"%s\" is registered twice\n", name.c_str());
        std::abort();
    }
    // The map holds each type through a unique_ptr, so this reference, and the type pointers that
    // components keep, stay valid as more types are registered.
    return *types.emplace(name, std::move(type)).first->second;
}

}  // namespace engine
