// Screen and system facilities: screen size, safe area and dots per inch,
// setting the resolution, the app's version and product name, the system
// language, the persistent data folder, opening a URL and quitting.
// This base class is the headless platform: it holds the values it is given.
// The windowed backend derives from it and reports the real window.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/system_language.h"

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    virtual int ScreenWidth() const { return width; }
    virtual int ScreenHeight() const { return height; }
    /// The part of the screen not covered by notches and bars, in pixels.
    virtual Rect SafeArea() const { return safeArea.width > 0 ? safeArea : Rect{0, 0, float(width), float(height)}; }
    virtual float Dpi() const { return dpi; }
    /// Asks for a new screen size; the headless platform applies it at once.
    virtual void SetResolution(int newWidth, int newHeight, bool fullScreen);
    void SetSafeArea(Rect area) { safeArea = area; }
    void SetDpi(float value) { dpi = value; }

    const std::string& Version() const { return version; }
    const std::string& ProductName() const { return productName; }
    void SetVersion(std::string value) { version = std::move(value); }

    SystemLanguage GetSystemLanguage() const { return systemLanguage; }
    void SetSystemLanguage(SystemLanguage value) { systemLanguage = value; }

    /// Folder for the preference store, the log and screenshots; ends with '/'.
    const std::string& DataPath() const { return dataPath; }
    void SetDataPath(std::string value);

    /// Hands the address to the system's opener. Headless: recorded and logged.
    virtual void OpenUrl(const std::string& url);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

protected:
    int width = 1280;
    int height = 720;
    Rect safeArea;
    float dpi = 96;
    std::string version = CORSAVO_VERSION;
    std::string productName = "Corsavo";
    SystemLanguage systemLanguage = SystemLanguage::Unknown;
    std::string dataPath;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
};

}  // namespace engine
