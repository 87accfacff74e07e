// An authored call of a named operation on a component of the same file, such
// as a button's click: {"ref": "Canvas/Screen", "method": "OnStartPlaying"}.
// The loader checks that some component of that object offers the operation.
// A static operation of the type still runs once the target is gone (a
// screen's call to a manager whose duplicate removed itself).
#pragma once

#include <functional>
#include <string>

#include "engine/core/component_registry.h"

namespace engine {

struct MethodRef {
    Handle<Component> target;
    std::string method;
    /// Set when the operation is static.
    std::function<void()> staticCall;

    bool IsSet() const { return !method.empty(); }
    /// Calls the operation; false when it was never set, or needs its target and that is gone.
    bool Invoke() const;
};

template <>
struct FieldCodec<MethodRef> {
    static void Read(const Json& v, MethodRef& out, LoadContext& ctx, const std::string& ptr);
};

}  // namespace engine
