// The headless platform's behaviour.
#include "engine/platform.h"

#include "engine/log.h"
#include "engine/url.h"

namespace engine {

// Checks requests before acting on them: a refused size, URL or file path logs a warning and
// changes no stored value, while an accepted URL or file is recorded and logged before it goes to
// the system opener.
void Platform::SetResolution(int newWidth, int newHeight, bool fullScreen) {
    (void)fullScreen;
    if (newWidth <= 0 || newHeight <= 0) {
        Log::Warning("SetResolution: ignored " + std::to_string(newWidth) + " x " + std::to_string(newHeight));
        return;
    }
    width = newWidth;
    height = newHeight;
}

void Platform::SetDataPath(std::string value) {
    // Adds the slash only where it is missing: "save" becomes "save/" and "save/" stays. An empty
    // value stays empty, as "/" would mean the file system root.
    if (!value.empty() && value.back() != '/') value += '/';
    dataPath = std::move(value);
}

bool Platform::OpenUrl(const std::string& url) {
    std::string reason;
    if (!IsOpenableUrl(url, reason)) {
        Log::Warning("open URL refused: \"" + url + "\": " + reason);
        return false;
    }
    openedUrls.push_back(url);
    Log::Info("open URL: " + url);
    HandToSystemOpener(url);
    return true;
}

bool Platform::OpenFile(const std::string& path) {
    std::string url = FileUrl(path);
    if (url.empty()) {
        Log::Warning("open file refused: the path is empty");
        return false;
    }
    // Shares the list with OpenUrl, so OpenedUrls() gives both kinds in call order.
    openedUrls.push_back(url);
    Log::Info("open file: " + url);
    HandToSystemOpener(url);
    return true;
}

void Platform::SetClipboardText(const std::string& text) {
    SetSystemClipboard(text);
    clipboardText = text;
}

}  // namespace engine
