// The about screen's blocks and list, and the licence texts against the
// licence files that ship beside the fonts.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "screens/about_block_manager.h"
#include "screens/screens_test_support.h"
#include "texts/text_provider.h"

namespace {

// These tests check the text of single about blocks, the order of the list an app makes from them,
// and the licence texts against the files in the asset directory. The list tests set the app's
// fields first and then ask for the list, because it is built from those fields at each call. The
// licence tests need no app: they load a file with ReadAsset and compare it with the built text
// after Words has removed the differences in wrapping. Words also hides blank lines, so Paragraphs
// checks the breaks separately.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(CORSAVO_ASSET_DIR) + "/" + path, std::ios::binary);
    // This reports without stopping, since the ASSERT macros need a void function. An unopened
    // file then gives an empty string, and the comparisons that follow fail as well.
    EXPECT_TRUE(in) << path;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The words of a text with every run of spaces and line breaks as one space:
/// what is left when line wrapping is ignored.
std::string Words(const std::string& text) {
    // Line breaks and tabs count as white space too, so after this at most one space is left at
    // each end and removing a single character there is enough: "  a\n\n b " becomes " a b " and
    // then "a b".
    std::string out = std::regex_replace(text, std::regex("\\s+"), " ");
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Splits at blank lines and requires one after the last paragraph too. "a\n\nb\n\n" gives a and b
// with from at 6, the text's size; "a\n\nb" gives only a, and from stays at 3 of 4, which is
// reported. An empty text passes with no paragraphs, so callers check the count before they index.
std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find("\n\n", from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "every paragraph ends with a blank line";
    return out;
}

const std::string LINK = "<color=aqua>(view details)</color>";

class AboutBlocks : public testing::Test {
protected:
    void SetUp() override { app = &world.StartApp(); }
    ScreensWorld world;
    ScreensTestApp* app = nullptr;
};

// The second argument holds either text to show or a marker for an action. Only text to show earns
// the link; a marker, a missing text or a bare address leaves the title as it was given.
TEST_F(AboutBlocks, ABlockWithALicenceEndsWithTheLinkAndMarkersDoNot) {
    EXPECT_EQ(AboutBlock("Font", "the licence").Text, "Font - " + LINK);
    EXPECT_EQ(AboutBlock("Copy", std::string(AboutBlockManager::COPY_LOG)).Text, "Copy");
    EXPECT_EQ(AboutBlock("Consent", std::string(AboutBlockManager::DETAILS_GDPR)).Text, "Consent");
    EXPECT_EQ(AboutBlock("Plain").Text, "Plain");
    EXPECT_EQ(AboutBlock("Web", "", "https://example.org").Text, "Web");
}

TEST_F(AboutBlocks, ABlockWithDetailsAndAnAddressIsReportedAndKeepsBoth) {
    // The capture has to exist before the block, because the constructor itself does the
    // reporting.
    engine::LogCapture log;
    AboutBlock both("Odd", "details", "https://example.org");
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "AboutBlock. Error for Odd"));
    EXPECT_EQ(both.DetailsText, "details");
    EXPECT_EQ(both.Url, "https://example.org");
}

// The count is written by hand and not taken from the expected list, so a block added to the app's
// list fails here first.
struct ListCase {
    const char* name;
    const char* thanks;
    bool debugLog;
    size_t count;
};

// AboutBlocks is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AboutList : public AboutBlocks, public testing::WithParamInterface<ListCase> {};

TEST_P(AboutList, HasTheStandardBlocksInOrder) {
    const ListCase& c = GetParam();
    app->thanks = c.thanks;
    app->debugLog = c.debugLog;
    const std::vector<AboutBlock> blocks = app->GetAppAboutBlocks();
    // Stops the test on a wrong count, since the loop below uses the index of a block to read the
    // expected list.
    ASSERT_EQ(blocks.size(), c.count);
    std::vector<std::string> expected = {TextProvider::GetText("AboutCopyright")};
    if (*c.thanks != '\0') expected.push_back(c.thanks);
    expected.push_back(TextProvider::GetText("AboutHelpUs"));
    if (c.debugLog) expected.push_back(TextProvider::GetText("CopyLogToClipboard"));
    expected.push_back("This app uses:");
    expected.push_back("· Open Sans font - " + LINK);
    expected.push_back("· Sarabun font - " + LINK);
    expected.push_back(TextProvider::GetText("AboutWarranty"));
    expected.push_back("");
    for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(blocks[i].Text, expected[i]) << i;
    if (c.debugLog) {
        // Counted from the end, where five blocks follow the log block: the heading, two fonts,
        // the warranty and the last one. That holds with or without thanks: index 2 of 8, or 3 of
        // 9.
        EXPECT_EQ(blocks[blocks.size() - 6].DetailsText, "{link/log}");
    }
    for (const AboutBlock& b : blocks) EXPECT_EQ(b.Url, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, AboutList,
                         testing::Values(ListCase{"Plain", "", false, 7}, ListCase{"DebugLog", "", true, 8},
                                         ListCase{"ThanksAndDebugLog", "Thanks to the testers", true, 9}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(AboutBlocks, ExtraBlocksComeAfterTheFontsAndTheListFollowsTheLanguage) {
    app->extraBlocks = {AboutBlock("· Extra font", "its licence")};
    std::vector<AboutBlock> blocks = app->GetAppAboutBlocks();
    ASSERT_EQ(blocks.size(), 8u);
    EXPECT_EQ(blocks[5].Text, "· Extra font - " + LINK);
    app->SetLanguage(ZorvikLanguage::Spanish);
    // The list is fetched again because its texts are looked up in the language set at the time of
    // the call.
    blocks = app->GetAppAboutBlocks();
    EXPECT_EQ(blocks[2].Text, "Esta aplicación usa:");
    EXPECT_EQ(blocks.back().Text, "En caso de discrepancia prevalecerán los términos redactados en inglés.");
}

TEST(LicenceTexts, TheCopyrightLinesAreTheFontsOwn) {
    const std::string readme = ReadAsset("fonts/README.md");
    for (std::string_view line : {TextProvider::OPEN_SANS_COPYRIGHT, TextProvider::SARABUN_COPYRIGHT})
        EXPECT_NE(readme.find(line), std::string::npos) << line;
}

TEST(LicenceTexts, TheApacheTextIsTheShippedLicenceWithTheWorksCopyrightInsteadOfTheAppendixPlaceholder) {
    const std::string copyright(TextProvider::OPEN_SANS_COPYRIGHT);
    const std::string text = TextProvider::GetApache20LicenseText(copyright);
    EXPECT_GT(text.size(), 9500u) << "the whole licence, without the file's indentation";

    // Wrapping is removed before the searches, so a phrase broken over two lines in the file is
    // still found and the offsets fit the text that is edited.
    std::string expected = Words(ReadAsset("fonts/OpenSans-LICENSE-Apache-2.0.txt"));
    const size_t appendix = expected.find("APPENDIX: How to apply");
    const std::string placeholder = "Copyright [yyyy] [name of copyright owner]";
    const size_t copyrightAt = expected.find(placeholder);
    ASSERT_NE(appendix, std::string::npos);
    ASSERT_NE(copyrightAt, std::string::npos);
    expected.replace(appendix, copyrightAt + placeholder.size() - appendix, copyright);
    EXPECT_EQ(Words(text), expected);

    const std::vector<std::string> paragraphs = Paragraphs(text);
    ASSERT_FALSE(paragraphs.empty());
    EXPECT_EQ(paragraphs[0], "Apache License\nVersion 2.0, January 2004\nhttp://www.apache.org/licenses/");
    // Gives the index of a paragraph, or the number of paragraphs when there is none, so the range
    // check below also fails for a missing end heading.
    auto at = [&](const std::string& p) {
        return std::find(paragraphs.begin(), paragraphs.end(), p) - paragraphs.begin();
    };
    const auto end = at("END OF TERMS AND CONDITIONS");
    ASSERT_LT(end + 1, static_cast<long>(paragraphs.size()));
    EXPECT_EQ(paragraphs[static_cast<size_t>(end) + 1], copyright);
    EXPECT_EQ(paragraphs.size() - static_cast<size_t>(end), 5u) << "the copyright and the notice's three paragraphs";
    for (const char* condition : {"(a) ", "(b) ", "(c) ", "(d) "}) {
        EXPECT_EQ(std::count_if(paragraphs.begin(), paragraphs.end(),
                                [&](const std::string& p) { return p.starts_with(condition); }),
                  1)
            << condition << " is its own paragraph";
    }
    // Starts at 1 because the title keeps its three lines; elsewhere a line break would be left
    // over from the file's wrapping.
    for (size_t i = 1; i < paragraphs.size(); ++i) EXPECT_EQ(paragraphs[i].find('\n'), std::string::npos) << i;
}

// The comparison is byte for byte, so checking the builder against the Open Sans file alone covers
// the other font too.
TEST(LicenceTexts, TheApacheTextsOfBothFontFilesAreTheSame) {
    EXPECT_EQ(ReadAsset("fonts/OpenSans-LICENSE-Apache-2.0.txt"), ReadAsset("fonts/LuckiestGuy-LICENSE-Apache-2.0.txt"))
        << "one builder serves both fonts";
}

TEST(LicenceTexts, TheOpenFontLicenceIsTheShippedFileFromItsCopyrightLine) {
    const std::string text = TextProvider::GetOpenFontLicenseText(std::string(TextProvider::SARABUN_COPYRIGHT));
    EXPECT_TRUE(text.starts_with(std::string(TextProvider::SARABUN_COPYRIGHT) + "\n\n"));
    // The file's rules of dashes are decoration, not words of the licence.
    const std::string file = std::regex_replace(ReadAsset("fonts/Sarabun-OFL.txt"), std::regex("\n-{5,}\n"), "\n");
    EXPECT_EQ(Words(text), Words(file));
    const std::vector<std::string> paragraphs = Paragraphs(text);
    // The line break in each heading matters: the heading must stand on its own line and still
    // belong to the paragraph it opens.
    for (const char* heading :
         {"PREAMBLE\n", "DEFINITIONS\n", "PERMISSION & CONDITIONS\n", "TERMINATION\n", "DISCLAIMER\n"}) {
        EXPECT_EQ(std::count_if(paragraphs.begin(), paragraphs.end(),
                                [&](const std::string& p) { return p.starts_with(heading); }),
                  1)
            << heading;
    }
}

TEST(LicenceTexts, MitAndBsdHaveTheirOwnPublishedWording) {
    const std::vector<std::string> mit = Paragraphs(TextProvider::GetMitLicenseText("Lib", "Copyright 2020 A"));
    ASSERT_EQ(mit.size(), 5u);
    EXPECT_EQ(mit[0], "Lib");
    EXPECT_EQ(mit[1], "Copyright 2020 A");
    EXPECT_TRUE(mit[2].starts_with("Permission is hereby granted, free of charge,"));
    EXPECT_TRUE(mit[4].starts_with("THE SOFTWARE IS PROVIDED \"AS IS\""));

    const std::vector<std::string> bsd = Paragraphs(TextProvider::GetBSDLicenseText("Lib", "Copyright 2020 B"));
    ASSERT_EQ(bsd.size(), 6u);
    EXPECT_EQ(bsd[1], "Copyright 2020 B");
    EXPECT_TRUE(bsd[2].starts_with("Redistribution and use in source and binary forms"));
    EXPECT_TRUE(bsd[3].starts_with("1. Redistributions of source code must retain"));
    EXPECT_TRUE(bsd[4].starts_with("2. Redistributions in binary form must reproduce"));
    EXPECT_TRUE(bsd[5].starts_with("THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\""));
    // The MIT grant must not turn up in the BSD text, which gives its permission through the two
    // numbered conditions.
    for (const std::string& p : bsd) EXPECT_EQ(p.find("Permission is hereby granted"), std::string::npos);
}

}  // namespace
