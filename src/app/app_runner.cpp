// The run of one process, from the command line to the last frame.
#include "app/app_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "app/level_driver.h"
#include "app/modules.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/pref_store.h"
#include "engine/audio_system.h"
#include "engine/physics_world.h"
#include "engine/render_system.h"
#include "engine/ui_dump.h"
#include "engine/ui_renderer.h"
#include "engine/ui_system.h"
#include "engine/sdl_window.h"
#include "engine/world.h"
#include "game/app_text_provider.h"
#include "platform/zorvik_toast.h"
#include "platform/zorvik_tools_plugin.h"
#include "shell/zorvik_app.h"
#include "texts/text_provider.h"

namespace {

// Taken when the process starts, for the start-up time in the log.
const auto START = std::chrono::steady_clock::now();

constexpr const char* FIRST_SCENE = "Start";
constexpr const char* STORE_FILE = "prefs.db";
constexpr const char* LOG_FILE = "corsavo.log";
// A longer frame (a stall, a debugger stop) counts as this long, so time-based
// movement does not jump across the screen.
constexpr double MAX_FRAME_SECONDS = 0.1;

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
                     options.dataDir.empty() ? "" : "--data-dir: ", dir.c_str(), ec ? ec.message().c_str() : "not a folder");
        return "";
    }
    if (dir.back() != '/') dir += '/';
    return dir;
}

void PrintPrefs(const engine::PrefStore& store) {
    for (const auto& e : store.Entries()) {
        if (e.type == engine::PrefStore::Entry::Type::Int) {
            std::printf("%s = %d (int)\n", e.key.c_str(), e.number);
        } else {
            std::printf("%s = %s (string)\n", e.key.c_str(), nlohmann::json(e.text).dump().c_str());
        }
    }
}

/// One line per sound started or stopped: "frame N play|stop CLIP SOURCE".
void PrintAudioTrace(const engine::AudioSystem& audio) {
    for (const engine::AudioEvent& e : audio.Trace()) {
        std::printf("frame %ld %s %s %s\n", e.frame, e.kind == engine::AudioEvent::Kind::Play ? "play" : "stop",
                    e.clip.c_str(), e.source.c_str());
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

/// Both text layers, read once for the process; answers whether they read cleanly.
bool LoadTexts() {
    bool general = TextProvider::LoadCatalogue().empty();
    bool game = AppTextProvider::LoadTexts().empty();
    return general && game;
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
int Run(engine::World& world, engine::RenderSystem& render, engine::Platform& platform, const Options& options) {
    if (world.LoadSceneNow(FIRST_SCENE)) return 1;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool screenshotAsked = false;
    LevelDriver driver(options.taps, options.levelReport);
    InputScript script(options.keys, options.clicks);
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
        if (!options.headless) {
            Uint64 now = SDL_GetPerformanceCounter();
            seconds = std::min(MAX_FRAME_SECONDS, static_cast<double>(now - last) / frequency);
            last = now;
        }
        world.Step(seconds);
        // After the first frame the app has run its start-up, which would set its own language.
        if (frame == 0 && options.language) SwitchLanguage(world, *options.language);
        if (frame == 0) UseBridge(options);
        if (frame == 0) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - START).count();
            engine::Log::Info("first frame presented " + std::to_string(static_cast<int>(ms)) + " ms after start");
        }
        if (world.TakeLoadError()) return 1;  // already logged with its file and place
        if (platform.QuitRequested()) break;
        if (driver.AfterFrame(world)) {
            if (!options.screenshot.empty()) render.RequestScreenshot(options.screenshot);
            screenshotAsked = !options.screenshot.empty();
            world.Step(options.frameTime);  // draws the frame of the screenshot
            break;
        }
    }
    if (driver.Reporting()) std::printf("%s\n", driver.Report(world).c_str());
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
    if (options.textId) return PrintText(options);
    std::string dataDir = PrepareDataDir(options);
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
    engine::Platform headlessPlatform;
    headlessPlatform.SetResolution(options.width, options.height, false);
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
        window = engine::SdlWindow::Open("Corsavo", options.width, options.height, error);
        if (window == nullptr) {
            std::fprintf(stderr,
                         "corsavo: no display found (%s); run \"corsavo --headless\" to play without a window\n",
                         error.c_str());
            return 1;
        }
    }
    engine::Platform& platform = window != nullptr ? window->GetPlatform() : headlessPlatform;
    platform.SetDataPath(dataDir);
    platform.SetSystemLocale(engine::LocaleFromEnvironment());
    platform.SetSystemLanguage(options.systemLanguage.value_or(engine::SystemLanguageFromEnvironment()));

    engine::World::Config config;
    if (!options.assetDir.empty()) config.assetDir = options.assetDir;
    config.platform = &platform;
    config.prefs = store.get();
    engine::World world(config);
    RegisterAllComponents(world.Registry());
    InstallHandOvers();
    LoadTexts();  // a broken file is logged with its place and leaves its rows out; the run goes on

    // Systems in the order the frame calls them: the window's input first, its
    // presentation after the drawing.
    SDL_Renderer* renderer = window != nullptr ? window->Renderer() : offscreen->Renderer();
    engine::UiSystem ui;
    engine::AudioSystem audio(options.headless ? engine::AudioSystem::Backend::Headless
                                               : engine::AudioSystem::Backend::Sdl);
    engine::PhysicsWorld physics;
    engine::RenderSystem render(renderer, world);
    engine::UiRenderer uiRenderer(render, world);
    // One order serves every phase: the window comes last so that it presents
    // after the drawing; its events still arrive before the input is applied.
    std::vector<engine::FrameSystem*> systems{&ui, &audio, &physics, &render};
    if (offscreen != nullptr) {
        offscreen->Feed(render);
        systems.insert(systems.begin(), offscreen.get());  // a new size before anything is laid out
    }
    if (window != nullptr) systems.push_back(window.get());
    for (engine::FrameSystem* s : systems) world.AddSystem(*s);

    int code = Run(world, render, platform, options);
    if (code == 0 && options.dumpUi) std::fputs(engine::DumpUi(world).c_str(), stdout);
    if (code == 0 && options.audioTrace) PrintAudioTrace(audio);
    // The systems go before the world's objects, which they may still refer to.
    for (engine::FrameSystem* s : systems) world.RemoveSystem(*s);
    return code;
}
