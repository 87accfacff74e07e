// The application object's in-memory debug log: its creation line and how the
// lines are joined when copied.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "shell_test_support.h"

namespace {

struct LogCase {
    const char* name;
    std::vector<std::string> lines;
    std::string contents;
    friend void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }
};

class ZorvikAppLogContents : public testing::TestWithParam<LogCase> {};

TEST_P(ZorvikAppLogContents, JoinsLinesWithCarriageReturnLineFeed) {
    ShellWorld shell;
    // An inactive object: the app is never created, so its log holds only what the test adds.
    engine::SceneObject& object = shell.world.CreateObject("App");
    object.SetActive(false);
    auto& app = object.AddComponent<RecordingApp>();
    for (const std::string& line : GetParam().lines) app.AddLineToLog(line);
    EXPECT_EQ(app.GetLogContents(), GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZorvikAppLogContents,
                         testing::Values(LogCase{"NoLines", {}, ""}, LogCase{"OneLine", {"one"}, "one"},
                                         LogCase{"ThreeLines", {"one", "two", "three"}, "one\r\ntwo\r\nthree"},
                                         LogCase{"EmptyLinesKept", {"", "x", ""}, "\r\nx\r\n"}),
                         [](const testing::TestParamInfo<LogCase>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

TEST(ZorvikAppLog, CreationLeavesOnlyTheEntryLine) {
    ShellWorld shell;
    shell.Load("Start", {{"objects", {AppObject()}}});
    RecordingApp* app = RecordingApp::Instance();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetLogContents(), "RecordingApp [OnCreate] Enters");
    shell.Frames(3);
    EXPECT_EQ(app->DebugLogLines().size(), 1u) << "only AddLineToLog adds lines";
}

}  // namespace
