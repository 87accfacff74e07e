// Short messages shown over the current screen for a moment, as the phone's
// toasts are: one per request, one after the other, in the style of the game's
// UI. One lives per process, on an object of the first scene that survives
// every scene load; later copies remove themselves.
//
// Post may be called from any thread. It hands the message over under a lock
// that belongs to the process, not to the component, and queues a show
// callback; the toast component runs the callbacks on the main thread at its
// next frame, and each shows the message most recently handed over. Instance()
// and the member functions are main thread only.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class TextRenderer;
class World;
}  // namespace engine

class ZorvikToast : public engine::Component {
public:
    /// Seconds of real time a short and a long toast stay, fades included.
    static constexpr float SHORT_SECONDS = 2.0f;
    static constexpr float LONG_SECONDS = 3.5f;
    static constexpr float FADE_SECONDS = 0.2f;
    /// Widest message before it wraps, in canvas units.
    static constexpr float MAX_TEXT_WIDTH = 900;

    /// The live toast component, or nullptr.
    static ZorvikToast* Instance() { return instance.Get(); }
    /// Only stores the reference.
    static void SetInstance(ZorvikToast* toast) { instance = toast; }

    ZorvikToast();
    ~ZorvikToast() override;

    /// Main thread. Shows `message` for SHORT_SECONDS or LONG_SECONDS.
    void ShowToast(const std::string& message, bool shortToast) { Post(message, shortToast); }
    /// Any thread. The same as ShowToast; touches no scene object, so a scene
    /// change on the main thread cannot pull anything from under it. Toasts
    /// posted while no toast component exists are not shown.
    static void Post(const std::string& message, bool shortToast);

    /// Keeps the first toast component across scene loads; a later one
    /// destroys its own object.
    void OnCreate() override;
    void OnDestroy() override;
    /// Runs the queued show callbacks, then shows, fades and removes toasts.
    void OnUpdate() override;

    /// The message on the screen now, "" when none is.
    std::string ShownMessage() const;
    /// Toasts waiting behind the one shown.
    size_t WaitingCount() const { return waiting.size(); }

    static void Describe(engine::TypeBuilder<ZorvikToast>& type) {
        type.Field("toastTemplate", &ZorvikToast::toastTemplate);
    }

private:
    struct Shown {
        std::string message;
        float seconds;
    };

    /// The UI-thread side of a request: takes the message as it is now.
    void RunShowCallback(bool shortToast);
    void ShowNext();
    /// Sizes the panel to the message, within MAX_TEXT_WIDTH.
    void FitPanel(engine::Text& text, engine::RectTransform& panel, engine::RectTransform& textRect);
    void SetAlpha(float alpha);

    static inline engine::Handle<ZorvikToast> instance;

    engine::TemplateRef toastTemplate;

    // Handed over between threads; guarded by `lock`. Static: they outlive
    // every component, so a poster never holds a freed lock.
    static inline std::mutex lock;
    static inline std::string toastString;
    static inline engine::World* currentActivity = nullptr;  // set while a toast component lives
    static inline std::vector<bool> pendingCallbacks;

    // Main thread only.
    std::deque<Shown> waiting;
    engine::Handle<engine::SceneObject> shownObject;
    engine::Handle<engine::Image> shownPanel;
    engine::Handle<engine::Text> shownText;
    std::string shownMessage;
    float panelAlpha = 1;
    float textAlpha = 1;
    double shownSince = 0;
    float shownSeconds = 0;
    std::unique_ptr<engine::TextRenderer> measure;
};
