// The device plugin's answers on the desktop, and the fallbacks every plugin
// call gives when the plugin cannot be made or fails.
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/device_plugin.h"
#include "platform/zorvik_tools_plugin.h"

namespace {

using L = ZorvikLanguage;

/// A plugin whose device language the test sets, or one that fails.
class FakePlugin : public DevicePlugin {
public:
    // In the initialisers the names in parentheses are the parameters, not the members of the same
    // name, so the moved string is the caller's copy.
    FakePlugin(engine::Host& activity, std::string code, bool fails)
        : DevicePlugin(activity), code(std::move(code)), fails(fails) {}
    std::string GetDeviceLanguage() override {
        if (fails) throw std::runtime_error("plugin class not found");
        return code;
    }
    bool IsHmsAvailable() override {
        if (fails) throw std::runtime_error("plugin class not found");
        return true;
    }
    // Calls not overridden here, such as the orientation queries, keep the desktop behaviour of
    // the base class.
    void Vibrate(int64_t) override {
        if (fails) throw std::runtime_error("no vibrator");
    }
    std::string code;
    bool fails;
};

class PluginTest : public testing::Test {
protected:
    // The factory is static and outlives the test, and the one from UseFake points into this
    // fixture. Taking it out here keeps the next test from calling into a destroyed object.
    ~PluginTest() override { ZorvikToolsPlugin::SetPluginFactory(nullptr); }
    void UseFake(const std::string& code, bool fails = false) {
        // The code and the flag are copied because the factory runs long after UseFake has
        // returned; only the fixture itself is held by pointer.
        ZorvikToolsPlugin::SetPluginFactory([this, code, fails] {
            ++made;
            return std::make_unique<FakePlugin>(world.GetHost(), code, fails);
        });
    }
    // The static calls find their host through the existing world; without one they fall back, as
    // the last test shows.
    engine::World world;
    int made = 0;
};

TEST_F(PluginTest, DeviceCodeGivesHindiOrCroatianOnlyWhenExact) {
    struct Case {
        const char* code;
        ZorvikLanguage language;
    };
    // Only the exact lower-case three-letter codes count: "HIN" and the two-letter "hi" both give
    // Unknown.
    for (Case c : {Case{"hrv", L::Croatian}, Case{"hin", L::Hindi}, Case{"HIN", L::Unknown}, Case{"Hrv", L::Unknown},
                   Case{"hi", L::Unknown}, Case{"spa", L::Unknown}, Case{"", L::Unknown}}) {
        UseFake(c.code);
        EXPECT_EQ(ZorvikToolsPlugin::GetExtendedSystemLanguage(), c.language) << '"' << c.code << '"';
    }
    // Seven cases with one call each, so a plugin kept between calls would give a smaller count.
    EXPECT_EQ(made, 7) << "one plugin per call";
}

TEST_F(PluginTest, FailingPluginAnswersTheFallbacks) {
    engine::LogCapture log;
    UseFake("hin", true);
    EXPECT_EQ(ZorvikToolsPlugin::GetExtendedSystemLanguage(), L::Unknown);
    EXPECT_FALSE(ZorvikToolsPlugin::IsHmsAvailable());
    ZorvikToolsPlugin::Vibrate(20);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Vibrate: no vibrator"));
    // Here the factory itself throws, before there is any plugin, so making the plugin has to be
    // guarded as well as calling it.
    ZorvikToolsPlugin::SetPluginFactory(
        []() -> std::unique_ptr<DevicePlugin> { throw std::runtime_error("no activity"); });
    EXPECT_EQ(ZorvikToolsPlugin::GetExtendedSystemLanguage(), L::Unknown);
    EXPECT_FALSE(ZorvikToolsPlugin::IsCurrentlyLandscape());
}

TEST_F(PluginTest, DesktopReadsTheLocalesLanguage) {
    struct Case {
        const char* locale;
        const char* code;
        ZorvikLanguage language;
    };
    // The part before the underscore, dash or dot decides, in either case and with two or three
    // letters: "hr_HR.UTF-8", "HR" and "hrv_HR" all give "hrv". Swedish and Spanish have a code
    // but still map to Unknown, while "C", an empty locale and the unknown "xx" have no code at
    // all.
    for (Case c : {Case{"hi_IN.UTF-8", "hin", L::Hindi}, Case{"hr_HR.UTF-8", "hrv", L::Croatian},
                   Case{"HR", "hrv", L::Croatian}, Case{"hrv_HR", "hrv", L::Croatian},
                   Case{"sv_SE.UTF-8", "swe", L::Unknown}, Case{"es-ES", "spa", L::Unknown}, Case{"C", "", L::Unknown},
                   Case{"C.UTF-8", "", L::Unknown}, Case{"", "", L::Unknown}, Case{"xx_YY", "", L::Unknown}}) {
        world.GetHost().SetSystemLocale(c.locale);
        // Made directly to see the raw code; the static call below makes its own plugin and maps
        // that code to a language.
        DevicePlugin plugin(world.GetHost());
        EXPECT_EQ(plugin.GetDeviceLanguage(), c.code) << '"' << c.locale << '"';
        EXPECT_EQ(ZorvikToolsPlugin::GetExtendedSystemLanguage(), c.language) << '"' << c.locale << '"';
    }
}

TEST_F(PluginTest, DesktopOrientationFollowsTheWindowsShape) {
    struct Case {
        int width;
        int height;
        bool portrait;
        bool landscape;
    };
    // A square window is neither portrait nor landscape, so one answer cannot be had by negating
    // the other.
    for (Case c : {Case{1280, 720, false, true}, Case{720, 1280, true, false}, Case{800, 800, false, false}}) {
        world.GetHost().SetResolution(c.width, c.height, false);
        EXPECT_EQ(ZorvikToolsPlugin::IsCurrentlyPortrait(), c.portrait) << c.width << " x " << c.height;
        EXPECT_EQ(ZorvikToolsPlugin::IsCurrentlyLandscape(), c.landscape) << c.width << " x " << c.height;
    }
}

TEST_F(PluginTest, DesktopHasNoMobileServicesAndCannotVibrate) {
    engine::LogCapture log;
    EXPECT_FALSE(ZorvikToolsPlugin::IsHmsAvailable());
    EXPECT_FALSE(ZorvikToolsPlugin::DisableDeathOnFileUriExposure());
    EXPECT_FALSE(ZorvikToolsPlugin::IsAutoRotateEnabledInDevice());
    ZorvikToolsPlugin::Vibrate(250);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Info, "Vibrate: 250 ms asked for; a desktop cannot vibrate"));
    // The three queries above must not log under this name; the single line comes from the one
    // Vibrate call.
    EXPECT_EQ(log.Count("Vibrate"), 1);
}

TEST_F(PluginTest, ClipboardGetsTheText) {
    // The line ending and the letters outside ASCII must arrive unchanged.
    ZorvikToolsPlugin::CopyToClipboard("line 1\r\nline 2 ¿ñ?");
    EXPECT_EQ(world.GetHost().ClipboardText(), "line 1\r\nline 2 ¿ñ?");
}

TEST(PluginWithoutWorld, FallsBackButTheClipboardThrows) {
    EXPECT_EQ(ZorvikToolsPlugin::GetExtendedSystemLanguage(), L::Unknown);
    EXPECT_FALSE(ZorvikToolsPlugin::IsCurrentlyPortrait());
    // The queries have a neutral answer to fall back on, but a copy that did not happen has none,
    // so the caller must be ready for the exception.
    EXPECT_THROW(ZorvikToolsPlugin::CopyToClipboard("x"), std::runtime_error);
}

}  // namespace
