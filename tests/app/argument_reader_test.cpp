// The command-line walker that the game and the level tools share: both value
// forms, the first fault winning, and the two ways an error is printed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/argument_reader.h"

namespace {

// Feeds fixed argument lists to ArgumentReader and checks what it hands back. Next() steps to an
// argument and has to come before Flag(), Value(), Number() or NoValue(), which act on the current
// one; a value call may also consume the argument after it. A failing call leaves its message in
// the reader, so a caller's loop needs no checks of its own: Next() then returns false, and
// Error() and UnknownOption() tell why. The remaining tests cover the printed report with its
// return value of 2, and ParseDecimal.
TEST(ArgumentReaderTest, ReadsValuesInBothFormsAndPlainArguments) {
    ArgumentReader args(
        {"--out", "a=b.json", "--jobs=3", "Level004", "--assets=", "--replay", "Level001", "1,2", "--verbose"});
    std::string out, level, assets, replay, taps;
    int jobs = 0;
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.Flag(), "--out");
    EXPECT_TRUE(args.Value(out));
    EXPECT_EQ(out, "a=b.json") << "a value given as the next argument is not split at '='";
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.Flag(), "--jobs");
    // Flag() is the part before '=', Argument() the whole text as given.
    EXPECT_EQ(args.Argument(), "--jobs=3");
    EXPECT_TRUE(args.Number(jobs, 1, 10));
    EXPECT_EQ(jobs, 3);
    ASSERT_TRUE(args.Next());
    EXPECT_FALSE(args.IsFlag());
    // For a plain argument Flag() returns the full text, so a caller can compare options and plain
    // arguments through the same string.
    EXPECT_EQ(args.Flag(), "Level004");
    ASSERT_TRUE(args.Next());
    // If an empty value counted as missing, the reader would take "--replay" as the value and the
    // next steps would be off by one.
    EXPECT_TRUE(args.Value(assets)) << "an empty value after '=' is a value";
    EXPECT_EQ(assets, "");
    ASSERT_TRUE(args.Next());
    EXPECT_TRUE(args.Value(replay));
    // ExtraValue() takes a second value for the same option, so it has to follow Value():
    // "Level001" is consumed first, then "1,2".
    EXPECT_TRUE(args.ExtraValue(taps));
    EXPECT_EQ(replay + " " + taps, "Level001 1,2");
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.Flag(), "--verbose");
    EXPECT_TRUE(args.NoValue());
    EXPECT_FALSE(args.Next());
    // Next() returns false both at the end of the list and after a fault; Failed() tells the two
    // apart.
    EXPECT_FALSE(args.Failed());
}

// The false result of ExtraValue() means "none given" and is not a fault. The argument it looked
// at stays unread, so the following Next() still arrives at "--verbose".
TEST(ArgumentReaderTest, AnExtraValueIsNeverAFlag) {
    ArgumentReader args({"--replay", "Level001", "--verbose"});
    std::string level, extra;
    ASSERT_TRUE(args.Next());
    ASSERT_TRUE(args.Value(level));
    EXPECT_FALSE(args.ExtraValue(extra));
    ASSERT_TRUE(args.Next());
    EXPECT_EQ(args.Flag(), "--verbose");
}

// Each line is read up to its first fault, with that fault's message.
struct BadArguments {
    std::vector<std::string> args;
    std::string error;
    // True for an argument that no option matched. A known option with a bad or missing value
    // leaves it false.
    bool unknown;
};

class ArgumentReaderErrorTest : public testing::TestWithParam<BadArguments> {};

TEST_P(ArgumentReaderErrorTest, StopsAtTheFirstFault) {
    ArgumentReader args(GetParam().args);
    std::string text;
    int count = 0;
    // The results of the calls in the loop are ignored on purpose: once one has failed, the next
    // Next() returns false and ends the loop.
    while (args.Next()) {
        const std::string& flag = args.Flag();
        // Help is asked for before the other options, and a value attached to it is a fault:
        // "--help=me" ends with "--help takes no value" although no branch below mentions it.
        if (args.IsHelp()) continue;
        // The optional text completes the message "--out needs a file"; without one it reads
        // "needs a value".
        if (flag == "--out") args.Value(text, "a file");
        else if (flag == "--dir") args.NonEmptyValue(text);
        else if (flag == "--jobs") args.Number(count, 1, 10000, "a value", "a count from 1 to 10000");
        else if (flag == "--width") args.Number(count, 200, 8000);
        else if (flag == "--verbose") args.NoValue();
        else args.FailUnknown();
    }
    EXPECT_EQ(args.Error(), GetParam().error);
    EXPECT_EQ(args.UnknownOption(), GetParam().unknown);
    EXPECT_FALSE(args.Next()) << "a reader with an error reads no further";
}

// The values around --jobs test the edges of its range: 0 and 10001 lie one step outside 1 to
// 10000. " 4" and "4x" show that the whole text must be a number, and 99999999999, too large for a
// 32-bit int, gets the same message instead of wrapping. In the two lists with two faults the
// earlier one is reported. An unknown option is quoted whole, with its "=1".
INSTANTIATE_TEST_SUITE_P(
    Cases, ArgumentReaderErrorTest,
    testing::Values(
        BadArguments{{"--out"}, "--out needs a file", false}, BadArguments{{"--dir="}, "--dir needs a value", false},
        BadArguments{{"--dir", ""}, "--dir needs a value", false},
        BadArguments{{"--jobs", "0"}, "--jobs: \"0\" is not a count from 1 to 10000", false},
        BadArguments{{"--jobs", "10001"}, "--jobs: \"10001\" is not a count from 1 to 10000", false},
        BadArguments{{"--jobs", " 4"}, "--jobs: \" 4\" is not a count from 1 to 10000", false},
        BadArguments{{"--jobs=4x"}, "--jobs: \"4x\" is not a count from 1 to 10000", false},
        BadArguments{{"--jobs", "99999999999"}, "--jobs: \"99999999999\" is not a count from 1 to 10000", false},
        BadArguments{{"--width", "50"}, "--width: \"50\" is not a number from 200 to 8000", false},
        BadArguments{{"--verbose=yes"}, "--verbose takes no value", false},
        BadArguments{{"--help=me"}, "--help takes no value", false},
        BadArguments{{"--jobs", "0", "--frobnicate"}, "--jobs: \"0\" is not a count from 1 to 10000", false},
        BadArguments{{"--frobnicate=1", "--jobs", "0"}, "unknown option \"--frobnicate=1\"", true},
        BadArguments{{"Level1"}, "unknown option \"Level1\"", true}));

TEST(ArgumentReaderTest, ABadValueIsOneLineAndAnUnknownOptionShowsTheUsage) {
    testing::internal::CaptureStderr();
    // The third argument says whether the option was unknown. With false the usage text is left
    // out and the line points to --help.
    EXPECT_EQ(ArgumentReader::ReportError("tool", "--jobs: \"0\" is not a count", false, "usage: tool\n"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: --jobs: \"0\" is not a count (see --help)\n");

    // GoogleTest allows one stderr capture at a time, so the first has to be collected before this
    // one starts.
    testing::internal::CaptureStderr();
    ArgumentReader args({"--frobnicate"});
    while (args.Next()) args.FailUnknown();
    EXPECT_EQ(args.Report("tool", "usage: tool [--jobs N]\n"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tool: unknown option \"--frobnicate\"\n\nusage: tool [--jobs N]\n");
}

// Stricter than strtod, which would take leading spaces, signs, exponents, hexadecimal, "inf" and
// "nan". A point needs a digit on both sides, so ".5" and "1." are refused too.
TEST(ArgumentReaderTest, DecimalsAreDigitsWithAnOptionalPoint) {
    double value = 0;
    EXPECT_TRUE(ParseDecimal("0.25", value));
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_TRUE(ParseDecimal("12", value));
    EXPECT_DOUBLE_EQ(value, 12);
    for (const char* bad : {"", ".5", "1.", "-1", "+1", "1e3", " 1", "0x10", "inf", "nan", "1.2.3"}) {
        EXPECT_FALSE(ParseDecimal(bad, value)) << bad;
    }
}

}  // namespace
