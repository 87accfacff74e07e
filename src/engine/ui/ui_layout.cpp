// The layout pass and hit-testing against its result.
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_layout_generation.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_vertical_layout.h"

namespace engine {

namespace {

// The overlap of two rectangles. Disjoint ones give a size of zero, not a negative one: spans 0 to
// 10 and 20 to 30 give x0 = 20 and x1 = 10, so the width is clamped to 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// Whether `object` is the viewport of a scroll view at or above it, so it clips its descendants.
bool IsViewport(const SceneObject& object) {
    // A viewport is known only by the scroll view that names it, so the views on the object and on
    // each ancestor are asked. A disabled view does not clip.
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (ScrollView* view : o->GetComponents<ScrollView>()) {
            if (!view->IsActiveAndEnabled()) continue;
            RectTransform* viewport = view->Viewport();
            if (viewport != nullptr && &viewport->Object() == &object) return true;
        }
    }
    return false;
}

// What limits drawing at one level of the tree. The rectangle means something only while `on` is
// true. It is passed by value, so a viewport's clip reaches its descendants but not its siblings.
struct Clip {
    bool on = false;
    Rect rect;
};

}  // namespace

/// The pass itself; a class so that it may set the layout results.
class UiLayout {
public:
    /// Places `object` inside `parent` (pixels) and then its subtree.
    static void Place(SceneObject& object, Rect parent, float scale, Clip clip, Canvas* canvas,
                      RectTransform* inherited, std::vector<UiDrawItem>* items) {
        auto* rect = object.GetComponent<RectTransform>();
        auto* group = object.GetComponent<VerticalLayoutGroup>();
        // A disabled group counts as absent: it neither fits its own height nor arranges children.
        if (group != nullptr && !group->IsActiveAndEnabled()) group = nullptr;
        Rect own = parent;
        if (rect != nullptr) {
            // Comes before ComputeRect, so that a size the group changes already counts in this
            // pass. Dividing by the scale turns pixels into canvas units: 600 pixels at scale 2
            // are 300 units.
            if (group != nullptr) group->FitOwnHeight(parent.height / scale);
            own = rect->ComputeRect(parent, scale);
            Store(*rect, own, parent, scale, clip);
            // Graphics here, and those below without a RectTransform of their own, take their
            // rectangle and clip from this one.
            inherited = rect;
        }
        // Needs the final own size and must precede Visit, which computes the children's
        // rectangles from the values set here.
        if (group != nullptr) group->ArrangeChildren({own.width / scale, own.height / scale});
        Visit(object, own, scale, clip, canvas, inherited, items);
    }

    static void PlaceCanvas(Canvas& canvas, int width, int height, std::vector<UiDrawItem>& items) {
        // The scale comes first because every rectangle below converts its units with it.
        canvas.scaleFactor = Canvas::ComputeScaleFactor(canvas.referenceResolution, canvas.scaleMode,
                                                        canvas.matchWidthOrHeight, width, height);
        canvas.screenRect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        // The canvas's own rectangle is the screen, whatever it says.
        auto* rect = canvas.GetComponent<RectTransform>();
        // Stored directly instead of through ComputeRect, and with an empty clip, since nothing
        // outside the canvas limits it.
        if (rect != nullptr) Store(*rect, canvas.screenRect, canvas.screenRect, canvas.scaleFactor, {});
        Visit(canvas.Object(), canvas.screenRect, canvas.scaleFactor, {}, &canvas, rect, &items);
    }

    static void Relayout(RectTransform& rect) {
        // Before a first pass the stored parent rectangle is empty, and placing into it would mark
        // a meaningless result as laid out.
        if (!rect.laidOut) return;
        Canvas* canvas = rect.Object().GetComponentInParent<Canvas>();
        // Starts from the inputs Store saved. No list is passed, so existing draw items stay as
        // they are and see the new place through their rect pointer.
        Place(rect.Object(), rect.parentRect, rect.canvasScale, {rect.clipped, rect.clipRect}, canvas, &rect, nullptr);
    }

private:
    static void Store(RectTransform& rect, Rect own, Rect parent, float scale, Clip clip) {
        rect.screenRect = own;
        rect.parentRect = parent;
        rect.canvasScale = scale;
        rect.clipped = clip.on;
        rect.clipRect = clip.rect;
        rect.laidOut = true;
    }

    static void Visit(SceneObject& object, Rect own, float scale, Clip clip, Canvas* canvas, RectTransform* inherited,
                      std::vector<UiDrawItem>* items) {
        // The object's own graphics are listed before its children's, so children are drawn over
        // them. The list is null during a relayout.
        if (items != nullptr) {
            for (const auto& c : object.Components()) {
                auto* graphic = dynamic_cast<UiGraphic*>(c.get());
                if (graphic != nullptr && graphic->IsActiveAndEnabled()) items->push_back({graphic, canvas, inherited});
            }
        }
        Clip inner = clip;
        // The viewport itself keeps the outer clip; only its descendants get the inner one. Nested
        // clips narrow: a viewport from 0 to 100 inside a clip from 50 to 200 leaves 50 to 100.
        if (IsViewport(object)) inner = {true, clip.on ? Intersect(clip.rect, own) : own};
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            SceneObject& child = object.Child(i);
            // An inactive child is skipped with its whole subtree, so it lists no graphics and
            // keeps the results of an earlier pass.
            if (child.ActiveInHierarchy()) Place(child, own, scale, inner, canvas, inherited, items);
        }
        // Clamped once the content inside is placed; a scroll re-places the content.
        for (const auto& c : object.Components()) {
            auto* view = dynamic_cast<ScrollView*>(c.get());
            if (view != nullptr && view->IsActiveAndEnabled()) view->ScrollTo(view->ScrollOffset());
        }
    }
};

const std::vector<UiDrawItem>& UiLayoutCache::Layout(World& w, int screenWidth, int screenHeight) {
    if (valid && world == &w && structure == w.StructureVersion() && generation == UiLayoutGeneration::Current() &&
        width == screenWidth && height == screenHeight) {
        return items;
    }
    LayoutCanvases(w, screenWidth, screenHeight, items);
    // Taken after the pass: placing children may itself have moved them, once.
    world = &w;
    structure = w.StructureVersion();
    // If the pass raises the count from 7 to 9, storing 7 would force a needless second pass on
    // the next call.
    generation = UiLayoutGeneration::Current();
    width = screenWidth;
    height = screenHeight;
    valid = true;
    return items;
}

std::vector<UiDrawItem> LayoutCanvases(World& world, int screenWidth, int screenHeight) {
    std::vector<UiDrawItem> items;
    LayoutCanvases(world, screenWidth, screenHeight, items);
    return items;
}

void LayoutCanvases(World& world, int screenWidth, int screenHeight, std::vector<UiDrawItem>& items) {
    // Kept from pass to pass: the layout runs every frame and should not allocate.
    static thread_local std::vector<Canvas*> found;
    // Refilled on every call, unlike `found`, so enabled states and sorting orders are read
    // afresh.
    static thread_local std::vector<Canvas*> canvases;
    static thread_local const World* foundIn = nullptr;
    static thread_local uint64_t foundVersion = 0;
    // The search through the world is repeated only for another world or a changed structure
    // version.
    if (foundIn != &world || foundVersion != world.StructureVersion()) {
        foundIn = &world;
        foundVersion = world.StructureVersion();
        found.clear();
        world.FindAll(found);
    }
    canvases.clear();
    for (Canvas* canvas : found) {
        if (!canvas->IsActiveAndEnabled()) continue;
        SceneObject* parent = canvas->Object().Parent();
        // The outer canvas reaches this one through Visit; placing it here too would list its
        // graphics twice. The search starts at the parent so that the canvas does not find itself.
        if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;
        if (std::find(canvases.begin(), canvases.end(), canvas) != canvases.end()) continue;
        // Insertion keeps ties in hierarchy order; there are only a few canvases.
        auto at = std::upper_bound(canvases.begin(), canvases.end(), canvas, [](const Canvas* a, const Canvas* b) {
            // The upper bound lies after equal orders: adding a 0 to 0, 0, 5 puts it third.
            return a->SortingOrder() < b->SortingOrder();
        });
        canvases.insert(at, canvas);
    }
    items.clear();
    for (Canvas* canvas : canvases) UiLayout::PlaceCanvas(*canvas, screenWidth, screenHeight, items);
}

void RelayoutSubtree(RectTransform& rect) { UiLayout::Relayout(rect); }

// Without a RectTransform the graphic covers the whole canvas.
Rect UiDrawItem::ScreenRect() const { return rect != nullptr ? rect->ScreenRect() : canvas->ScreenRect(); }

bool UiDrawItem::IsClipped() const { return rect != nullptr && rect->IsClipped(); }

Rect UiDrawItem::ClipRect() const { return rect != nullptr ? rect->ClipRect() : canvas->ScreenRect(); }

float UiDrawItem::Scale() const { return canvas->ScaleFactor(); }

bool UiDrawItem::Hits(Vec2 p) const {
    // Checked at the time of the hit, because a handler may have destroyed or hidden the graphic
    // since the list was made.
    if (!graphic->IsAlive() || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return false;
    // A button scrolled halfway out of its viewport can be hit only on the visible half.
    if (IsClipped() && !ClipRect().Contains(p)) return false;
    return ScreenRect().Contains(p);
}

SceneObject* RaycastUi(const std::vector<UiDrawItem>& items, Vec2 p) {
    // Walks backwards because later items are drawn on top; the first hit wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->Hits(p)) return &it->graphic->Object();
    }
    return nullptr;
}

}  // namespace engine
