// Reading catalogue files: the templates of a good file, and a fault report
// naming the file, the place and the row for every kind of broken one, with
// what could still be used kept.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/temp_dir.h"
#include "texts_test_support.h"

namespace {

using Language = ZorvikLanguage;
using Json = nlohmann::json;

// Parses text held in memory, with no file involved. The name passed in serves as the prefix of
// the fault messages, which the expected strings below repeat.
TextCatalogue::LoadResult Read(const std::string& text) {
    return TextCatalogue::Parse(text, "texts/test.json", TextCatalogue::Syntax::Templates);
}

// Reduces the faults to their message texts in the order reported, so a comparison checks wording,
// number and order at once.
std::vector<std::string> Messages(const TextCatalogue::LoadResult& result) {
    std::vector<std::string> out;
    for (const auto& e : result.errors) out.push_back(e.what());
    return out;
}

// One case: the whole file text, the exact messages expected from it, and the ids that must still
// be found afterwards. The name becomes the test's name.
struct BrokenFile {
    const char* name;
    std::string contents;
    std::vector<std::string> errors;
    std::vector<std::string> keptIds;
};

// googletest finds this function by its parameter type and uses it when it prints the case.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const BrokenFile& file, std::ostream* out) { *out << file.name; }

class BrokenCatalogueTest : public testing::TestWithParam<BrokenFile> {};

// The outcome depends on how deep the fault lies. A broken file gives no rows, a broken row is
// left out while its neighbours stay, and a fault in a translation or an extra field leaves the
// row usable.
TEST_P(BrokenCatalogueTest, NamesFilePlaceAndRowAndKeepsTheRest) {
    TextCatalogue::LoadResult result = Read(GetParam().contents);
    EXPECT_EQ(Messages(result), GetParam().errors);
    // The catalogue must exist even for text that is not JSON, where it is merely empty. The check
    // stops the test here because the next line dereferences it.
    ASSERT_NE(result.catalogue, nullptr);
    EXPECT_EQ(result.catalogue->Ids(), GetParam().keptIds);
}

// Puts a sound row in front, so the row under test is always /rows/1 and "Good" shows that a
// neighbour's fault costs it nothing. Rows("3") gives a list of the good row and the number 3. The
// argument may also hold several rows separated by commas, which then count on from /rows/1.
std::string Rows(const std::string& rows) {
    return R"({"rows": [{"id": "Good", "texts": {"en": "fine"}}, )" + rows + "]}";
}

// In "Loop", A refers to B in English and B back to A in Spanish only, so references count across
// languages. A, B and Self are left out, but UsesLoop stays because it points into the loop
// without being part of it. "NoSuchRow" likewise keeps the row with the dangling reference. In
// "ABadTranslationLeavesEnglish" three faults are reported for one row, which is kept for its
// sound English text. The closing lambda turns the case name into the test name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogueTest,
    testing::Values(
        BrokenFile{"NotJson",
                   R"({"rows": [)",
                   {"texts/test.json: not valid JSON: parse error at line 1, column 11: syntax error while parsing "
                    "value - unexpected end of input; expected '[', '{', or a literal"},
                   {}},
        BrokenFile{"NoRows", R"({"row": []})", {"texts/test.json: expected an object with an array \"rows\""}, {}},
        BrokenFile{"RowNotObject",
                   Rows("3"),
                   {"texts/test.json: /rows/1: expected a row object, found the number 3"},
                   {"Good"}},
        BrokenFile{"NoId",
                   Rows(R"({"texts": {"en": "x"}})"),
                   {"texts/test.json: /rows/1/id: the row has no id (a non-empty string)"},
                   {"Good"}},
        BrokenFile{"TakenId",
                   Rows(R"({"id": "Good", "texts": {"en": "again"}})"),
                   {"texts/test.json: /rows/1/id: row \"Good\": the id is already used by /rows/0"},
                   {"Good"}},
        BrokenFile{"NoEnglish",
                   Rows(R"({"id": "Bad", "texts": {"es": "solo"}})"),
                   {"texts/test.json: /rows/1/texts: row \"Bad\": no English text (\"en\")"},
                   {"Good"}},
        BrokenFile{"TextsNotObject",
                   Rows(R"({"id": "Bad", "texts": "x"})"),
                   {"texts/test.json: /rows/1/texts: row \"Bad\": expected an object of texts by language code, found "
                    "the string \"x\""},
                   {"Good"}},
        BrokenFile{"EnglishNotString",
                   Rows(R"({"id": "Bad", "texts": {"en": 5}})"),
                   {"texts/test.json: /rows/1/texts/en: row \"Bad\": expected a string, found the number 5"},
                   {"Good"}},
        BrokenFile{"UnknownPlaceholder",
                   Rows(R"({"id": "Bad", "texts": {"en": "Hi {Appname}"}})"),
                   {"texts/test.json: /rows/1/texts/en: row \"Bad\": unknown placeholder \"{Appname}\""},
                   {"Good"}},
        BrokenFile{
            "UnclosedBrace",
            Rows(R"({"id": "Bad", "texts": {"en": "Hi {AppName"}})"),
            {"texts/test.json: /rows/1/texts/en: row \"Bad\": a \"{\" without its \"}\" (write \"{{\" for a brace)"},
            {"Good"}},
        BrokenFile{"LoneClosingBrace",
                   Rows(R"({"id": "Bad", "texts": {"en": "Hi }"}})"),
                   {"texts/test.json: /rows/1/texts/en: row \"Bad\": a lone \"}\" (write \"}}\" for a brace)"},
                   {"Good"}},
        BrokenFile{"UnknownSetting",
                   Rows(R"({"id": "Bad", "texts": {"en": "{Setting:NOPE}"}})"),
                   {"texts/test.json: /rows/1/texts/en: row \"Bad\": \"{Setting:NOPE}\" names no setting"},
                   {"Good"}},
        BrokenFile{"LinkWithoutWords",
                   Rows(R"({"id": "Bad", "texts": {"en": "{Link:}"}})"),
                   {"texts/test.json: /rows/1/texts/en: row \"Bad\": \"{Link:}\" needs an argument after \":\""},
                   {"Good"}},
        BrokenFile{"UnknownField",
                   Rows(R"({"id": "Odd", "txt": 1, "texts": {"en": "kept"}})"),
                   {"texts/test.json: /rows/1/txt: row \"Odd\": unknown field \"txt\""},
                   {"Good", "Odd"}},
        BrokenFile{"ABadTranslationLeavesEnglish",
                   Rows(R"({"id": "Half", "texts": {"en": "ok", "fr": "{Oops}", "xx": "?", "zh": "旧"}})"),
                   {"texts/test.json: /rows/1/texts/fr: row \"Half\": unknown placeholder \"{Oops}\"",
                    "texts/test.json: /rows/1/texts/xx: row \"Half\": \"xx\" is not a language code",
                    "texts/test.json: /rows/1/texts/zh: row \"Half\": \"zh\" is not a language code"},
                   {"Good", "Half"}},
        BrokenFile{"NoSuchRow",
                   Rows(R"({"id": "Ref", "texts": {"en": "see {Text:Missing}"}})"),
                   {"texts/test.json: /rows/1: row \"Ref\": refers to \"Missing\", which is no row"},
                   {"Good", "Ref"}},
        BrokenFile{
            "Loop",
            Rows(R"({"id": "A", "texts": {"en": "{Text:B}"}}, {"id": "B", "texts": {"en": "x", "es": "{LinkText:A}"}},
                                  {"id": "Self", "texts": {"en": "{Text:Self}"}}, {"id": "UsesLoop", "texts": {"en": "{Text:A}"}})"),
            {"texts/test.json: /rows/1: row \"A\": refers back to itself through other rows; left out",
             "texts/test.json: /rows/2: row \"B\": refers back to itself through other rows; left out",
             "texts/test.json: /rows/3: row \"Self\": refers back to itself through other rows; left out"},
            {"Good", "UsesLoop"}},
        BrokenFile{
            "ConsentPartMissing",
            Rows(
                R"({"id": "C", "kind": "consent", "texts": {"en": {"personalized": "", "nonpersonalized": "", "unknown": ""}}})"),
            {"texts/test.json: /rows/1/texts/en: row \"C\": the consent text \"change\" is missing"},
            {"Good"}},
        BrokenFile{"UnknownKind",
                   Rows(R"({"id": "K", "kind": "fancy", "texts": {"en": "x"}})"),
                   {"texts/test.json: /rows/1/kind: row \"K\": unknown kind \"fancy\" (the only kind is \"consent\")"},
                   {"Good"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(TextCatalogueTest, TemplatesSplitIntoPiecesAndPlainTextsStayOneString) {
    auto catalogue =
        CatalogueFrom({{"rows",
                        {{{"id", "Plain"}, {"texts", {{"en", "Just {{braces}} and text"}}}},
                         {{"id", "Mixed"}, {"texts", {{"en", "A{AppName}b{Link:c d}{Setting:APP_EMAIL}"}}}}}}});
    const auto& plain = catalogue->Find("Plain")->For(Language::English)[0];
    // Doubled braces become single ones while the text is read, so a text without placeholders is
    // already in its final form and needs no assembling at lookup.
    EXPECT_TRUE(plain.IsPlain());
    EXPECT_EQ(plain.plain, "Just {braces} and text");
    const auto& mixed = catalogue->Find("Mixed")->For(Language::English)[0];
    // The five pieces are "A", the app name, "b", the link with the words "c d", and the e-mail
    // setting. No empty piece is made between the link and the setting that follows it directly.
    // The check must stop the test on a wrong size, since the indexes below rely on it.
    ASSERT_EQ(mixed.pieces.size(), 5u);
    EXPECT_EQ(mixed.pieces[1].kind, TextCatalogue::PieceKind::AppName);
    EXPECT_EQ(mixed.pieces[3].kind, TextCatalogue::PieceKind::Link);
    EXPECT_EQ(mixed.pieces[3].value, "c d");
    EXPECT_EQ(mixed.pieces[4].kind, TextCatalogue::PieceKind::Literal);
    EXPECT_EQ(mixed.pieces[4].value, std::string(ShellSettings::APP_EMAIL));  // settings are filled in when read
}

// Under the Templates syntax the last brace of this text would be reported as a lone "}". Plain
// syntax reads no placeholders, so the same text passes unchanged and without errors.
TEST(TextCatalogueTest, PlainFilesTakeBracesAsText) {
    auto result = TextCatalogue::Parse(R"({"rows": [{"id": "T", "texts": {"en": "{AppName} }"}}]})", "texts/plain.json",
                                       TextCatalogue::Syntax::Plain);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.catalogue->Find("T")->For(Language::English)[0].plain, "{AppName} }");
}

TEST(TextCatalogueTest, AMissingFileIsNamedAndGivesAnEmptyCatalogue) {
    TempDir dir;
    engine::World::Config config;
    // Both asset directories point at the empty temporary one. Otherwise a shipped or generated
    // catalogue could be found in the other place and the file would not be missing.
    config.assetDir = dir.Path();
    config.generatedAssetDir = dir.Path();
    // LoadAsset() is given a relative name and no directory, so the world with this config has to
    // exist before the call.
    engine::World world(config);
    auto result = TextCatalogue::LoadAsset("texts/catalogue.json", TextCatalogue::Syntax::Templates);
    // The message gives the asset name first, then the full path tried and the system's reason,
    // and it must be the only one.
    EXPECT_EQ(Messages(result), std::vector<std::string>{"texts/catalogue.json: cannot open " + dir.Path() +
                                                         "/texts/catalogue.json: No such file or directory"});
    EXPECT_TRUE(result.catalogue->Ids().empty());

    // A file in the way that cannot be read gives the system's reason too.
    std::filesystem::create_directories(dir.Path() + "/texts/catalogue.json");
    // On Linux a directory can be opened for reading, and it is the read that fails. The message
    // therefore says "cannot read" where the missing file said "cannot open".
    result = TextCatalogue::LoadAsset("texts/catalogue.json", TextCatalogue::Syntax::Templates);
    EXPECT_EQ(Messages(result), std::vector<std::string>{"texts/catalogue.json: cannot read " + dir.Path() +
                                                         "/texts/catalogue.json: Is a directory"});
}

TEST(TextCatalogueTest, ABrokenFileIsLoggedAtTheFirstLookupAndLookupsGoOn) {
    TempDir dir;
    // Two separate faults: the Spanish text of row 0 has an unclosed brace, and row 1 has a number
    // where its id should be. Row 0 keeps its English text, so lookups can still use it.
    dir.Write("texts/catalogue.json",
              R"({"rows": [{"id": "SettingsTitle", "texts": {"en": "Settings", "es": "{Broken"}}, {"id": 7}]})");
    engine::World::Config config;
    config.assetDir = dir.Path();
    CatalogueScope reload;  // nothing loaded yet: the first lookup reads the file
    // Opened before the world and the first lookup, so that the messages of the one reading cannot
    // be missed.
    engine::LogCapture log;
    TextsWorld texts(Language::Spanish, config);
    texts.App().texts["Other"] = "from the app";
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings");  // the broken Spanish cell falls back
    // No row of this file has the id "Other", so the lookup passes on to the app even though the
    // catalogue was faulty.
    EXPECT_EQ(TextProvider::GetText("Other"), "from the app");
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings");
    // Compares only the start of the message; the hint about writing "{{" that follows it is left
    // out here.
    EXPECT_TRUE(
        log.Contains(engine::Log::Level::Error,
                     "texts/catalogue.json: /rows/0/texts/es: row \"SettingsTitle\": a \"{\" without its \"}\""));
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "texts/catalogue.json: /rows/1/id: the row has no id"));
    // Three lookups have run by now and the count is still 2, one message for each fault. Reading
    // the file at each lookup would have given 6.
    EXPECT_EQ(log.Count("texts/catalogue.json"), 2);  // read once, not at every lookup
}

TEST(TextCatalogueTest, AMissingFileLeavesOnlyTheAppsTexts) {
    TempDir dir;
    engine::World::Config config;
    config.assetDir = dir.Path();
    config.generatedAssetDir = dir.Path();
    // Opens the catalogue scope anew, so the lookups below meet the missing file instead of a
    // catalogue that an earlier test had loaded.
    CatalogueScope reload;
    engine::LogCapture log;
    TextsWorld texts(Language::English, config);
    texts.App().texts["Other"] = "from the app";
    // The empty catalogue has no such row and the app has no text for it either, so the answer is
    // an empty string rather than a failure.
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "");
    EXPECT_EQ(TextProvider::GetText("Other"), "from the app");
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "texts/catalogue.json: cannot open"));
}

}  // namespace
