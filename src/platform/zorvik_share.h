// Shares a file, or a fresh screenshot, the way the desktop shares: the file
// opens in the system's viewer for it, and a toast says where it is. A scene
// may carry one and bind its buttons to it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"

class ZorvikShare : public engine::Component {
public:
    /// Seconds of real time during which the screenshot file is looked for
    /// every 0.1 s; after them it is looked for every frame.
    static constexpr float SCREENSHOT_TIMEOUT_SECONDS = 5;
    static constexpr float POLL_SECONDS = 0.1f;

    /// The screenshot's file name inside the persistent data folder; authored.
    std::string ScreenshotName = "screenshot.png";

    /// Captures the screen into the data folder, replacing any old capture,
    /// and shares it once the file is there, with the application's share
    /// text and app name. Stops if this component goes first.
    void ShareScreenshot(const std::string& text);
    /// Shares `filePath` with `text` as the message and the catalogue's
    /// "AppName" as the subject.
    void ShareFile(const std::string& text, const std::string& filePath);

    /// The screenshot's full path.
    std::string ScreenshotPath() const;

    static void Describe(engine::TypeBuilder<ZorvikShare>& type) {
        type.Field("screenshotName", &ZorvikShare::ScreenshotName);
    }

private:
    /// Opens the file with the system and shows its path in a toast; the
    /// message and subject have no place in a desktop viewer. Swallows every failure.
    void Send(const std::string& filePath, const std::string& message, const std::string& subject);
    engine::Routine TakeAndShareScreenshot(std::string path, std::string message, std::string subject);
};
