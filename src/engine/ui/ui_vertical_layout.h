// Stacks the children's rectangles top to bottom with spacing and padding, and
// makes its own rectangle as tall as that stack (a list inside a scroll view's
// content, say). The layout pass calls it; it overwrites the children's
// anchors, positions and, when expanding, widths.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/insets.h"
#include "engine/core/math.h"
#include "engine/ui/ui_layout_generation.h"

namespace engine {

class RectTransform;

/// In canvas units.
using Padding = Insets;

class VerticalLayoutGroup : public Component {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    float Spacing() const { return spacing; }
    void SetSpacing(float value) { UiLayoutGeneration::Set(spacing, value); }
    Padding GetPadding() const { return padding; }
    void SetPadding(Padding value) { UiLayoutGeneration::Set(padding, value); }
    /// Where children narrower than the group sit across it, and, when the group
    /// does not fit its height to them, where the stack sits in it.
    Alignment ChildAlignment() const { return childAlignment; }
    void SetChildAlignment(Alignment value) { UiLayoutGeneration::Set(childAlignment, value); }
    /// Children span the width between the paddings.
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { UiLayoutGeneration::Set(childForceExpandWidth, value); }
    bool FitHeightToContent() const { return fitHeightToContent; }
    void SetFitHeightToContent(bool value) { UiLayoutGeneration::Set(fitHeightToContent, value); }

    /// Paddings plus the children's heights and the spacing between them, in
    /// canvas units. A child's height is its size delta's y, or a nested
    /// group's own preferred height; inactive children and children without a
    /// RectTransform take no room.
    float PreferredHeight() const;

    /// For the layout pass: sizes this group's rectangle (when fitting) given its
    /// parent's height in canvas units.
    void FitOwnHeight(float parentHeight) const;
    /// For the layout pass: places the children inside this group's size in canvas units.
    void ArrangeChildren(Vec2 size) const;

    static void Describe(TypeBuilder<VerticalLayoutGroup>& type) {
        type.Field("spacing", &VerticalLayoutGroup::spacing)
            .Field("padding", &VerticalLayoutGroup::padding)
            .Field("childAlignment", &VerticalLayoutGroup::childAlignment)
            .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
            .Field("fitHeightToContent", &VerticalLayoutGroup::fitHeightToContent);
    }

private:
    float spacing = 0;
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool childForceExpandWidth = true;
    bool fitHeightToContent = true;
};

template <>
struct EnumNames<VerticalLayoutGroup::Alignment> {
    using A = VerticalLayoutGroup::Alignment;
    static constexpr std::pair<A, const char*> Values[] = {
        {A::UpperLeft, "UpperLeft"},   {A::UpperCenter, "UpperCenter"},   {A::UpperRight, "UpperRight"},
        {A::MiddleLeft, "MiddleLeft"}, {A::MiddleCenter, "MiddleCenter"}, {A::MiddleRight, "MiddleRight"},
        {A::LowerLeft, "LowerLeft"},   {A::LowerCenter, "LowerCenter"},   {A::LowerRight, "LowerRight"},
    };
};

}  // namespace engine
