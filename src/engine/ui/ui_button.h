// A push button: a press and release over it that did not become a drag calls
// its authored onClick and its C++ listeners. Needs a graphic (an image, maybe
// transparent) on its object or below it to be hit.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/method_ref.h"
#include "engine/ui/ui_selectable.h"

namespace engine {

class Button : public Selectable {
public:
    using Listener = std::function<void()>;

    /// Kept until RemoveAllListeners or the button goes; called after the authored onClick.
    void AddOnClickListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    const MethodRef& OnClickRef() const { return onClick; }
    void SetOnClick(MethodRef value) { onClick = std::move(value); }

    /// What a click does: nothing unless interactable; listeners added during
    /// a click are first called by the next one.
    void Click();

    bool OnPointerClick(PointerEvent& e) override;

    static void Describe(TypeBuilder<Button>& type) {
        Selectable::Describe(type);
        type.Field("onClick", &Button::onClick).Method("Click", &Button::Click);
    }

private:
    MethodRef onClick;
    std::vector<Listener> listeners;
};

}  // namespace engine
