// The shipped general catalogue against the list of which languages each row
// must translate: every such cell is present and not empty, and every other
// language shows the row's English text. Written from the row list, not from
// the data, so a lost or stray cell fails here.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "shell/zorvik_language_tools.h"
#include "texts/text_catalogue.h"
#include "texts/text_provider.h"

namespace {

using Language = ZorvikLanguage;
using Codes = std::set<std::string>;

/// Every language except English and Latvian.
const Codes ALL{"bn", "bg", "ca", "zhHans", "zhHant", "hr", "cs", "nl", "fr", "de", "el", "hi", "hu", "id",
                "it", "ja", "ko", "no",     "pl",     "pt", "ro", "ru", "sr", "sk", "es", "th", "tr", "uk"};
// The ten languages that the consent panel rows must translate; Rules() gives this set to each of
// them.
const Codes CONSENT_SET{"zhHans", "nl", "fr", "de", "it", "ja", "ko", "pt", "ru", "es"};
// For rows that must show their English text in every language, such as names and addresses.
const Codes NONE{};
const Codes RU_ES{"ru", "es"};

// Names the exceptions instead of the long list: AllBut({"fr"}) is 27 of the 28 codes.
// std::set_difference needs both ranges sorted, which std::set guarantees. A code in `left` that
// is not in ALL has no effect.
Codes AllBut(const Codes& left) {
    Codes out;
    std::set_difference(ALL.begin(), ALL.end(), left.begin(), left.end(), std::inserter(out, out.begin()));
    return out;
}

// `own` holds the codes of the languages that must have a text of their own; the others must not
// have one. `emptyEnglish` marks a row whose English text has to be empty, which here is only
// AboutConflict.
struct RowRule {
    std::string id;
    Codes own;
    bool emptyEnglish = false;
};

// Builds the list anew on each call. It feeds both the parameterized row test and the test for
// unlisted rows, so a new catalogue row has to be entered here to satisfy both.
std::vector<RowRule> Rules() {
    const Codes stock{"bn", "bg", "ca", "zhHans", "hi", "id", "ja", "ko", "ru", "sr", "sk", "es", "th", "tr", "uk"};
    std::vector<RowRule> rules{
        {"SettingsTitle", ALL},
        {"SettingsLanguage", AllBut({"fr"})},
        {"AboutTitle", ALL},
        {"Yes", ALL},
        {"No", AllBut({"ca", "it", "es"})},
        {"Share", AllBut({"nl", "no", "sr", "sk", "th"})},
        {"StoreName", NONE},
        {"AdProviderName", NONE},
        {"IosToastTitle", NONE},
        {"ErrorBadFormat", AllBut({"zhHant", "hr", "el", "hi", "hu", "ko", "th"})},
        {"ColorStock", stock},
        {"SoundStock", stock},
        {"ColorUser", AllBut({"hr", "el"})},
        {"SoundUser", AllBut({"hr", "el"})},
        {"SoundUserAdd", AllBut({"hr", "el", "hu"})},
        {"FeedbackRate", ALL},
        {"FeedbackContact", ALL},
        {"FeedbackRateDesc", AllBut({"ko"})},
        {"FeedbackContactDesc", AllBut({"ko"})},
        {"AppFeedbackSubject", ALL},
        {"AppEmail", NONE},
        {"AboutCopyright", NONE},
        {"AboutHelpUs", ALL},
        {"CopyLogToClipboard", {"es"}},
        {"LogCopiedToClipboard", {"es"}},
        {"AboutViewDetails", {"ru"}},
        {"AboutThisAppUses", AllBut({"bn", "cs", "hi", "id", "th"})},
        {"AboutContentOpenSans", {"ru"}},
        {"AboutContentSarabun", {"ru"}},
        {"AboutContentRoboto", {"ru"}},
        {"AboutContentGoogleMobileAdsQuenzo", {"ru"}},
        {"AboutContentGooglePlayGamesQuenzo", NONE},
        {"AboutContentQuenzoExtensions", NONE},
        {"AboutContentNativeSharePlugin", NONE},
        {"AboutContentHmsPlugin", NONE},
        {"AboutWarranty", RU_ES},
        {"AboutConflict", RU_ES, true},
        {"AboutAds", RU_ES},
        {"AboutPrivacy", RU_ES},
        {"AboutPrivacyAds", NONE},
        {"AboutPrivacyAdsActualUrl", NONE},
        {"AboutPrivacyQuenzoAds", NONE},
        {"AboutPrivacyQuenzoAdsUrl", NONE},
        {"AboutPrivacyQuenzoAdsActualUrl", RU_ES},
        {"AboutGpgs", {"es"}},
        {"AboutGpgsActualUrl", NONE},
        {"AboutInfoGdprConsent", RU_ES},
        {"AgreementAccept", RU_ES},
        {"AgreementAcceptPersonalized", RU_ES},
        {"AgreementAcceptNonPersonalized", RU_ES},
        {"AgreementReject", RU_ES},
        {"AppNameCorsavo", NONE},
        {"AppDescCorsavo", {"es"}},
    };
    // These fourteen rows share one rule, so only their ids are listed.
    for (const char* id :
         {"ConsentPanelWeCare", "ConsentPanelCanTailorAds", "ConsentPanelCanChangeChoice",
          "ConsentPanelDiscoverPartners", "ConsentPanelAcceptPersonalized", "ConsentPanelAcceptNonPersonalized",
          "ConsentPanelPartnersCanChange", "ConsentPanelPartnersCheckAdproviderList", "ConsentPanelNonPersonalizedBack",
          "ConsentPanelPartnersBack", "ConsentPanelNonPersonalizedUniqueIdentifier", "ConsentPanelPartnersDataUsage",
          "ConsentPanelNonPersonalizedDataUsage", "ConsentPanelNonPersonalizedAccept"}) {
        rules.push_back({id, CONSENT_SET});
    }
    return rules;
}

std::shared_ptr<const TextCatalogue> Shipped() {
    // The static is filled on the first call, so the file is loaded once for all the row tests.
    // The world is needed only during the load; the shared pointer keeps the catalogue alive after
    // it is gone.
    static std::shared_ptr<const TextCatalogue> catalogue = [] {
        engine::World world;
        TextCatalogue::LoadResult result =
            TextCatalogue::LoadAsset(std::string(TextProvider::CATALOGUE_FILE), TextCatalogue::Syntax::Templates);
        // Load faults are reported by whichever test asks for the catalogue first, as the
        // initializer does not run again.
        for (const auto& e : result.errors) ADD_FAILURE() << e.what();
        return result.catalogue;
    }();
    return catalogue;
}

// A cell can hold several templates, as consent rows do, and a single blank one is enough to count
// it as empty. A template that is not plain never counts as blank.
bool Empty(const std::vector<TextCatalogue::Template>& cell) {
    return std::any_of(cell.begin(), cell.end(), [](const auto& t) { return t.IsPlain() && t.plain.empty(); });
}

class CatalogueRowTest : public testing::TestWithParam<RowRule> {};

TEST_P(CatalogueRowTest, HasEveryRequiredTranslationAndNoOther) {
    const RowRule& rule = GetParam();
    const TextCatalogue::Row* row = Shipped()->Find(rule.id);
    // Must be an ASSERT, since the row is dereferenced in the lines that follow.
    ASSERT_NE(row, nullptr) << rule.id << " is missing";
    // Compares in both directions: a row marked `emptyEnglish` fails as well once it gains an
    // English text.
    EXPECT_EQ(Empty(row->For(Language::English)), rule.emptyEnglish) << "English of " << rule.id;
    for (int i = 0; i <= static_cast<int>(Language::Unknown); ++i) {
        auto language = static_cast<Language>(i);
        // English, Latvian and Unknown have no code and give the empty default, which is in no
        // rule's set. They are therefore never required, and HasOwnText must be false for them,
        // even for English.
        std::string code = ZorvikLanguageTools::LanguageToString(language, "");
        bool required = rule.own.contains(code);
        // An equality and not a one-sided check, so a stray translation fails just as a lost one
        // does.
        EXPECT_EQ(row->HasOwnText(language), required)
            << rule.id << " in " << (code.empty() ? "language " + std::to_string(i) : code)
            << (required ? " needs its own text" : " must show the English text");
        if (required) {
            EXPECT_FALSE(Empty(row->For(language))) << rule.id << " in " << code << " is empty";
        }
    }
}

// The row id becomes the test's name, so ids here must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CatalogueRowTest, testing::ValuesIn(Rules()),
                         [](const auto& paramInfo) { return paramInfo.param.id; });

// Goes the other way round, from the catalogue to the list: a row that no rule names must be the
// name or the description of another app, or the test fails.
TEST(ShippedCatalogueTest, HoldsTheListedRowsAndNineOtherAppsWithNameAndDescription) {
    std::set<std::string> listed;
    for (const RowRule& rule : Rules()) listed.insert(rule.id);
    std::set<std::string> names;
    std::set<std::string> descriptions;
    for (const std::string& id : Shipped()->Ids()) {
        if (listed.contains(id)) continue;
        if (id.starts_with("AppName")) {
            // Both prefixes are seven characters long, so what remains is the app's own part and
            // the two sets can be compared directly.
            names.insert(id.substr(7));
        } else if (id.starts_with("AppDesc")) {
            descriptions.insert(id.substr(7));
        } else {
            ADD_FAILURE() << "unlisted row " << id;
            continue;
        }
        EXPECT_FALSE(Empty(Shipped()->Find(id)->For(Language::English))) << id;
    }
    EXPECT_EQ(names.size(), 9u);
    // Equal sets mean that no app has a name without a description or a description without a
    // name; the count alone would not show which one is missing.
    EXPECT_EQ(names, descriptions);
    // The rows of this app are in the rule list and were skipped above, so it must not be among
    // the nine.
    EXPECT_FALSE(names.contains("Corsavo"));
}

}  // namespace
