// The registration that stands in for finding a class's descendants at run
// time: an app's class registers itself under its parent, and the platform
// tools create the first registered one. Registration happens at start-up,
// before the first scene loads; main thread only.
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

template <class Parent>
class DerivedClasses {
public:
    struct ClassInfo {
        std::string name;
        std::type_index type;
        /// The class's parameterless construction.
        std::function<std::unique_ptr<Parent>()> create;
    };

    /// Registers `Derived` under `name`. Registering the same class again does
    /// nothing, so every world's set-up may call it; another class under a
    /// taken name asserts.
    template <class Derived>
    requires std::is_base_of_v<Parent, Derived> &&
        (!std::is_same_v<Parent, Derived>)static void Register(std::string name) {
        for (const ClassInfo& info : classes) {
            if (info.type == typeid(Derived)) return;
            assert(info.name != name && "another class is registered under this name");
        }
        classes.push_back({std::move(name), typeid(Derived), [] { return std::make_unique<Derived>(); }});
    }

    /// In registration order.
    static const std::vector<ClassInfo>& All() { return classes; }
    /// Forgets every registration; for tests.
    static void Clear() { classes.clear(); }

private:
    static inline std::vector<ClassInfo> classes;
};
