// The headless platform's behaviour.
#include "engine/core/host.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/url.h"

namespace engine {

void Host::SetResolution(int newWidth, int newHeight, bool fullScreen) {
    (void)fullScreen;
    // A refused size leaves both dimensions unchanged.
    if (newWidth <= 0 || newHeight <= 0) {
        Log::Warning("SetResolution: ignored " + std::to_string(newWidth) + " x " + std::to_string(newHeight));
        return;
    }
    width = newWidth;
    height = newHeight;
}

void Host::SetDataPath(std::string value) {
    // "saves" becomes "saves/", but an empty path stays empty instead of turning into the root
    // folder.
    if (!value.empty() && value.back() != '/') value += '/';
    dataPath = std::move(value);
}

bool Host::OpenUrl(const std::string& url) {
    std::string reason;
    if (!IsOpenableUrl(url, reason)) {
        Log::Warning("open URL refused: \"" + url + "\": " + reason);
        return false;
    }
    // Recorded before the hand-over, so the list holds the address even if the opener throws.
    openedUrls.push_back(url);
    Log::Info("open URL: " + url);
    HandToSystemOpener(url);
    return true;
}

bool Host::OpenFile(const std::string& path) {
    std::string url = FileUrl(path);
    if (url.empty()) {
        Log::Warning("open file refused: the path is empty");
        return false;
    }
    openedUrls.push_back(url);
    Log::Info("open file: " + url);
    HandToSystemOpener(url);
    return true;
}

void Host::SetClipboardText(const std::string& text) {
    // The system goes first: if it throws, ClipboardText() still returns the previous text.
    SetSystemClipboard(text);
    clipboardText = text;
}

void Host::RequestCapture(std::string path, std::function<void(const CaptureResult&)> done) {
    // The old request is taken out before its callback runs, so each `done` is called at most once
    // from here and CapturePending() is false during the call.
    if (std::optional<CaptureRequest> dropped = TakeCaptureRequest(); dropped && dropped->done) {
        dropped->done({false, "dropped for a newer capture of " + path});
    }
    captureRequest = CaptureRequest{std::move(path), std::move(done)};
}

// exchange is used because moving from an optional leaves it engaged; the request would otherwise
// still look pending.
std::optional<Host::CaptureRequest> Host::TakeCaptureRequest() { return std::exchange(captureRequest, std::nullopt); }

}  // namespace engine
