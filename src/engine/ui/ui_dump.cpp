// Listing the UI line by line.
#include "engine/ui/ui_dump.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_toggle_group.h"
#include "engine/ui/ui_vertical_layout.h"

namespace engine {

namespace {

// Builds the listing in one string that the whole walk appends to. DumpUi writes the event
// systems, then passes each outermost canvas to DumpObject, which goes down through the active
// objects. Describe returns kind and detail joined by a bar, and DumpObject puts the object's path
// between them.
std::string Interactable(const Selectable& s) { return s.Interactable() ? "interactable" : "not interactable"; }

/// The line's kind and detail for one component, or "" for a component that is not UI.
std::string Describe(const Component& c) {
    if (auto* canvas = dynamic_cast<const Canvas*>(&c)) return "Canvas|order=" + std::to_string(canvas->SortingOrder());
    if (auto* text = dynamic_cast<const Text*>(&c)) {
        // JSON quoting escapes line breaks, so a text of several lines still takes one line.
        return "Text|" + nlohmann::json(text->DisplayedText()).dump() + (text->Overflows() ? " overflows" : "");
    }
    if (dynamic_cast<const Image*>(&c) != nullptr) return "Image|";
    if (auto* button = dynamic_cast<const Button*>(&c)) return "Button|" + Interactable(*button);
    if (auto* toggle = dynamic_cast<const Toggle*>(&c)) {
        return std::string("Toggle|") + (toggle->IsOn() ? "on" : "off") +
               (toggle->Interactable() ? "" : " not interactable");
    }
    if (auto* view = dynamic_cast<const ScrollView*>(&c)) {
        char position[32];
        std::snprintf(position, sizeof position, "position=%.2f", view->NormalizedPosition());
        return std::string("ScrollView|") + position;
    }
    if (dynamic_cast<const ToggleGroup*>(&c) != nullptr) return "ToggleGroup|";
    if (dynamic_cast<const VerticalLayoutGroup*>(&c) != nullptr) return "VerticalLayoutGroup|";
    return "";
}

void DumpObject(const SceneObject& object, std::string& out) {
    // An inactive object ends its whole branch, whereas a disabled component below skips only
    // itself.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        std::string entry = Describe(*c);
        // Event systems have no case in Describe, so they are not repeated here.
        if (entry.empty()) continue;
        // The first bar is the separator; later ones belong to the displayed text.
        size_t bar = entry.find('|');
        out += entry.substr(0, bar) + " " + object.Path();
        // "Image|" has its bar at 5 and size 6, so no trailing space is added.
        if (bar + 1 < entry.size()) out += " " + entry.substr(bar + 1);
        out += '\n';
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) DumpObject(object.Child(i), out);
}

}  // namespace

std::string DumpUi(World& world) {
    std::string out;
    for (EventSystem* events : world.FindAll<EventSystem>()) {
        if (events->IsActiveAndEnabled()) out += "EventSystem " + events->Object().Path() + "\n";
    }
    for (Canvas* canvas : world.FindAll<Canvas>()) {
        SceneObject* parent = canvas->Object().Parent();
        if (!canvas->IsActiveAndEnabled()) continue;
        // A canvas nested in another is left to the walk from the outer one; starting here too
        // would list it twice.
        if (parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr) continue;
        DumpObject(canvas->Object(), out);
    }
    return out;
}

}  // namespace engine
