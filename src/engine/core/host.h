// Screen and system facilities: screen size, safe area and dots per inch,
// setting the resolution, the app's version and product name, the system
// language and locale, the persistent data folder, opening a URL or a file,
// the clipboard, capturing the screen to a file and quitting.
// This base class is the headless host: it holds the values it is given.
// The windowed backend derives from it and reports the real window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/build_info.h"
#include "engine/core/math.h"
#include "engine/core/system_language.h"

namespace engine {

class Host {
public:
    virtual ~Host() = default;

    virtual int ScreenWidth() const { return width; }
    virtual int ScreenHeight() const { return height; }
    /// The part of the screen not covered by notches and bars, in pixels.
    virtual Rect SafeArea() const { return safeArea.width > 0 ? safeArea : Rect{0, 0, float(width), float(height)}; }
    virtual float Dpi() const { return dpi; }
    /// Asks for a new screen size; the headless host applies it at once.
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

    /// The POSIX locale the device runs in ("hi_IN.UTF-8"), "" when unknown;
    /// the system language above is derived from it unless overridden.
    const std::string& SystemLocale() const { return systemLocale; }
    void SetSystemLocale(std::string value) { systemLocale = std::move(value); }

    /// Hands an http, https or mailto address to the system's opener as one
    /// argument, never through a shell; any other address is refused with a
    /// log line (see url.h). Answers whether it was handed over. Every handed
    /// address is recorded and logged; headless that is all that happens.
    bool OpenUrl(const std::string& url);
    /// Opens a local file with the system's viewer, through the file address
    /// built from `path` by FileUrl; false for an empty path.
    bool OpenFile(const std::string& path);
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }

    /// Puts `text` on the system clipboard. Headless: kept in ClipboardText()
    /// only. Throws std::runtime_error when the system refuses it.
    void SetClipboardText(const std::string& text);
    /// The text last put on the clipboard through this host.
    const std::string& ClipboardText() const { return clipboardText; }

    /// What became of a screen capture: written, or the reason it was not.
    struct CaptureResult {
        bool written = false;
        std::string error;
    };
    struct CaptureRequest {
        std::string path;
        std::function<void(const CaptureResult&)> done;
    };
    /// Asks for the next drawn frame to be written to `path` as a 24-bit RGB
    /// PNG of the screen's size. Components cannot draw; whoever runs the
    /// frames carries the request out after drawing and before presenting,
    /// and answers through `done` on the main thread. A new request replaces
    /// one not yet carried out, whose `done` hears that it was dropped.
    void RequestCapture(std::string path, std::function<void(const CaptureResult&)> done);
    bool CapturePending() const { return captureRequest.has_value(); }
    /// For the run loop: the waiting request, taken out.
    std::optional<CaptureRequest> TakeCaptureRequest();

    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

protected:
    /// The system's side of OpenUrl and OpenFile, for an address already checked.
    virtual void HandToSystemOpener(const std::string& url) { (void)url; }
    /// The system's side of SetClipboardText; throws std::runtime_error on failure.
    virtual void SetSystemClipboard(const std::string& text) { (void)text; }

    int width = 1280;
    int height = 720;
    Rect safeArea;
    float dpi = 96;
    std::string version = std::string(BuildVersion());
    std::string productName = "Corsavo";
    SystemLanguage systemLanguage = SystemLanguage::Unknown;
    std::string dataPath;
    std::string systemLocale;
    std::vector<std::string> openedUrls;
    std::string clipboardText;
    std::optional<CaptureRequest> captureRequest;
    bool quitRequested = false;
};

}  // namespace engine
