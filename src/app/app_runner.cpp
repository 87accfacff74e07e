// The run of one process, from the command line to the last frame.
#include "app/app_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/gallery_flags.h"
#include "app/input_script.h"
#include "app/level_driver.h"
#include "app/modules.h"
#include "app/store_screenshots.h"
#include "audio/zorvik_audio_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/build_info.h"
#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "engine/core/user_folders.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/offscreen_screen.h"
#include "engine/platform/sdl_window.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture_system.h"
#include "engine/ui/ui_dump.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/app_text_provider.h"
#include "game/corsavo_app.h"
#include "platform/zorvik_toast.h"
#include "platform/zorvik_tools_plugin.h"
#include "shell/zorvik_app.h"
#include "texts/catalogue_cache.h"
#include "texts/text_provider.h"

namespace {

// Taken when the process starts, for the start-up time in the log.
const auto START = std::chrono::steady_clock::now();

constexpr const char* FIRST_SCENE = "Start";
constexpr const char* STORE_FILE = "prefs.db";
constexpr const char* LOG_FILE = "corsavo.log";
// Under the user's cache folder: art rasterised at the sizes it was drawn at.
constexpr const char* CACHE_FOLDER = "corsavo";
// A longer frame (a stall, a debugger stop) counts as this long, so time-based
// movement does not jump across the screen.
constexpr double MAX_FRAME_SECONDS = 0.1;

/// A new empty folder under the system's temporary folder, removed with
/// everything in it when this goes.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    /// False (reported) when the folder cannot be made.
    bool Make(const std::string& prefix) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "XXXXXX")).string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
            return true;
        }
        std::fprintf(stderr, "corsavo: cannot make a temporary data folder: %s\n",
                     ec ? ec.message().c_str() : std::strerror(errno));
        return false;
    }
    const std::string& Path() const { return path; }

private:
    std::string path;
};

/// Headless, a run that only looks at its screen captures draws just the
/// frames it captures: drawn or not, a frame works out the same visibility.
class DrawOnlyForCaptures : public engine::FrameSystem {
public:
    explicit DrawOnlyForCaptures(engine::RenderSystem& render) : render(render) {}
    void Render(engine::World& world) override { render.SetDrawing(world.GetHost().CapturePending()); }

private:
    engine::RenderSystem& render;
};

/// The data folder, created when missing; empty on failure (reported).
std::string PrepareDataDir(const Options& options) {
    std::string dir = options.dataDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("", "corsavo");
        if (pref == nullptr) {
            std::fprintf(stderr, "corsavo: cannot find a folder for saved data (%s); use --data-dir DIR\n",
                         SDL_GetError());
            return "";
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "corsavo: %scannot use \"%s\" as the data folder: %s\n",
                     options.dataDir.empty() ? "" : "--data-dir: ", dir.c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return "";
    }
    if (dir.back() != '/') dir += '/';
    return dir;
}

/// One line per preference, whatever bytes its key and value hold.
void PrintPrefs(const engine::PrefStore& store) {
    for (const auto& e : store.Entries()) {
        std::string key = engine::PrintableText(e.key);
        if (e.type == engine::PrefStore::Entry::Type::Int) {
            std::printf("%s = %d (int)\n", key.c_str(), e.number);
        } else {
            std::string value = nlohmann::json(e.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            std::printf("%s = %s (string)\n", key.c_str(), value.c_str());
        }
    }
}

/// One line per sound started or stopped: "frame N play|stop CLIP SOURCE".
void PrintAudioTrace(const engine::AudioSystem& audio) {
    for (const engine::AudioEvent& e : audio.Trace()) {
        std::printf("frame %ld %s %.*s %.*s\n", e.frame, e.kind == engine::AudioEvent::Kind::Play ? "play" : "stop",
                    static_cast<int>(e.clip.size()), e.clip.data(), static_cast<int>(e.source.size()), e.source.data());
    }
}

/// Switches the running app to `language` and shows every label in it, as a
/// choice on the settings screen does.
void SwitchLanguage(engine::World& world, ZorvikLanguage language) {
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("--language: the first scene holds no application object");
        return;
    }
    app->SetLanguage(language);
    for (TextProvider* text : world.FindAll<TextProvider>()) text->UpdateText();
}

/// The development aids that reach the platform bridge as a screen would.
void UseBridge(const Options& options) {
    if (options.toast) {
        if (ZorvikToast* toast = ZorvikToast::Instance()) toast->ShowToast(*options.toast, false);
        else engine::Log::Error("--toast: the first scene holds no toast component");
    }
    if (options.copy) {
        try {
            ZorvikToolsPlugin::CopyToClipboard(*options.copy);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("--copy: the clipboard refused the text: ") + e.what());
        }
    }
}

/// The development aids of the external sound gallery, after the app's start-up
/// registered the stored sounds.
void UseSoundGallery(const Options& options) {
    ZorvikAudioManager::SetExternalGalleryAllowedForRun(options.externalGallery);
    if (options.addSounds.empty()) return;
    ZorvikAudioManager* manager = ZorvikAudioManager::Instance();
    if (manager == nullptr) {
        engine::Log::Error("--add-sound: the first scene holds no audio manager");
        return;
    }
    for (const auto& [name, path] : options.addSounds) {
        std::error_code ec;
        std::filesystem::path full = std::filesystem::absolute(path, ec);
        manager->AddNewSoundToExternalGallery(name, ec ? path : full.lexically_normal().string());
    }
}

/// Both text layers, read once for the process; answers whether they read cleanly.
bool LoadTexts() {
    bool general = TextProvider::LoadCatalogue().empty();
    bool game = AppTextProvider::LoadTexts().empty();
    return general && game;
}

/// False, with a message, when --assets names no folder: otherwise every file
/// of the run would be reported missing one by one.
bool AssetFlagUsable(const Options& options) {
    std::error_code ec;
    if (options.assetDir.empty() || std::filesystem::is_directory(options.assetDir, ec)) return true;
    std::fprintf(stderr, "corsavo: --assets: \"%s\" is not a folder\n", options.assetDir.c_str());
    return false;
}

/// Prints one catalogue text, looked up as a label in the first scene would.
/// Exit code 1 when a text file is broken (its faults are on stderr).
int PrintText(const Options& options) {
    engine::Log::SetStderrLevel(engine::Log::Level::Warning);
    engine::World::Config config;
    if (!options.assetDir.empty()) config.assetDir = options.assetDir;
    engine::World world(config);
    RegisterAllComponents(world.Registry());
    if (!LoadTexts()) return 1;
    if (world.LoadSceneNow(FIRST_SCENE)) return 1;
    world.Step(0);  // the application object's first-time initialisation
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        std::fprintf(stderr, "corsavo: --text: the first scene holds no application object\n");
        return 1;
    }
    app->SetLanguage(options.language.value_or(ZorvikLanguage::English));
    std::string text = TextProvider::GetText(*options.textId);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

/// Steps frames until the frame count is reached or the player quits.
int Run(engine::World& world, engine::RenderSystem& render, engine::Host& platform, const Options& options) {
    if (world.LoadSceneNow(FIRST_SCENE)) return 1;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool screenshotAsked = false;
    LevelDriver driver(options.taps, options.levelReport);
    long homeAskedAt = -1;  // the frame a broken scene sent the player back to the start screen
    InputScript script(options.keys, options.clicks, options.touches);
    GalleryFlags gallery(options);
    StoreScreenshotRun store(options);
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        driver.BeforeFrame(world);
        if (std::string missing = script.BeforeFrame(world, frame); !missing.empty()) {
            std::fprintf(stderr, "corsavo: %s\n", missing.c_str());
            return 1;
        }
        // Asked for before the first frame, so it takes effect at that frame's end.
        if (frame == 0 && !options.scene.empty()) world.LoadScene(options.scene);
        bool lastFrame = options.frames && frame + 1 == *options.frames;
        if (lastFrame && !options.screenshot.empty()) {
            render.RequestScreenshot(options.screenshot);
            screenshotAsked = true;
        }

        double seconds = options.frameTime;
        // The store screenshots keep the fixed clock in a window too, so their
        // runs through the levels are the same as headless.
        if (!options.headless && !store.Active()) {
            Uint64 now = SDL_GetPerformanceCounter();
            seconds = static_cast<double>(now - last) / frequency;
            last = now;
            if (seconds > 0.03) {
                engine::Log::Info("frame " + std::to_string(frame) + " took " +
                                  std::to_string(static_cast<int>(seconds * 1000)) + " ms");
            }
            seconds = std::min(MAX_FRAME_SECONDS, seconds);
        }
        world.Step(seconds);
        // After the first frame the app has run its start-up, which would set its own language.
        if (frame == 0 && options.language) SwitchLanguage(world, *options.language);
        if (frame == 0) UseBridge(options);
        if (frame == 0) UseSoundGallery(options);
        if (frame == 0 && store.Active() && !store.Begin()) return 1;
        if (frame == 0) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - START).count();
            engine::Log::Info("first frame presented " + std::to_string(static_cast<int>(ms)) + " ms after start");
        }
        if (world.TakeLoadError()) {  // already logged with its file and place
            // The first scene and the one asked for on the command line are the
            // run's own; a broken one chosen in play sends the player back to
            // the start screen with a toast, unless that screen is what broke.
            if (frame == 0 || (homeAskedAt >= 0 && frame <= homeAskedAt + 1)) return 1;
            homeAskedAt = frame;
            world.LoadScene(FIRST_SCENE);
            ZorvikToast::Post(TextProvider::GetText("ErrorBadFormat"), false);
        }
        if (std::string failed = gallery.AfterFrame(world); !failed.empty()) {
            std::fprintf(stderr, "corsavo: %s\n", failed.c_str());
            return 1;
        }
        if (platform.QuitRequested()) break;
        if (std::optional<int> done = store.AfterFrame()) return *done;
        if (driver.AfterFrame(world)) {
            if (!options.screenshot.empty()) render.RequestScreenshot(options.screenshot);
            screenshotAsked = !options.screenshot.empty();
            world.Step(options.frameTime);  // draws the frame of the screenshot
            break;
        }
    }
    if (std::optional<int> code = store.Interrupted()) return *code;
    if (driver.Reporting()) std::printf("%s\n", driver.Report(world).c_str());
    if (std::string never = gallery.AtEnd(); !never.empty()) {
        std::fprintf(stderr, "corsavo: %s\n", never.c_str());
        return 1;
    }
    if (options.screenshot.empty() || render.ScreenshotWritten()) return 0;
    if (screenshotAsked) return 1;  // the last frame was drawn but could not be written; logged with the reason
    // The run ended early (the player quit). Headless, the last drawn frame is still there.
    if (options.headless) return render.SaveScreenshot(options.screenshot) ? 0 : 1;
    engine::Log::Warning("no screenshot: the window closed before the last frame");
    return 0;
}

}  // namespace

int RunApp(const Options& options) {
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("corsavo %s\n", std::string(engine::BuildVersion()).c_str());
        return 0;
    }
    if (!AssetFlagUsable(options)) return 1;
    if (options.textId) return PrintText(options);
    // The store screenshots start from a fresh install and leave a player's data alone.
    TemporaryFolder storeData;
    if (!options.storeScreenshots.empty() && options.dataDir.empty()) {
        if (!storeData.Make("corsavo-screenshots-")) return 1;
    }
    Options runOptions = options;
    if (!storeData.Path().empty()) runOptions.dataDir = storeData.Path();
    std::string dataDir = PrepareDataDir(runOptions);
    if (dataDir.empty()) return 1;
    engine::Log::OpenFile(dataDir + LOG_FILE);
    // Players see warnings and errors; the log file keeps everything.
    engine::Log::SetStderrLevel(engine::Log::Level::Warning);

    std::unique_ptr<engine::PrefStore> store = engine::PrefStore::Open(dataDir + STORE_FILE);
    if (store == nullptr) return 1;
    for (const auto& [key, text] : options.textPrefs) {
        if (!store->SetString(key, text)) return 1;
    }
    for (const auto& [key, number] : options.intPrefs) {
        if (!store->SetInt(key, number)) return 1;
    }
    if (options.printPrefs) {
        PrintPrefs(*store);
        return 0;
    }
    // The screen: a window, or headless an offscreen surface of the same size.
    engine::Host headlessHost;
    headlessHost.SetResolution(options.width, options.height, false);
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::OffscreenScreen> offscreen;
    std::string error;
    if (options.headless) {
        offscreen = engine::OffscreenScreen::Create(options.width, options.height, error);
        if (offscreen == nullptr) {
            std::fprintf(stderr, "corsavo: cannot make the offscreen screen: %s\n", error.c_str());
            return 1;
        }
    } else {
        // The window's class is the desktop entry's id, so that the desktop
        // shows the entry's name and icon for it; a class set by the user stays.
        const std::string appId(CorsavoApp::ANDROID_PACKAGE_NAME);
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
        window = engine::SdlWindow::Open("Corsavo", options.width, options.height, error);
        if (window == nullptr) {
            std::fprintf(stderr,
                         "corsavo: no display found (%s); run \"corsavo --headless\" to play without a window\n",
                         error.c_str());
            return 1;
        }
    }
    engine::Host& platform = window != nullptr ? window->GetHost() : headlessHost;
    platform.SetDataPath(dataDir);
    platform.SetSystemLocale(options.systemLocale.value_or(engine::LocaleFromEnvironment()));
    platform.SetSystemLanguage(options.systemLanguage.value_or(engine::SystemLanguageFromEnvironment()));

    engine::World::Config config;
    if (!options.assetDir.empty()) config.assetDir = options.assetDir;
    engine::Log::Info(
        "assets: " + config.assetDir + " (" +
        (options.assetDir.empty() ? engine::AssetSourceName(engine::DefaultAssetLocation().source) : "--assets") +
        "), generated files: " + config.generatedAssetDir);
    config.host = &platform;
    config.prefs = store.get();
    engine::World world(config);
    RegisterAllComponents(world.Registry());
    InstallHandOvers();
    CatalogueCache::SetFolder(engine::UserCacheFolder(CACHE_FOLDER));
    LoadTexts();  // a broken file is logged with its place and leaves its rows out; the run goes on

    // Systems in the order the frame calls them: the window's input first, its
    // presentation after the drawing.
    SDL_Renderer* renderer = window != nullptr ? window->Renderer() : offscreen->Renderer();
    engine::UiSystem ui;
    engine::AudioSystem audio(options.headless ? engine::AudioSystem::Backend::Headless
                                               : engine::AudioSystem::Backend::Sdl);
    engine::PhysicsWorld physics;
    engine::RenderSystem render(renderer, world);
    render.Textures().SetDiskCacheFolder(engine::UserCacheFolder(CACHE_FOLDER));
    engine::UiRenderer uiRenderer(render, world);
    engine::ScreenCaptureSystem capture(render);
    DrawOnlyForCaptures drawOnDemand(render);
    // One order serves every phase: the window comes last so that it presents
    // after the drawing; its events still arrive before the input is applied.
    std::vector<engine::FrameSystem*> systems{&ui, &audio, &physics, &render, &capture};
    if (offscreen != nullptr) {
        offscreen->Feed(render);
        systems.insert(systems.begin(), offscreen.get());  // a new size before anything is laid out
    }
    if (window != nullptr) systems.push_back(window.get());
    if (options.headless && !options.storeScreenshots.empty()) {
        systems.insert(std::find(systems.begin(), systems.end(), &render), &drawOnDemand);
    }
    for (engine::FrameSystem* s : systems) world.AddSystem(*s);

    int code = Run(world, render, platform, options);
    if (code == 0 && options.dumpUi) std::fputs(engine::DumpUi(world).c_str(), stdout);
    if (code == 0 && options.audioTrace) PrintAudioTrace(audio);
    // The systems go before the world's objects, which they may still refer to.
    for (engine::FrameSystem* s : systems) world.RemoveSystem(*s);
    return code;
}
