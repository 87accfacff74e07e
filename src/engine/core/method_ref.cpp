// Reading and invoking authored method calls.
#include "engine/core/method_ref.h"

namespace engine {

// Turns an authored object path and operation name into a call in two stages: reading stores the
// name, and a fixup finds the component once the file's objects exist. Invoking prefers the stored
// static call, which needs no target; otherwise it looks the operation up by name on the
// component, if that is still there.
bool MethodRef::Invoke() const {
    if (staticCall) {
        staticCall();
        return true;
    }
    Component* c = target.Get();
    if (c == nullptr || c->Type() == nullptr) return false;
    const ComponentType::Method* call = c->Type()->FindMethod(method);
    if (call == nullptr) return false;
    (*call)(*c);
    return true;
}

void FieldCodec<MethodRef>::Read(const Json& v, MethodRef& out, LoadContext& ctx, const std::string& ptr) {
    // Cleared first, so null leaves the reference unset.
    out = {};
    if (v.is_null()) return;
    if (!v.is_object() || v.size() != 2 || !v.contains("ref") || !v.contains("method")) {
        throw ctx.Error(ptr, "expected {\"ref\": an object path, \"method\": an operation name} or null, found " +
                                 (v.is_object() ? std::string("an object with other keys") : JsonKindName(v)));
    }
    std::string path;
    FieldCodec<std::string>::Read(v.at("ref"), path, ctx, ptr + "/ref");
    FieldCodec<std::string>::Read(v.at("method"), out.method, ctx, ptr + "/method");
    std::string method = out.method;
    // `out` is captured by reference and must stay at its address until the fixups run; the
    // strings are copied because they are gone by then.
    ctx.AddFixup([&out, path, method, ptr](LoadContext& c) {
        SceneObject* target = c.FindObject(path);
        if (target == nullptr) throw c.Error(ptr + "/ref", "no object \"" + path + "\" in this file");
        // The first component offering the operation wins.
        for (const auto& component : target->Components()) {
            if (component->Type() != nullptr && component->Type()->FindMethod(method) != nullptr) {
                out.target = component.get();
                if (const auto* call = component->Type()->FindStaticMethod(method)) out.staticCall = *call;
                return;
            }
        }
        throw c.Error(ptr + "/method", "no component of \"" + path + "\" has an operation \"" + method + "\"");
    });
}

}  // namespace engine
