// The web addresses the application object builds from the build's settings
// and the app's own parts.
#include <gtest/gtest.h>

#include "shell_test_support.h"

namespace {

TEST(ZorvikAppLinks, StorePageAndPrivacyPolicy) {
    ShellWorld shell;
    shell.Load("Start", {{"objects", {AppObject()}}});
    RecordingApp& app = *RecordingApp::Instance();
    EXPECT_EQ(app.GetAppShareLink(), "https://play.google.com/store/apps/details?id=com.example.shell");
    EXPECT_EQ(app.GetAppRateLink(), app.GetAppShareLink());
    EXPECT_EQ(app.GetPrivacyPolicyUrl(), "https://publisher.invalid/app/shell#privacy");
}

}  // namespace
