// Toast requests, their hand-over to the main thread, and the toasts on screen.
#include "platform/zorvik_toast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_text.h"

namespace {

/// Inside the toast template: the panel and its message.
constexpr const char* PANEL_NAME = "Panel";
constexpr const char* MESSAGE_NAME = "Panel/Message";

}  // namespace

ZorvikToast::ZorvikToast() = default;
ZorvikToast::~ZorvikToast() = default;

// The first toast component becomes the instance and outlives scene loads. A later one destroys
// its own object and returns before it touches the shared state, so requests keep going to the
// first.
void ZorvikToast::OnCreate() {
    if (Instance() != nullptr) {
        GetWorld().Destroy(Object());
        return;
    }
    SetInstance(this);
    GetWorld().MarkSurvivesLoads(Object());
    std::lock_guard<std::mutex> guard(lock);
    currentActivity = &GetWorld();
    pendingCallbacks.clear();  // nothing left over from a world before this one
}

void ZorvikToast::OnDestroy() {
    // Without this check the end of a duplicate would clear currentActivity, and Post would then
    // drop every request although the real instance is still alive.
    if (instance.Get() != nullptr && instance.Get() != this) return;  // a duplicate that removed itself
    std::lock_guard<std::mutex> guard(lock);
    currentActivity = nullptr;
    pendingCallbacks.clear();
}

// Only stores the request under the lock and leaves all engine work to OnUpdate, so the caller
// need not be on the main thread. With no toast component alive the request is dropped.
void ZorvikToast::Post(const std::string& message, bool shortToast) {
    std::lock_guard<std::mutex> guard(lock);
    if (currentActivity == nullptr) return;
    toastString = message;
    pendingCallbacks.push_back(shortToast);
}

// Takes the lock itself, so it must be called without it: a std::mutex cannot be locked twice by
// one thread. The queue it fills is used outside the lock, by OnUpdate and ShowNext.
void ZorvikToast::RunShowCallback(bool shortToast) {
    std::string message;
    engine::World* activity = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        message = toastString;
        activity = currentActivity;
    }
    if (activity == nullptr) return;
    waiting.push_back({std::move(message), shortToast ? SHORT_SECONDS : LONG_SECONDS});
}

void ZorvikToast::OnUpdate() {
    std::vector<bool> callbacks;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Swapping empties the shared list in one short step; the requests are then handled with
        // the lock released, as RunShowCallback needs.
        callbacks.swap(pendingCallbacks);
    }
    for (bool shortToast : callbacks) RunShowCallback(shortToast);

    const double now = GetWorld().Time().RealTimeSinceStart();
    if (shownObject) {
        const double elapsed = now - shownSince;
        if (elapsed >= shownSeconds) {
            GetWorld().Destroy(*shownObject.Get());
            shownObject.Reset();
            shownMessage.clear();
        } else {
            // Two ramps, of which the lower wins: half of FADE_SECONDS after the start, or before
            // the end, the factor is 0.5, and between the fades it is clamped to 1.
            const double fadeIn = elapsed / FADE_SECONDS;
            const double fadeOut = (shownSeconds - elapsed) / FADE_SECONDS;
            SetAlpha(static_cast<float>(std::clamp(std::min(fadeIn, fadeOut), 0.0, 1.0)));
        }
    } else if (!shownMessage.empty()) {
        shownMessage.clear();  // its object went another way
    }
    // Comes after the expiry check, so the next toast can start in the same update that removed
    // the last one. Only one is on screen at a time.
    if (!shownObject && !waiting.empty()) ShowNext();
}

// The request leaves the queue before anything can fail, so one that cannot be shown is dropped
// and not tried again every frame.
void ZorvikToast::ShowNext() {
    Shown next = std::move(waiting.front());
    waiting.pop_front();
    if (!toastTemplate.IsSet()) {
        engine::Log::Error("ZorvikToast: toastTemplate is not set; toast \"" + next.message + "\" is not shown");
        return;
    }
    engine::SceneObject* toast = GetWorld().Instantiate(toastTemplate, &Object());
    if (toast == nullptr) return;  // Instantiate logged why
    engine::SceneObject* panel = toast->FindChild(PANEL_NAME);
    engine::SceneObject* message = toast->FindChild(MESSAGE_NAME);
    auto* panelRect = panel != nullptr ? panel->GetComponent<engine::RectTransform>() : nullptr;
    auto* panelImage = panel != nullptr ? panel->GetComponent<engine::Image>() : nullptr;
    auto* text = message != nullptr ? message->GetComponent<engine::Text>() : nullptr;
    auto* textRect = message != nullptr ? message->GetComponent<engine::RectTransform>() : nullptr;
    if (panelRect == nullptr || panelImage == nullptr || text == nullptr || textRect == nullptr) {
        engine::Log::Error("ZorvikToast: template \"" + toastTemplate.name +
                           "\" needs Panel with RectTransform and Image, and Panel/Message with RectTransform and "
                           "Text");
        GetWorld().Destroy(*toast);
        return;
    }
    text->SetText(next.message);
    // Needs the new text in place, since it measures what the text component displays.
    FitPanel(*text, *panelRect, *textRect);
    shownObject = toast;
    shownPanel = panelImage;
    shownText = text;
    // The authored opacities have to be read before SetAlpha(0) below overwrites them. SetAlpha
    // scales them, so a panel authored at 0.8 has 0.4 halfway through a fade.
    panelAlpha = panelImage->GetColor().a;
    textAlpha = text->GetColor().a;
    shownMessage = next.message;
    shownSince = GetWorld().Time().RealTimeSinceStart();
    shownSeconds = next.seconds;
    SetAlpha(0);
}

// Sizes the panel to the measured message plus padding. A size delta of -40 means 40 of padding,
// so a text measured 300 wide gets a panel of 342.
void ZorvikToast::FitPanel(engine::Text& text, engine::RectTransform& panel, engine::RectTransform& textRect) {
    // The message's rectangle stretches inside the panel; its negative size
    // delta is the panel's padding, which is authored.
    const engine::Vec2 padding{-textRect.SizeDelta().x, -textRect.SizeDelta().y};
    // Created at the first toast and kept for the later ones.
    if (measure == nullptr) measure = std::make_unique<engine::TextRenderer>();
    engine::TextStyle style;
    style.fontFile = GetWorld().ResolveAsset(text.FontPath());
    style.size = text.FontSize();
    style.wrapWidth = static_cast<int>(MAX_TEXT_WIDTH);
    std::vector<engine::ColoredRun> runs{{text.DisplayedText(), engine::Color{1, 1, 1, 1}}};
    auto [width, height] = measure->Measure(runs, style);
    if (width <= 0 || height <= 0) {
        // No font to measure with: the widest panel of two lines still shows the message.
        width = static_cast<int>(MAX_TEXT_WIDTH);
        // Room for two lines with some spacing: font size 30 gives 90.
        height = text.FontSize() * 3;
    }
    // One unit more than measured, so rounding at draw time does not wrap the last word.
    panel.SetSizeDelta({static_cast<float>(width + 2) + padding.x, static_cast<float>(height) + padding.y});
}

// Sets the opacity from the authored values, not the current ones, so repeated calls do not
// compound. A panel or text that is already gone is skipped.
void ZorvikToast::SetAlpha(float alpha) {
    if (engine::Image* panel = shownPanel.Get()) {
        engine::Color c = panel->GetColor();
        c.a = panelAlpha * alpha;
        panel->SetColor(c);
    }
    if (engine::Text* text = shownText.Get()) {
        engine::Color c = text->GetColor();
        c.a = textAlpha * alpha;
        text->SetColor(c);
    }
}

// Checks the object too, because shownMessage is cleared only at the next update when the toast
// was destroyed elsewhere.
std::string ZorvikToast::ShownMessage() const { return shownObject ? shownMessage : ""; }
