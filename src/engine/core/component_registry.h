// Maps each component type name used in scene files to its factory and its
// authored fields. Every module registers its own types from its own file:
//
//   void RegisterShellComponents(engine::ComponentRegistry& registry) {
//       registry.Add<StartCoverController>("StartCoverController");
//   }
//
// A component class lists its authored fields in a static Describe, which may
// name private members:
//
//   static void Describe(engine::TypeBuilder<StartCoverController>& type) {
//       type.Field("debug", &StartCoverController::debug);
//   }
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"

namespace engine {

class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldReader = std::function<void(Component&, const Json&, LoadContext&, const std::string& pointer)>;
    /// An operation without arguments that data can name: an animation's end
    /// event, a button's click.
    using Method = std::function<void(Component&)>;

    ComponentType(std::string name, Factory factory) : name(std::move(name)), factory(std::move(factory)) {}

    const std::string& Name() const { return name; }
    /// Never returns null.
    std::unique_ptr<Component> Create() const;
    const FieldReader* FindField(std::string_view field) const;
    std::vector<std::string> FieldNames() const;
    void AddField(std::string field, FieldReader reader);
    const Method* FindMethod(std::string_view method) const;
    std::vector<std::string> MethodNames() const;
    void AddMethod(std::string method, Method call);
    /// An operation that needs no instance: data may call it through a component that is gone.
    void AddStaticMethod(std::string method, std::function<void()> call);
    const std::function<void()>* FindStaticMethod(std::string_view method) const;

private:
    std::string name;
    Factory factory;
    std::map<std::string, FieldReader, std::less<>> fields;
    std::map<std::string, Method, std::less<>> methods;
    std::map<std::string, std::function<void()>, std::less<>> staticMethods;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type(&type) {}

    // Each name is moved into the type; clang-tidy does not follow the move
    // through these templates.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    /// An authored field read into `member` by its FieldCodec.
    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        type->AddField(std::move(name),
                       [member](Component& c, const Json& v, LoadContext& ctx, const std::string& ptr) {
                           FieldCodec<F>::Read(v, static_cast<T&>(c).*member, ctx, ptr);
                       });
        return *this;
    }
    /// An authored field of a base class, so a derived type can be authored
    /// with the fields it inherits.
    template <class Base, class F>
    requires std::is_base_of_v<Base, T> TypeBuilder& Field(std::string name, F Base::*member) {
        type->AddField(std::move(name),
                       [member](Component& c, const Json& v, LoadContext& ctx, const std::string& ptr) {
                           FieldCodec<F>::Read(v, static_cast<Base&>(static_cast<T&>(c)).*member, ctx, ptr);
                       });
        return *this;
    }

    /// An operation that data may call by name.
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        type->AddMethod(std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    template <class Base>
    requires std::is_base_of_v<Base, T> TypeBuilder& Method(std::string name, void (Base::*method)()) {
        type->AddMethod(std::move(name),
                        [method](Component& c) { (static_cast<Base&>(static_cast<T&>(c)).*method)(); });
        return *this;
    }
    // NOLINTEND(performance-unnecessary-value-param)
    /// A static operation of the type, called from data through any of its components.
    TypeBuilder& Method(std::string name, void (*function)()) {
        type->AddMethod(name, [function](Component&) { function(); });
        type->AddStaticMethod(std::move(name), function);
        return *this;
    }

private:
    ComponentType* type;
};

/// Calls the named operation on the first component of `object` whose type
/// offers it. Returns false when none does.
bool CallMethod(SceneObject& object, std::string_view method);

class ComponentRegistry {
public:
    /// Registers T under `name` with a default-constructing factory, and its
    /// fields through T::Describe when it has one (its bases' Describe too, when
    /// T calls them). Registering a name twice is a programming error.
    template <class T>
    ComponentType& Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto type = std::make_unique<ComponentType>(name, [] { return std::unique_ptr<Component>(new T()); });
        TypeBuilder<T> builder(*type);
        if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
        return Insert(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    ComponentType& Insert(std::unique_ptr<ComponentType> type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
};

}  // namespace engine
