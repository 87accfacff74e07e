// Every screen in every language on phone, tablet and upright shapes: the
// start and settings screens, the about screen, and a level with each of its
// overlays. No text is cut to its box, no two buttons overlap, no button
// leaves the screen, and no text runs under a button it does not belong to.
// Laid out and measured without drawing.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_components.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_text.h"
#include "game/corsavo_app.h"
#include "game/game_components.h"
#include "game/level_time.h"
#include "game/level_ui_controller.h"
#include "platform/platform_components.h"
#include "screens/screens_components.h"
#include "shell/shell_test_support.h"
#include "shell/zorvik_language_tools.h"
#include "texts/text_provider.h"
#include "texts/texts_components.h"
#include "widgets/widgets_components.h"

namespace {

// Loads scenes into a ShellWorld and measures their layout. A test first brings the screen into
// the wanted state through Load() or the LevelUIController, then calls Walk(), which goes through
// the shapes and, within each, the languages. For a shape it collects the button rectangles once
// and compares them with each other; for a language it reloads and refits the texts, lays out
// again and compares the labels with those buttons. The counter checked guards against a walk that
// passes because it found nothing to measure.
struct Shape {
    int width;
    int height;
};
// Landscape 16:9 and 19.5:9, tablet 4:3, upright 9:19.5.
constexpr Shape SHAPES[] = {{1280, 720}, {2340, 1080}, {2048, 1536}, {1080, 2340}};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

bool Overlap(engine::Rect a, engine::Rect b) {
    // In pixels. A button ending at x = 100 and another starting at 99.6 still count as apart,
    // since 99.6 + 0.5 is not below 100; one starting at 99 overlaps.
    constexpr float SLACK = 0.5f;  // edges that touch do not overlap
    return a.x + SLACK < b.x + b.width && b.x + SLACK < a.x + a.width && a.y + SLACK < b.y + b.height &&
           b.y + SLACK < a.y + a.height;
}

/// Where a fitted label's text sits inside its rectangle.
engine::Rect TextRect(const engine::Text& label, engine::Rect r, int width, int height) {
    float x = r.x;
    // y grows upwards, so the top edge is r.y + r.height. Left and top are the starting values,
    // and the tests below replace them for the other alignments: a text 80 wide in a rectangle 200
    // wide at x = 10 starts at 70 when centered and at 130 when right-aligned.
    float y = r.y + r.height - height;
    if (label.HorizontalAlignment() == engine::Text::Horizontal::Center) x = r.x + (r.width - width) / 2;
    if (label.HorizontalAlignment() == engine::Text::Horizontal::Right) x = r.x + r.width - width;
    if (label.VerticalAlignment() == engine::Text::Vertical::Middle) y = r.y + (r.height - height) / 2;
    if (label.VerticalAlignment() == engine::Text::Vertical::Bottom) y = r.y;
    return {x, y, static_cast<float>(width), static_cast<float>(height)};
}

class ScreenWalk : public testing::Test {
protected:
    void SetUp() override {
        // These statistics outlive a single test, so they are cleared here and again in
        // TearDown(); otherwise one test's results could change what the next one's level shows.
        CorsavoApp::ResetLevelStatisticsForTests();
        ::RegisterAudioComponents(shell.world.Registry());
        ::RegisterTextsComponents(shell.world.Registry());
        ::RegisterPlatformComponents(shell.world.Registry());
        ::RegisterScreensComponents(shell.world.Registry());
        ::RegisterWidgetsComponents(shell.world.Registry());
        ::RegisterGameComponents(shell.world.Registry());
        InstallAudioHandOver();
        shell.world.AddSystem(audio);
        // LoadSceneNow() returns an error or nothing, so a value means failure. A fatal failure in
        // SetUp() also keeps the test body from running.
        ASSERT_FALSE(shell.world.LoadSceneNow("Start").has_value());
        shell.Frames(2);
    }
    void TearDown() override {
        // The audio system is declared after the shell and so is destroyed before it. Taking it
        // out here keeps the world from holding on to a system that is gone.
        shell.world.RemoveSystem(audio);
        CorsavoApp::ResetLevelStatisticsForTests();
    }

    // An assertion here leaves this helper but not the calling test. The frames give the new scene
    // time to run before it is measured.
    void Load(const std::string& scene, int frames = 3) {
        ASSERT_FALSE(shell.world.LoadSceneNow(scene).has_value()) << scene;
        shell.Frames(frames);
    }

    /// Checks what is on the screen now, in every shape and language; `what` names it in failures.
    void Walk(const std::string& what) {
        engine::World& world = shell.world;
        ZorvikApp* app = ZorvikApp::Instance();
        ASSERT_NE(app, nullptr);
        for (const Shape& shape : SHAPES) {
            // The host is told the same size that is passed to the layout calls, so code that asks
            // for the resolution agrees with the rectangles measured.
            world.GetHost().SetResolution(shape.width, shape.height, false);
            std::string where = what + " at " + Name(shape);
            std::vector<engine::UiDrawItem> items = engine::LayoutCanvases(world, shape.width, shape.height);
            // Buttons: each once, by its own graphic's rectangle; a backdrop
            // that takes taps over the whole screen is no button to overlap.
            struct Placed {
                // Used to recognise the button again and to name it in a failure.
                engine::Button* button;
                engine::Rect rect;
            };
            std::vector<Placed> buttons;
            for (const auto& item : items) {
                // Looks at the graphic's own object and not its parents, so a label inside a
                // button is not taken for the button.
                auto* button = item.graphic->Object().GetComponent<engine::Button>();
                if (button == nullptr || !button->IsActiveAndEnabled()) continue;
                // An object can yield several draw items; the first one found gives the rectangle.
                if (std::any_of(buttons.begin(), buttons.end(), [&](const Placed& p) { return p.button == button; })) {
                    continue;
                }
                engine::Rect r = item.ScreenRect();
                if (r.width >= shape.width && r.height >= shape.height) continue;
                // Inside a scroll view only the part in its viewport is on the screen.
                if (item.IsClipped()) {
                    const engine::Rect c = item.ClipRect();
                    // The overlap of button and viewport: the larger of the lower edges and the
                    // smaller of the upper ones. A button from y = 90 to 130 in a viewport that
                    // starts at 100 keeps the 30 pixels from 100 to 130.
                    const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
                    const float x1 = std::min(r.x + r.width, c.x + c.width),
                                y1 = std::min(r.y + r.height, c.y + c.height);
                    if (x1 <= x0 || y1 <= y0) continue;  // scrolled out of view
                    r = {x0, y0, x1 - x0, y1 - y0};
                }
                buttons.push_back({button, r});
                ++checked;
                // One pixel of tolerance on each side absorbs rounding in the layout.
                EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= shape.width + 1 &&
                            r.y + r.height <= shape.height + 1)
                    << where << ": " << button->Object().Path() << " leaves the screen";
            }
            for (size_t i = 0; i < buttons.size(); ++i) {
                // Starting at i + 1 compares each pair once and keeps a button from being compared
                // with itself.
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    EXPECT_FALSE(Overlap(buttons[i].rect, buttons[j].rect))
                        << where << ": " << buttons[i].button->Object().Path() << " overlaps "
                        << buttons[j].button->Object().Path();
                }
            }
            for (const std::string& code : CODES) {
                // The order of these steps matters: the language is set, the text providers reload
                // in it, the labels are fitted to their new texts, and the layout below then sees
                // the result. Measuring earlier would judge the previous language's texts.
                app->SetLanguage(ZorvikLanguageTools::StringToLanguage(code, ZorvikLanguage::English));
                std::vector<TextProvider*> texts = world.FindAll<TextProvider>();
                ZorvikLanguageTools::ReloadSceneTexts(std::span<TextProvider* const>(texts));
                engine::FitLabels(world, text, shape.width, shape.height);
                for (const auto& item : engine::LayoutCanvases(world, shape.width, shape.height)) {
                    auto* label = dynamic_cast<engine::Text*>(item.graphic);
                    // The cast gives null for graphics that are not text, such as images.
                    if (label == nullptr || !label->IsActiveAndEnabled() || label->GetText().empty()) continue;
                    ++checked;
                    EXPECT_FALSE(label->Overflows()) << where << " in " << code << ": " << label->Object().Path()
                                                     << " \"" << label->DisplayedText() << "\" is cut";
                    engine::SceneObject& object = label->Object();
                    // A button's own label lies on its button by design and would fail the test
                    // below. The check for cut text above has already covered it.
                    if (object.GetComponentInParent<engine::Button>() != nullptr) continue;
                    // The text as laid out, not its rectangle, must stay clear of the buttons.
                    engine::TextStyle style = engine::LabelStyle(*label, item, world.ResolveAsset(label->FontPath()));
                    // Measures the displayed text in the label's own style. A label's rectangle
                    // may be much wider than its words and reach under a button without any letter
                    // doing so.
                    engine::TextFit fit = text.Fit({{label->DisplayedText(), {1, 1, 1, 1}}}, style);
                    engine::Rect shown = TextRect(*label, item.ScreenRect(), fit.width, fit.height);
                    for (const Placed& b : buttons) {
                        EXPECT_FALSE(Overlap(shown, b.rect))
                            << where << " in " << code << ": " << object.Path() << " \"" << label->DisplayedText()
                            << "\" runs under " << b.button->Object().Path();
                    }
                }
            }
            // Puts the language back, so the buttons of the next shape or screen are again
            // collected with English texts.
            app->SetLanguage(ZorvikLanguage::English);
        }
    }

    // The shell's 29 languages.
    const std::vector<std::string> CODES{"bn", "bg", "ca", "zhHans", "zhHant", "hr", "cs", "nl", "en", "fr",
                                         "de", "el", "hi", "hu",     "id",     "it", "ja", "ko", "no", "pl",
                                         "pt", "ro", "ru", "sr",     "sk",     "es", "th", "tr", "uk"};
    // Declared first and therefore destroyed last, after the audio system and the text renderer.
    ShellWorld shell;
    engine::AudioSystem audio{engine::AudioSystem::Backend::Headless};
    engine::TextRenderer text;
    // Counts buttons and labels over all walks of one test. GoogleTest builds a new fixture for
    // each test, so it starts at 0 every time.
    int checked = 0;
};

TEST_F(ScreenWalk, StartSettingsAndAbout) {
    Walk("Start");
    Load("Settings");
    Walk("Settings");
    Load("About");
    Walk("About");
    // An empty layout would pass every check in Walk(), so at least one button or label must have
    // been measured.
    EXPECT_GT(checked, 0);
}

TEST_F(ScreenWalk, ALevelWithEachOverlay) {
    Load("Level001", 5);  // its tutorial has not been seen: the tutorial shows
    auto* ui = shell.world.FindFirst<LevelUIController>();
    // Stops the test here if the level has no controller, before the pointer is used.
    ASSERT_NE(ui, nullptr);
    Walk("Level001 with its tutorial");
    // The overlays are switched by hand instead of by playing. Each is hidden before the next is
    // shown, so every walk measures one overlay and not a stack of them.
    ui->ShowOverlayTutorial(false);
    ui->ShowTopBar(true);
    Walk("Level001 playing");
    ui->ShowOverlayPaused(true);
    Walk("Level001 paused");
    ui->ShowOverlayPaused(false);
    ui->ShowOverlayDieded(true);
    Walk("Level001 lost");
    ui->ShowOverlayDieded(false);
    LevelTime current(61500);
    LevelTime best(59990);
    // The best time is passed by address. It is a local of the test and so stays alive through the
    // walk that follows.
    ui->ShowOverlayWin(current, &best, 2);
    Walk("Level001 cleared");
    EXPECT_GT(checked, 0);
}

}  // namespace
