/*
 * Gathers gestures into three values and mirrors them in a wheel sprite and a text. Callbacks set
 * once in OnCreate change the values; OnUpdate then places, scales and turns the wheel each frame
 * and refreshes the readout. Closing the panel stops the gestures but keeps the values, so the
 * wheel reopens at its last angle.
 */
#include "widgets/dial_page.h"

#include <cstdio>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

void DialPage::OnCreate() {
    GestureController* g = dial.Get();
    if (g == nullptr) {
        engine::Log::Error("DialPage: dial is null in " + Object().Path());
        return;
    }
    // A handle lets the callbacks do nothing once the page is gone, even if the controller
    // outlives it.
    engine::Handle<DialPage> self(this);
    g->SetOnSlowDrag([self](float angle, engine::Vec2) {
        // Drag angles and zoom changes add up, while a swipe replaces the one before.
        if (DialPage* page = self.Get()) page->turned += angle;
    });
    g->SetOnFastSwipe([self](float proportion) {
        if (DialPage* page = self.Get()) page->swipe = proportion;
    });
    g->SetOnZoom([self](float change) {
        if (DialPage* page = self.Get()) page->zoom += change;
    });
}

std::string DialPage::Summary() const {
    char text[96];
    // `touches` is -1 until the first Show, and reads as 0 until then.
    std::snprintf(text, sizeof text, "turned %.1f deg, swipe %.2f, zoom %.1f, touches %d", static_cast<double>(turned),
                  static_cast<double>(swipe), static_cast<double>(zoom), touches < 0 ? 0 : touches);
    return text;
}

void DialPage::OnUpdate() {
    GestureController* g = dial.Get();
    engine::RectTransform* f = face.Get();
    if (g == nullptr || f == nullptr) return;
    // The dial turns only while its picture is on the screen, around the picture's centre.
    const bool open = f->Object().ActiveInHierarchy() && f->ScreenRect().width > 0;
    engine::SpriteRenderer* wheel = Object().GetComponent<engine::SpriteRenderer>();
    // Runs only when the panel opens or closes, so a gesture under way isn't reset on every frame.
    if (open != g->Enabled()) {
        g->Reset();
        g->SetEnabled(open);
        if (wheel != nullptr) wheel->SetEnabled(open);
    }
    const engine::Camera* camera = GetWorld().FindFirst<engine::Camera>();
    if (open && camera != nullptr) {
        const engine::Host& host = GetWorld().GetHost();
        const engine::Rect r = f->ScreenRect();
        engine::Vec2 centre =
            camera->ScreenToWorld({r.x + r.width / 2, r.y + r.height / 2}, host.ScreenWidth(), host.ScreenHeight());
        Object().SetPosition({centre.x, centre.y, 0});
        // The wheel's picture fills the face and turns as the dial was turned.
        if (wheel != nullptr && wheel->Sprite().IsSet()) {
            // A face 300 pixels wide at 100 pixels per unit covers 3 world units. A 400-pixel
            // picture at 100 per unit is 4 units wide, so the scale is 0.75.
            float worldWidth = r.width / camera->PixelsPerUnit(host.ScreenHeight());
            float pictureWidth = WHEEL_PIXELS / wheel->PixelsPerUnit();
            float s = worldWidth / pictureWidth;
            Object().SetLocalScale({s, s, 1});
            Object().SetRotation(turned);
        }
    }
    Show();
}

void DialPage::Show() {
    int now = GetWorld().GetInput().TouchCount();
    if (now != touches) touches = now;
    if (engine::Text* t = readout.Get()) {
        std::string text = Summary();
        // Runs every frame, so the label is set only when its text differs.
        if (t->GetText() != text) t->SetText(text);
    }
}
