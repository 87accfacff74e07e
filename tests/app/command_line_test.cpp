// Flag parsing: the good forms, and a message naming the flag and the value
// for every bad one.
#include <cctype>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Passes argument lists to ParseCommandLine and compares the ParseResult that comes back. A good
// line leaves error empty and its values in options; a bad one puts a single message in error, and
// unknownOption separates a flag that does not exist from a flag with a bad value. Flags that may
// be left out without a default are optionals, and flags that may be repeated collect into vectors
// in the order given. Messages are compared as text, so a change of wording in the parser has to
// be made here as well.
TEST(CommandLineTest, ReadsEveryFlagInBothForms) {
    ParseResult r = ParseCommandLine({"--headless", "--frames", "120", "--frame-time=0.05", "--data-dir", "/tmp/d",
                                      "--assets=/tmp/a", "--scene", "About", "--pref", "a/b=x=y", "--pref-int", "c=-7",
                                      "--system-language", "Spanish", "--prefs"});
    // Asserted, not just expected: when the line is refused the test stops at the message instead
    // of listing wrong options after it.
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.05);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetDir, "/tmp/a");
    EXPECT_EQ(o.scene, "About");
    // The size is asserted before the element is read, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(o.textPrefs.size(), 1u);
    EXPECT_EQ(o.textPrefs[0], (std::pair<std::string, std::string>{"a/b", "x=y"}));  // first '=' splits
    ASSERT_EQ(o.intPrefs.size(), 1u);
    // A leading minus is part of the number here, whereas --frames refuses "-1".
    EXPECT_EQ(o.intPrefs[0].second, -7);
    EXPECT_EQ(o.systemLanguage, engine::SystemLanguage::Spanish);
    EXPECT_TRUE(o.printPrefs);
}

// Without --frames the optional is unset, which differs from 0: "0 or more" makes 0 a valid count.
// The frame time has a real default of a sixtieth of a second.
TEST(CommandLineTest, DefaultsWithoutFlags) {
    ParseResult r = ParseCommandLine({});
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_DOUBLE_EQ(r.options.frameTime, 1.0 / 60);
}

struct BadLine {
    std::vector<std::string> args;
    // The full text of the message, compared exactly. Options of a refused line are not looked at.
    std::string error;
};

class BadCommandLineTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLineTest, SaysWhatIsWrong) { EXPECT_EQ(ParseCommandLine(GetParam().args).error, GetParam().error); }

// Rows that share a flag each break a different rule. "escape@3," has an empty piece after its
// last comma, which is reported as "". "99999999999999999999" is made of digits alone, so it is
// refused for its size and not its form. "0,0" and "1,1,1" fail because an equal time is not a
// later one, and "1@5:1,2;5:3,4" fails likewise on frame 5 after frame 5. The last row is refused
// for combining two flags, each of which is well formed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    testing::Values(
        BadLine{{"--fullscreen"}, "unknown option \"--fullscreen\""},
        BadLine{{"headless"}, "unknown option \"headless\""},
        BadLine{{"--frames"}, "--frames needs a number of frames"},
        BadLine{{"--frames", "-1"}, "--frames: \"-1\" is not a number of frames (0 or more)"},
        BadLine{{"--frames=12x"}, "--frames: \"12x\" is not a number of frames (0 or more)"},
        BadLine{{"--frame-time", "0"}, "--frame-time: \"0\" is not a frame length in seconds (more than 0, at most 1)"},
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
        BadLine{{"--audio-trace=1"}, "--audio-trace takes no value"},
        BadLine{{"--touch", "1:10,20"},
                "--touch: \"1:10,20\" is not ID@F:X,Y[;F:X,Y...] with a finger id of 0 or more"},
        BadLine{{"--touch", "1@5:10"},
                "--touch: \"1@5:10\" has a point \"5:10\" that is not F:X,Y (a frame of 0 or more, then pixels)"},
        BadLine{{"--touch", "1@5:1,2;5:3,4"},
                "--touch: \"1@5:1,2;5:3,4\" has its frames out of order: each point's frame must come after the one "
                "before"},
        BadLine{{"--touch", "1@5:1,2", "--touch", "1@9:1,2"}, "--touch: finger 1 is given twice"},
        BadLine{{"--version=1"}, "--version takes no value"},
        BadLine{{"--taps", "1e308"},
                "--taps: \"1e308\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "3600.5"},
                "--taps: \"3600.5\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{
            {"--taps", "99999999999999999999"},
            "--taps: \"99999999999999999999\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "0,0"},
                "--taps: \"0\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "1,1,1"},
                "--taps: \"1\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", " 1"},
                "--taps: \" 1\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "1,+2"},
                "--taps: \"+2\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "-0"},
                "--taps: \"-0\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "0x10"},
                "--taps: \"0x10\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "inf"},
                "--taps: \"inf\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", "1."},
                "--taps: \"1.\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--taps", ".5"},
                "--taps: \".5\" is not a time in seconds (0 to 3600, each later than the one before)"},
        BadLine{{"--frame-time", " 0.5"},
                "--frame-time: \" 0.5\" is not a frame length in seconds (more than 0, at most 1)"},
        BadLine{{"--frame-time", "1e-2"},
                "--frame-time: \"1e-2\" is not a frame length in seconds (more than 0, at most 1)"},
        BadLine{{"--store-screenshots"}, "--store-screenshots needs a folder"},
        BadLine{{"--store-screenshots", "out", "--scene", "Level002"},
                "--store-screenshots runs the app by itself; besides --size it takes only --headless, --frame-time, "
                "--data-dir, --assets, --pref, --pref-int and --system-language"}));

TEST(CommandLineTest, TapsAreDecimalSecondsInStrictlyIncreasingOrder) {
    // Both ends of the range, 0 and 3600, are accepted. The fractions 0.25 and 1.5 are exact in
    // binary, so the vectors can be compared with plain equality.
    ParseResult r = ParseCommandLine({"--taps", "0,0.25,1.5,2,3600"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.taps, (std::vector<double>{0, 0.25, 1.5, 2, 3600}));
}

TEST(CommandLineTest, StoreScreenshotsKeepEverySizeInOrder) {
    // The flags mixed in with --size are ones that --store-screenshots allows beside it; --scene,
    // for one, would make the line an error.
    ParseResult r = ParseCommandLine(
        {"--store-screenshots=out", "--size", "1920x1080", "--headless", "--size=800x600", "--data-dir", "/tmp/d"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.storeScreenshots, "out");
    EXPECT_EQ(r.options.sizes, (std::vector<std::pair<int, int>>{{1920, 1080}, {800, 600}}));
    // A repeated --size adds to sizes but overwrites width, so 1920 is replaced by 800 while both
    // pairs stay in the list.
    EXPECT_EQ(r.options.width, 800) << "the last size is also the first screen's";
    // The list starts out empty: a default window size is not counted as a size that was asked
    // for.
    EXPECT_TRUE(ParseCommandLine({}).options.sizes.empty());
}

TEST(CommandLineTest, KeysAndClicksKeepTheirFramesAndTheIndexOfASharedPath) {
    ParseResult r = ParseCommandLine(
        {"--keys", "escape@30,enter@0", "--click", "Canvas/Play@5", "--click=A/Row[1]@12", "--audio-trace"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    // Keys stay in the order of the command line and are not sorted by frame: escape at frame 30
    // comes before enter at frame 0.
    ASSERT_EQ(o.keys.size(), 2u);
    EXPECT_EQ(o.keys[0].key, engine::Input::Key::Escape);
    EXPECT_EQ(o.keys[0].frame, 30);
    EXPECT_EQ(o.keys[1].key, engine::Input::Key::Enter);
    EXPECT_EQ(o.keys[1].frame, 0);
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].path, "Canvas/Play");
    // A path without brackets means index 0, the same as "[0]" would select. In "A/Row[1]@12" the
    // brackets are cut from the path, leaving "A/Row" with index 1 and frame 12.
    EXPECT_EQ(o.clicks[0].index, 0);
    EXPECT_EQ(o.clicks[0].frame, 5);
    EXPECT_EQ(o.clicks[1].path, "A/Row");
    EXPECT_EQ(o.clicks[1].index, 1);
    EXPECT_EQ(o.clicks[1].frame, 12);
    EXPECT_TRUE(o.audioTrace);
}

// Both options are optionals, so a run that gave neither can be told from one that asked for
// English, which is a value like the others.
TEST(CommandLineTest, TextAndLanguage) {
    ParseResult r = ParseCommandLine({"--text", "SettingsTitle", "--language=zhHant"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.textId, "SettingsTitle");
    EXPECT_EQ(r.options.language, ZorvikLanguage::TraditionalChinese);
    // Short codes that could be mistaken: "zh" alone is Simplified Chinese, while Traditional
    // needs "zhHant", and "uk" is Ukrainian.
    const std::pair<const char*, ZorvikLanguage> codes[] = {
        {"en", ZorvikLanguage::English},   {"es", ZorvikLanguage::Spanish},   {"zh", ZorvikLanguage::SimplifiedChinese},
        {"no", ZorvikLanguage::Norwegian}, {"uk", ZorvikLanguage::Ukrainian}, {"bn", ZorvikLanguage::Bengali}};
    for (const auto& [code, language] : codes)
        EXPECT_EQ(ParseCommandLine({"--language", code}).options.language, language) << code;
    EXPECT_FALSE(ParseCommandLine({}).options.textId);
    EXPECT_FALSE(ParseCommandLine({}).options.language);
}

// Matching is by the whole code and its letter case: "ES" and "eng" fail although "es" and "en"
// exist. "lv" has the form of a code but is not in the list, and an empty argument is quoted as
// "".
TEST(CommandLineTest, ALanguageCodeIsExactAndAnUnknownOneListsTheKnownOnes) {
    for (const char* bad : {"ES", "eng", "Spanish", "lv", ""}) {
        std::string error = ParseCommandLine({"--language", bad}).error;
        // rfind with position 0 finds the text only at the very start, so this is a "starts with"
        // test. The rest of the list is left open, and a language added at its end does not break
        // the test.
        EXPECT_EQ(
            error.rfind(
                "--language: \"" + std::string(bad) + "\" is not one of the language codes en, bn, bg, ca, zhHans", 0),
            0u)
            << error;
    }
    // A missing value gets its own message, without the list of codes. For --text an empty value
    // counts as missing as well, unlike the empty --language above.
    EXPECT_EQ(ParseCommandLine({"--language"}).error, "--language needs a language code");
    EXPECT_EQ(ParseCommandLine({"--text"}).error, "--text needs a text id");
    EXPECT_EQ(ParseCommandLine({"--text="}).error, "--text needs a text id");
}

// Names are matched with their capitals, so "spanish" is refused although "Spanish" is accepted,
// and "xx" shows that two letters alone do not make a known code.
TEST(CommandLineTest, AnUnknownLanguageListsTheKnownOnes) {
    for (const char* bad : {"spanish", "xx", "Klingon", ""}) {
        ParseResult parsed = ParseCommandLine({"--system-language", bad});
        EXPECT_EQ(
            parsed.error.rfind("--system-language: \"" + std::string(bad) + "\" is not one of Afrikaans, Arabic", 0),
            0u)
            << parsed.error;
        // Hindi is read as SystemLanguage::Unknown plus a locale in the cases below, so a list
        // built from the enum's names alone would leave it out.
        EXPECT_THAT(parsed.error, testing::HasSubstr("Hindi"));
        EXPECT_FALSE(parsed.unknownOption) << "a bad value is not an unknown option";
    }
    // The counterpart: a mistyped flag does set the mark.
    EXPECT_TRUE(ParseCommandLine({"--headles"}).unknownOption);
}

// A system language by its name, by a code or locale, or one the system list
// lacks, which the app then learns from the locale as it would from the device.
struct SystemLanguageCase {
    // Becomes the test's name too, after the clean-up at the end of the table, so each argument
    // has to differ from the others.
    const char* argument;
    engine::SystemLanguage language;
    std::optional<std::string> locale;  // nullopt: the environment's
};

class SystemLanguageArgumentTest : public testing::TestWithParam<SystemLanguageCase> {};

// One argument sets two options. The language alone cannot stand for Hindi or Croatian, which both
// give Unknown, so the locale has to carry the difference.
TEST_P(SystemLanguageArgumentTest, GivesTheLanguageAndTheLocale) {
    ParseResult parsed = ParseCommandLine({"--system-language", GetParam().argument});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.systemLanguage, GetParam().language);
    EXPECT_EQ(parsed.options.systemLocale, GetParam().locale);
}

using SL = engine::SystemLanguage;
// A name such as "Japanese" leaves the locale unset, while "ja" gives the same language and is
// kept as the locale. A locale is stored just as typed: "zh_TW" keeps its underscore and
// "hr_HR.UTF-8" its encoding. "Hindi" is the exception among the names: with no language value to
// give, it sets the locale "hi".
INSTANTIATE_TEST_SUITE_P(Forms, SystemLanguageArgumentTest,
                         testing::Values(SystemLanguageCase{"Japanese", SL::Japanese, std::nullopt},
                                         SystemLanguageCase{"ja", SL::Japanese, "ja"},
                                         SystemLanguageCase{"pt-BR", SL::Portuguese, "pt-BR"},
                                         SystemLanguageCase{"zh_TW", SL::ChineseTraditional, "zh_TW"},
                                         SystemLanguageCase{"Hindi", SL::Unknown, "hi"},
                                         SystemLanguageCase{"hi", SL::Unknown, "hi"},
                                         SystemLanguageCase{"hr_HR.UTF-8", SL::Unknown, "hr_HR.UTF-8"}),
                         [](const testing::TestParamInfo<SystemLanguageCase>& paramInfo) {
                             std::string name = paramInfo.param.argument;
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, so "hr_HR.UTF-8" becomes "hr_HR_UTF_8". The cast is needed
                             // because isalnum is undefined for a negative char.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(CommandLineTest, TheSoundGalleryFlagsAndHeldClicks) {
    // In "--add-sound=Horn=h.ogg" the first '=' ends the flag and the next one ends the sound's
    // name. In "Bell=/tmp/a=b.wav" the later '=' belongs to the path.
    ParseResult r = ParseCommandLine({"--external-gallery", "--add-sound", "Bell=/tmp/a=b.wav",
                                      "--add-sound=Horn=h.ogg", "--click", "A/Hold[2]@5+45"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.externalGallery);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(r.options.addSounds, (std::vector<Pair>{{"Bell", "/tmp/a=b.wav"}, {"Horn", "h.ogg"}}));
    ASSERT_EQ(r.options.clicks.size(), 1u);
    EXPECT_EQ(r.options.clicks[0].path, "A/Hold");
    EXPECT_EQ(r.options.clicks[0].index, 2);
    EXPECT_EQ(r.options.clicks[0].frame, 5);
    // "A/Hold[2]@5+45" reads as path, index 2, frame 5 and a hold of 45 frames.
    EXPECT_EQ(r.options.clicks[0].holdFrames, 45);
    // Without a '+' the hold is 0. Writing "+0" is refused further down, so a plain click has a
    // single spelling.
    EXPECT_EQ(ParseCommandLine({"--click", "A/Play@5"}).options.clicks[0].holdFrames, 0);

    // In turn: no value at all, no '=' after the name, an empty name, and an empty path.
    for (const char* bad : {"--add-sound", "--add-sound=Bell", "--add-sound==a.wav", "--add-sound=Bell="}) {
        const std::string error = ParseCommandLine({bad}).error;
        // Just the start is compared, since these faults need not share one message; the flag's
        // name has to lead in all of them.
        EXPECT_EQ(error.rfind("--add-sound", 0), 0u) << bad << ": " << error;
    }
    EXPECT_EQ(ParseCommandLine({"--external-gallery=no"}).error, "--external-gallery takes no value");
    EXPECT_EQ(ParseCommandLine({"--click", "A@5+0"}).error,
              "--click: \"A@5+0\" holds for a number of frames of 1 or more after the +");
    EXPECT_EQ(ParseCommandLine({"--click", "A@5+x"}).error,
              "--click: \"A@5+x\" holds for a number of frames of 1 or more after the +");
}

}  // namespace
