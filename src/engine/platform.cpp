// The headless platform's behaviour.
#include "engine/platform.h"

#include "engine/log.h"

namespace engine {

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
    if (!value.empty() && value.back() != '/') value += '/';
    dataPath = std::move(value);
}

void Platform::OpenUrl(const std::string& url) {
    openedUrls.push_back(url);
    Log::Info("open URL: " + url);
}

}  // namespace engine
