#include "app/input_script.h"

#include <array>
#include <utility>

#include "engine/scene_object.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace {

using K = engine::Input::Key;

constexpr std::array<std::pair<const char*, K>, 9> KEY_NAMES{{{"escape", K::Escape},
                                                              {"enter", K::Enter},
                                                              {"space", K::Space},
                                                              {"backspace", K::Backspace},
                                                              {"tab", K::Tab},
                                                              {"left", K::Left},
                                                              {"right", K::Right},
                                                              {"up", K::Up},
                                                              {"down", K::Down}}};

}  // namespace

engine::Input::Key InputScript::KeyFromName(const std::string& name) {
    for (const auto& [text, key] : KEY_NAMES) {
        if (name == text) return key;
    }
    return K::Unknown;
}

std::string InputScript::KeyNames() {
    std::string names;
    for (const auto& [text, key] : KEY_NAMES) names += (names.empty() ? "" : ", ") + std::string(text);
    return names;
}

std::string InputScript::BeforeFrame(engine::World& world, long frame) const {
    engine::Input& input = world.GetInput();
    for (const Key& key : keys) {
        if (key.frame == frame) {
            // Queued together, the press and the release land in two frames.
            input.QueueKeyDown(key.key);
            input.QueueKeyUp(key.key);
        }
    }
    for (const Click& click : clicks) {
        if (click.frame != frame) continue;
        int seen = 0;
        const engine::RectTransform* target = nullptr;
        for (const engine::RectTransform* rect : world.FindAll<engine::RectTransform>()) {
            if (!rect->Object().ActiveInHierarchy() || rect->Object().Path() != click.path) continue;
            if (seen++ == click.index) {
                target = rect;
                break;
            }
        }
        const std::string what = "\"" + click.path + (click.index > 0 ? "[" + std::to_string(click.index) + "]" : "") +
                                 "\" at frame " + std::to_string(frame);
        if (target == nullptr) return "--click: no active UI element " + what;
        const engine::Rect area = target->ScreenRect();
        if (area.width <= 0 || area.height <= 0) return "--click: the UI element " + what + " has not been laid out";
        input.QueueTap({area.x + area.width / 2, area.y + area.height / 2});
    }
    return "";
}
