// File and screenshot sharing.
#include "platform/zorvik_share.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "platform/zorvik_toast.h"
#include "shell/zorvik_app.h"
#include "texts/text_provider.h"

std::string ZorvikShare::ScreenshotPath() const { return GetWorld().GetHost().DataPath() + ScreenshotName; }

void ZorvikShare::ShareFile(const std::string& text, const std::string& filePath) {
    Send(filePath, text, TextProvider::GetText("AppName"));
}

// Both strings stay empty when no application object exists; the screenshot is still taken and
// shared.
void ZorvikShare::ShareScreenshot(const std::string& text) {
    std::string shareText;
    std::string appName;
    if (ZorvikApp* app = ZorvikApp::Instance()) app->GetShareInfo(text, shareText, appName);
    StartRoutine(TakeAndShareScreenshot(ScreenshotPath(), shareText, appName));
}

// The strings are taken by value because the routine goes on over later frames, when the locals of
// ShareScreenshot are gone.
engine::Routine ZorvikShare::TakeAndShareScreenshot(std::string path, std::string message, std::string subject) {
    engine::World& world = GetWorld();
    const double started = world.Time().RealTimeSinceStart();
    // With an error code passed in, a missing file does not throw here or in the polling below.
    std::error_code ec;
    // An old capture must never be shared in place of the new one.
    std::filesystem::remove(path, ec);
    if (auto* render = world.FindSystem<engine::RenderSystem>()) {
        render->RequestScreenshot(path);
    } else {
        engine::Log::Warning("ZorvikShare: nothing draws the screen; waiting for " + path + " to appear");
    }
    // The file's existence is the only signal that the capture is done, which is why the old one
    // is removed before the request. Elapsed time changes only the pace: at 2 s the next look is
    // 0.1 s away, at 6 s it comes on the next frame.
    for (;;) {
        if (std::filesystem::exists(path, ec)) {
            Send(path, message, subject);
            co_return;
        }
        if (world.Time().RealTimeSinceStart() - started < SCREENSHOT_TIMEOUT_SECONDS) {
            co_await engine::WaitRealSeconds(POLL_SECONDS);
        } else {
            co_await engine::NextFrame{};
        }
    }
}

void ZorvikShare::Send(const std::string& filePath, const std::string& message, const std::string& subject) {
    (void)message;
    (void)subject;
    try {
        engine::World& world = GetWorld();
        // The toast follows only a successful opening, so a refused file leaves no message on
        // screen.
        if (!world.GetHost().OpenFile(filePath)) return;
        if (ZorvikToast* toast = ZorvikToast::Instance()) toast->ShowToast(filePath, false);
    } catch (...) {
        // As on the phone, a share that cannot start shows nothing.
    }
}
