// How authored values are read from JSON into component fields. Each field type
// has a FieldCodec; a wrong kind of value is a DataError at the value's pointer.
//
//   bool, integers, float, double, std::string   plain JSON values
//   Vec2, Vec3                                    [x, y] and [x, y, z]
//   Color                                         "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
//   Handle<SceneObject>, Handle<SomeComponent>    {"ref": "Path/To/Object"} or null; a
//                                                 component handle takes that object's
//                                                 component of the handle's type
//   TemplateRef                                   {"template": "Name"} or null
//   AssetRef                                      {"asset": "art/file.svg"} or null
//   std::vector<T>                                an array of T
//   enumerations                                  a name, once EnumNames<E> is specialised
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_refs.h"
#include "engine/core/handle.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"

namespace engine {

using Json = nlohmann::json;

/// Specialise with `static constexpr std::pair<E, const char*> Values[] = {...};`
/// to author an enumeration by name.
template <class E>
struct EnumNames;

template <class T, class Enable = void>
struct FieldCodec;

inline std::string Expected(const char* what, const Json& found) {
    return std::string("expected ") + what + ", found " + JsonKindName(found);
}

template <>
struct FieldCodec<bool> {
    static void Read(const Json& v, bool& out, LoadContext& ctx, const std::string& ptr) {
        if (!v.is_boolean()) throw ctx.Error(ptr, Expected("true or false", v));
        out = v.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& v, T& out, LoadContext& ctx, const std::string& ptr) {
        if (!v.is_number_integer()) throw ctx.Error(ptr, Expected("a whole number", v));
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                throw ctx.Error(ptr, "number " + v.dump() + " is out of range");
            }
            out = static_cast<T>(u);
            return;
        }
        auto i = v.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (i > 0 && static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
            throw ctx.Error(ptr, "number " + v.dump() + " is out of range");
        }
        out = static_cast<T>(i);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& v, T& out, LoadContext& ctx, const std::string& ptr) {
        if (!v.is_number()) throw ctx.Error(ptr, Expected("a number", v));
        out = v.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& v, std::string& out, LoadContext& ctx, const std::string& ptr) {
        if (!v.is_string()) throw ctx.Error(ptr, Expected("a string", v));
        out = v.get<std::string>();
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(const Json& v, Vec2& out, LoadContext& ctx, const std::string& ptr);
};

template <>
struct FieldCodec<Vec3> {
    static void Read(const Json& v, Vec3& out, LoadContext& ctx, const std::string& ptr);
};

template <>
struct FieldCodec<Color> {
    static void Read(const Json& v, Color& out, LoadContext& ctx, const std::string& ptr);
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const Json& v, TemplateRef& out, LoadContext& ctx, const std::string& ptr);
};

template <>
struct FieldCodec<AssetRef> {
    static void Read(const Json& v, AssetRef& out, LoadContext& ctx, const std::string& ptr);
};

/// Reads {"ref": "Path"} (or null) and returns the path ("" for null).
std::string ReadRefPath(const Json& v, LoadContext& ctx, const std::string& ptr);

template <class T>
struct FieldCodec<Handle<T>> {
    static void Read(const Json& v, Handle<T>& out, LoadContext& ctx, const std::string& ptr) {
        std::string path = ReadRefPath(v, ctx, ptr);
        out.Reset();
        if (path.empty()) return;
        ctx.AddFixup([&out, path, ptr](LoadContext& c) {
            SceneObject* target = c.FindObject(path);
            if (target == nullptr) throw c.Error(ptr, "no object \"" + path + "\" in this file");
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = target;
            } else {
                T* component = target->GetComponent<T>();
                if (component == nullptr) {
                    throw c.Error(ptr, "object \"" + path + "\" has no " + ReadableTypeName(typeid(T)));
                }
                out = component;
            }
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, LoadContext& ctx, const std::string& ptr) {
        if (!v.is_array()) throw ctx.Error(ptr, Expected("an array", v));
        out.clear();
        out.resize(v.size());  // sized up front: element fixups keep references into it
        for (size_t i = 0; i < v.size(); ++i) {
            FieldCodec<T>::Read(v[i], out[i], ctx, ptr + "/" + std::to_string(i));
        }
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& v, E& out, LoadContext& ctx, const std::string& ptr) {
        std::string names;
        if (v.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::Values) {
                if (v.get<std::string>() == name) {
                    out = value;
                    return;
                }
            }
        }
        for (const auto& [value, name] : EnumNames<E>::Values) {
            names += names.empty() ? "" : ", ";
            names += name;
        }
        throw ctx.Error(ptr, "expected one of " + names + ", found " +
                                 (v.is_string() ? "\"" + v.get<std::string>() + "\"" : JsonKindName(v)));
    }
};

}  // namespace engine
