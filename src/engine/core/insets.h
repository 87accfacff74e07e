// Distances in from the four sides of a rectangle: a layout's padding, the
// corners of a sliced image. Authored as [left, right, top, bottom].
#pragma once

#include <string>

#include "engine/core/field_codec.h"

namespace engine {

struct Insets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    bool IsZero() const { return left <= 0 && right <= 0 && top <= 0 && bottom <= 0; }
    friend bool operator==(const Insets& a, const Insets& b) = default;
};

template <>
struct FieldCodec<Insets> {
    static void Read(const Json& v, Insets& out, LoadContext& ctx, const std::string& ptr) {
        if (!v.is_array() || v.size() != 4) throw ctx.Error(ptr, Expected("[left, right, top, bottom]", v));
        float values[4];
        for (size_t i = 0; i < 4; ++i) FieldCodec<float>::Read(v[i], values[i], ctx, ptr + "/" + std::to_string(i));
        out = {values[0], values[1], values[2], values[3]};
    }
};

}  // namespace engine
