// Flag parsing: the good forms, and a message naming the flag and the value
// for every bad one.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

TEST(CommandLineTest, ReadsEveryFlagInBothForms) {
    ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--frame-time=0.05", "--data-dir", "/tmp/d",
                                      "--assets=/tmp/a", "--scene", "About", "--pref", "a/b=x=y", "--pref-int",
                                      "c=-7", "--system-language", "Spanish", "--prefs"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.05);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetDir, "/tmp/a");
    EXPECT_EQ(o.scene, "About");
    ASSERT_EQ(o.textPrefs.size(), 1u);
    EXPECT_EQ(o.textPrefs[0], (std::pair<std::string, std::string>{"a/b", "x=y"}));  // first '=' splits
    ASSERT_EQ(o.intPrefs.size(), 1u);
    EXPECT_EQ(o.intPrefs[0].second, -7);
    EXPECT_EQ(o.systemLanguage, engine::SystemLanguage::Spanish);
    EXPECT_TRUE(o.printPrefs);
}

TEST(CommandLineTest, DefaultsWithoutFlags) {
    ParseResult r = ParseCommandLine({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_DOUBLE_EQ(r.options.frameTime, 1.0 / 60);
}

struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

class BadCommandLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, SaysWhatIsWrong) {
    EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    testing::Values(BadLine{{"--fullscreen"}, "unknown option \"--fullscreen\""},
                    BadLine{{"headless"}, "unknown option \"headless\""},
                    BadLine{{"--frames"}, "--frames needs a number of frames"},
                    BadLine{{"--frames", "-1"}, "--frames: \"-1\" is not a number of frames (0 or more)"},
                    BadLine{{"--frames=12x"}, "--frames: \"12x\" is not a number of frames (0 or more)"},
                    BadLine{{"--frame-time", "0"},
                            "--frame-time: \"0\" is not a frame length in seconds (more than 0, at most 1)"},
                    BadLine{{"--frame-time", "nan"},
                            "--frame-time: \"nan\" is not a frame length in seconds (more than 0, at most 1)"},
                    BadLine{{"--data-dir="}, "--data-dir needs a value"},
                    BadLine{{"--pref", "novalue"}, "--pref: \"novalue\" is not KEY=VALUE"},
                    BadLine{{"--pref", "=x"}, "--pref: \"=x\" is not KEY=VALUE"},
                    BadLine{{"--pref-int", "k=99999999999"},
                            "--pref-int: \"k=99999999999\": \"99999999999\" is not a 32-bit whole number"},
                    BadLine{{"--headless=yes"}, "--headless takes no value"},
                    BadLine{{"--keys", "escape@3,back@4"},
                            "--keys: \"back\" is not one of escape, enter, space, backspace, tab, left, right, up, down"},
                    BadLine{{"--keys=escape@"}, "--keys: \"escape@\" is not KEY@FRAME with a frame of 0 or more"},
                    BadLine{{"--keys", "escape@3,"}, "--keys: \"\" is not KEY@FRAME with a frame of 0 or more"},
                    BadLine{{"--click", "Canvas/Play"},
                            "--click: \"Canvas/Play\" is not PATH@FRAME or PATH[N]@FRAME with a frame of 0 or more"},
                    BadLine{{"--click", "@5"}, "--click: \"@5\" is not PATH@FRAME or PATH[N]@FRAME with a frame of 0 or more"},
                    BadLine{{"--click", "A[-1]@5"},
                            "--click: \"A[-1]@5\" is not PATH@FRAME or PATH[N]@FRAME with a frame of 0 or more"},
                    BadLine{{"--audio-trace=1"}, "--audio-trace takes no value"}));

TEST(CommandLineTest, KeysAndClicksKeepTheirFramesAndTheIndexOfASharedPath) {
    ParseResult r = ParseCommandLine({"--keys", "escape@30,enter@0", "--click", "Canvas/Play@5", "--click=A/Row[1]@12",
                                      "--audio-trace"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    ASSERT_EQ(o.keys.size(), 2u);
    EXPECT_EQ(o.keys[0].key, engine::Input::Key::Escape);
    EXPECT_EQ(o.keys[0].frame, 30);
    EXPECT_EQ(o.keys[1].key, engine::Input::Key::Enter);
    EXPECT_EQ(o.keys[1].frame, 0);
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].path, "Canvas/Play");
    EXPECT_EQ(o.clicks[0].index, 0);
    EXPECT_EQ(o.clicks[0].frame, 5);
    EXPECT_EQ(o.clicks[1].path, "A/Row");
    EXPECT_EQ(o.clicks[1].index, 1);
    EXPECT_EQ(o.clicks[1].frame, 12);
    EXPECT_TRUE(o.audioTrace);
}

TEST(CommandLineTest, TextAndLanguage) {
    ParseResult r = ParseCommandLine({"--text", "SettingsTitle", "--language=zhHant"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.textId, "SettingsTitle");
    EXPECT_EQ(r.options.language, ZorvikLanguage::TraditionalChinese);
    const std::pair<const char*, ZorvikLanguage> codes[] = {
        {"en", ZorvikLanguage::English}, {"es", ZorvikLanguage::Spanish}, {"zh", ZorvikLanguage::SimplifiedChinese},
        {"no", ZorvikLanguage::Norwegian}, {"uk", ZorvikLanguage::Ukrainian}, {"bn", ZorvikLanguage::Bengali}};
    for (const auto& [code, language] : codes) EXPECT_EQ(ParseCommandLine({"--language", code}).options.language, language) << code;
    EXPECT_FALSE(ParseCommandLine({}).options.textId);
    EXPECT_FALSE(ParseCommandLine({}).options.language);
}

TEST(CommandLineTest, ALanguageCodeIsExactAndAnUnknownOneListsTheKnownOnes) {
    for (const char* bad : {"ES", "eng", "Spanish", "lv", ""}) {
        std::string error = ParseCommandLine({"--language", bad}).error;
        EXPECT_EQ(error.rfind("--language: \"" + std::string(bad) + "\" is not one of the language codes en, bn, bg, ca, zhHans", 0), 0u)
            << error;
    }
    EXPECT_EQ(ParseCommandLine({"--language"}).error, "--language needs a language code");
    EXPECT_EQ(ParseCommandLine({"--text"}).error, "--text needs a text id");
    EXPECT_EQ(ParseCommandLine({"--text="}).error, "--text needs a text id");
}

TEST(CommandLineTest, AnUnknownLanguageListsTheKnownOnes) {
    std::string error = ParseCommandLine({"--system-language", "spanish"}).error;
    EXPECT_EQ(error.rfind("--system-language: \"spanish\" is not one of Afrikaans, Arabic", 0), 0u) << error;
}

}  // namespace
