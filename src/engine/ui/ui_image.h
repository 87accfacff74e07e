// A picture or a plain coloured rectangle in the UI, simple or sliced.
// Panels and buttons author these in scene files; the UI renderer draws them.
#pragma once

#include "engine/core/asset_refs.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/insets.h"
#include "engine/ui/ui_graphic.h"

namespace engine {

/// The widths of the parts of a sliced image that do not stretch, in the
/// picture's own pixels.
struct ImageBorder : Insets {};

/// As any insets, none negative.
template <>
struct FieldCodec<ImageBorder> {
    static void Read(const Json& v, ImageBorder& out, LoadContext& ctx, const std::string& ptr) {
        FieldCodec<Insets>::Read(v, out, ctx, ptr);
        const float values[4] = {out.left, out.right, out.top, out.bottom};
        for (size_t i = 0; i < 4; ++i) {
            if (values[i] < 0) throw ctx.Error(ptr + "/" + std::to_string(i), "a border is not negative");
        }
    }
};

/// A picture or a plain coloured rectangle in the UI. A sliced image keeps its
/// corners at their own size and stretches only its edges and centre, so one
/// rounded panel serves every size; the picture's pixels are canvas units.
class Image : public UiGraphic {
public:
    enum class Type { Simple, Sliced };

    Type GetType() const { return imageType; }
    void SetType(Type value) { imageType = value; }
    ImageBorder Border() const { return border; }
    void SetBorder(ImageBorder value) { border = value; }

    static void Describe(TypeBuilder<Image>& type);

private:
    Type imageType = Type::Simple;  // "type" names the component in scene files
    ImageBorder border;
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::pair<Image::Type, const char*> Values[] = {{Image::Type::Simple, "Simple"},
                                                                     {Image::Type::Sliced, "Sliced"}};
};

inline void Image::Describe(TypeBuilder<Image>& type) {
    UiGraphic::Describe(type);
    type.Field("imageType", &Image::imageType).Field("border", &Image::border);
}

}  // namespace engine
