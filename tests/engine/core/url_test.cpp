// Which addresses reach the system's opener, and how parts and file paths are
// escaped so that an address cannot be bent by what it carries.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/url.h"

namespace {

// Tests the check that decides which URLs may be opened, the escaping of URL parts and file paths,
// and the Host calls built on them. IsOpenableUrl answers yes or no and fills in a reason; OpenUrl
// logs that reason when it refuses and otherwise adds the address to OpenedUrls, where the tests
// read it. File paths take a separate route: OpenFile records the address in the form FileUrl
// gives it.
struct UrlCase {
    const char* url;
    bool openable;
};

TEST(OpenableUrl, OnlyWebAndMailAddresses) {
    const UrlCase cases[] = {
        {"https://example.com/store?id=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:someone@example.com?subject=Hi", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"intent://x", false},
        {"example.com", false},
        {"", false},
        {":nothing", false},
        {"-x:y", false},
        {"/usr/bin/xterm", false},
        {"httpsx://a", false},
        {"http", false},
        {"http:", false},
        {"https://", false},
        {"http:example.com", false},
        {"http:///path", false},
        {"mailto:", false},
        {"mailto:?subject=x", false},
        {"https://example.com/a b", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\nx", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/caf\xc3\xa9", true},
    };
    for (const UrlCase& c : cases) {
        std::string reason;
        EXPECT_EQ(engine::IsOpenableUrl(c.url, reason), c.openable) << '"' << c.url << "\": " << reason;
        // The reason is filled in exactly when the address is refused; a caller may rely on it
        // being empty after a yes.
        EXPECT_EQ(reason.empty(), c.openable) << c.url;
    }
}

TEST(OpenableUrl, ANulInsideIsRefusedAndTheLogLineShowsItEscaped) {
    std::string url("https://example.com/\0.evil", 25);
    std::string reason;
    EXPECT_FALSE(engine::IsOpenableUrl(url, reason));
    EXPECT_EQ(reason, "it holds a control character");
    engine::LogCapture log;
    engine::Host platform;
    // The line break must reach the log as a backslash and an "n", so that text carried in an
    // address can't pass for a log line of its own.
    EXPECT_FALSE(platform.OpenUrl("https://example.com/\nwarning: forged"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "open URL refused: \"https://example.com/\\nwarning: forged\": it holds a control character");
    EXPECT_TRUE(platform.OpenedUrls().empty());
}

TEST(OpenableUrl, PlatformRefusesOthersWithALogLineAndHandsOverTheRest) {
    engine::LogCapture log;
    engine::Host platform;
    EXPECT_FALSE(platform.OpenUrl("file:///home/player/.ssh/id_rsa"));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Warning,
                             "open URL refused: \"file:///home/player/.ssh/id_rsa\": the scheme \"file\" is not one "
                             "of http, https and mailto"));
    EXPECT_TRUE(platform.OpenUrl("https://example.com"));
    ASSERT_EQ(platform.OpenedUrls().size(), 1u);
    EXPECT_EQ(platform.OpenedUrls()[0], "https://example.com");
}

TEST(UrlEscaping, PartsKeepLettersAndDigitsOnly) {
    // A space becomes "+" here, as in a query, so a real "+" has to become %2B to stay distinct.
    EXPECT_EQ(engine::EscapeUrlPart("Hi there"), "Hi+there");
    EXPECT_EQ(engine::EscapeUrlPart("x+y&z=1?#%"), "x%2By%26z%3D1%3F%23%25");
    EXPECT_EQ(engine::EscapeUrlPart("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(engine::EscapeUrlPart("ñ\n"), "%C3%B1%0A") << "UTF-8 bytes and controls";
}

TEST(FileUrl, AbsoluteAndEscapedSoNoFileNameCanChangeTheAddress) {
    // In a path a space becomes %20, since "+" would stand for itself there. The slashes stay, as
    // they separate the folders.
    EXPECT_EQ(engine::FileUrl("/data/shot 1.png"), "file:///data/shot%201.png");
    EXPECT_EQ(engine::FileUrl("/data/a;b&c$(x)#?.png"), "file:///data/a%3Bb%26c%24%28x%29%23%3F.png");
    EXPECT_EQ(engine::FileUrl("/data/../data/./x.png"), "file:///data/x.png");
    // An empty path gives an empty address, and OpenFile answers it with false.
    EXPECT_EQ(engine::FileUrl(""), "");
    std::string relative = engine::FileUrl("x.png");
    // The folder put before a relative name depends on where the test runs, so just the start and
    // the last six characters are compared.
    EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
    EXPECT_EQ(relative.substr(relative.size() - 6), "/x.png");
}

TEST(FileUrl, PlatformOpensFilesOnlyThroughIt) {
    engine::LogCapture log;
    engine::Host platform;
    // The file scheme works by this call, although OpenUrl refuses it when handed a "file:"
    // address.
    EXPECT_TRUE(platform.OpenFile("/tmp/my shot.png"));
    EXPECT_FALSE(platform.OpenFile(""));
    ASSERT_EQ(platform.OpenedUrls().size(), 1u);
    EXPECT_EQ(platform.OpenedUrls()[0], "file:///tmp/my%20shot.png");
}

}  // namespace
