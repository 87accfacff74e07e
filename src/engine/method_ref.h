// An authored call of a named operation on a component of the same file, such
// as a button's click: {"ref": "Canvas/Screen", "method": "OnStartPlaying"}.
// The loader checks that some component of that object offers the operation.
#pragma once

#include <string>

#include "engine/component_registry.h"

namespace engine {

struct MethodRef {
    Handle<Component> target;
    std::string method;

    bool IsSet() const { return !method.empty(); }
    /// Calls the operation; false when the target is gone or was never set.
    bool Invoke() const;
};

template <>
struct FieldCodec<MethodRef> {
    static void Read(const Json& v, MethodRef& out, LoadContext& ctx, const std::string& ptr);
};

}  // namespace engine
