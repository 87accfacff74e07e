// Log lines: one line per message whatever it quotes, time stamps in the file,
// and a file that stays within its size by keeping one older file.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::PrintableText;

// Writes through the static Log into files in a temporary folder, closes the log and reads the
// files back line by line. PrintableText is tested alone first, then through Log, where the file
// and a LogCapture must show the same escaped message. The last two tests give OpenFile a small
// limit to force rotation, once while writing and once at opening.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct PrintableCase {
    const char* name;
    // A std::string rather than a C string, so the Nul case can carry a zero byte by giving its
    // length of 3.
    std::string raw;
    std::string shown;
};

class PrintableTextTest : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, EscapesWhatWouldBreakALine) { EXPECT_EQ(PrintableText(GetParam().raw), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableTextTest,
    testing::Values(PrintableCase{"Plain", "scenes/Start.json: /objects/0", "scenes/Start.json: /objects/0"},
                    PrintableCase{"Newline", "key\nerror: forged", "key\\nerror: forged"},
                    PrintableCase{"ReturnAndTab", "a\rb\tc", "a\\rb\\tc"},
                    PrintableCase{"Nul", std::string("a\0b", 3), "a\\x00b"},
                    PrintableCase{"Escape", "\x1b[2J", "\\x1b[2J"}, PrintableCase{"Delete", "a\x7f", "a\\x7f"},
                    PrintableCase{"Utf8Kept", "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x9a\xa2",
                                  "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x9a\xa2"},
                    PrintableCase{"LoneContinuation", "a\x80z", "a\\x80z"},
                    PrintableCase{"Truncated", "a\xe6\x97", "a\\xe6\\x97"},
                    PrintableCase{"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
                    PrintableCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                    PrintableCase{"BeyondUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                    PrintableCase{"C1Control", "a\xc2\x85z", "a\\u0085z"},
                    PrintableCase{"LineSeparator", "a\xe2\x80\xa8z", "a\\u2028z"}),
    [](const testing::TestParamInfo<PrintableCase>& paramInfo) { return paramInfo.param.name; });

TEST(LogTest, AMessageWithANewlineStaysOneLineInTheFileAndTheCapture) {
    TempDir dir;
    std::string path = dir.Path() + "/corsavo.log";
    LogCapture capture;
    Log::OpenFile(path);
    Log::Error("cannot save \"a\nerror: forged\"");
    // Closed before reading back, so the lines are in the file and the next test does not start
    // with this one open.
    Log::CloseFile();
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot save \"a\\nerror: forged\""), std::string::npos) << lines[0];
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "cannot save \"a\\nerror: forged\"");
}

TEST(LogTest, FileLinesStartWithAUtcTimeStamp) {
    TempDir dir;
    std::string path = dir.Path() + "/corsavo.log";
    LogCapture capture;
    Log::OpenFile(path);
    Log::Info("first frame presented");
    Log::Warning("a warning");
    Log::CloseFile();
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    // regex_match must cover the whole line, so nothing can stand before the stamp.
    std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (info|warning|error): .*)");
    EXPECT_TRUE(std::regex_match(lines[0], stamped)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], stamped)) << lines[1];
    EXPECT_NE(lines[1].find(" warning: a warning"), std::string::npos);
}

TEST(LogTest, AFullFileIsKeptOnceAndAFreshOneGoesOn) {
    TempDir dir;
    std::string path = dir.Path() + "/corsavo.log";
    LogCapture capture;
    constexpr long LIMIT = 4096;
    Log::OpenFile(path, LIMIT);
    // Each message has at least 46 characters, so 1000 of them exceed 46000 bytes, over eleven
    // times the limit. The file therefore rotates many times, which gives the check for ".2" its
    // meaning.
    for (int i = 0; i < 1000; ++i) Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    Log::CloseFile();
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::exists(path + ".1"));
    EXPECT_FALSE(fs::exists(path + ".2"));
    EXPECT_LT(fs::file_size(path), static_cast<uintmax_t>(LIMIT));
    // The older file may run over by the line that filled it: at most 48 characters of message
    // plus stamp, level and newline, about 80 bytes, well within the 200 allowed.
    EXPECT_LE(fs::file_size(path + ".1"), static_cast<uintmax_t>(LIMIT + 200));
    // Nothing lost between the two files: the last line written is the current file's last.
    auto current = Lines(path);
    auto older = Lines(path + ".1");
    ASSERT_FALSE(older.empty());
    // The current file is empty if the last line was the one that caused a rotation; that line is
    // then the last of the older file.
    std::string last = current.empty() ? older.back() : current.back();
    EXPECT_NE(last.find("line 999."), std::string::npos) << last;
}

TEST(LogTest, AnOversizedFileFromAnEarlierRunIsRotatedAtOpen) {
    TempDir dir;
    std::string path = dir.Write("corsavo.log", std::string(5000, 'x') + "\n");
    LogCapture capture;
    Log::OpenFile(path, 4096);
    Log::Info("new run");
    Log::CloseFile();
    // 5000 characters and a newline: the earlier file is moved whole, not cut to the limit.
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), 5001u);
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("new run"), std::string::npos);
}

}  // namespace
