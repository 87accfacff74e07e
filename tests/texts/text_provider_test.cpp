// The lookup through both layers, with the shipped general catalogue and a
// test app's own texts: exact ids, the English fallback, the assembled rows
// with their live values, and the consent sentence in every state.
#include <ctime>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "shell/gdpr.h"
#include "texts_test_support.h"

namespace {

using Language = ZorvikLanguage;

// Uses local time, so the year is the one the device shows. tm_year counts from 1900, so a value
// of 124 gives 2024. localtime_r fills the caller's own struct instead of a shared one.
int ThisYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Opens the shipped catalogue before the world is built. The world starts in English with an app
// called "Testapp", version 2.4.1, and the expected texts below rest on these values.
class TextProviderTest : public testing::Test {
protected:
    CatalogueScope shipped;
    TextsWorld texts;
};

TEST_F(TextProviderTest, IdsMatchExactly) {
    texts.App().texts["settingstitle"] = "";  // the app layer knows none of the near misses either
    // Covers wrong capitals, a blank after, before and inside the id, and the empty id. None of
    // them may be trimmed or folded into a match. The quotes in the failure message make stray
    // blanks visible.
    for (const char* id :
         {"settingsTitle", "SETTINGSTITLE", "SettingsTitle ", " SettingsTitle", "Settings Title", ""}) {
        EXPECT_EQ(TextProvider::GetText(id), "") << '"' << id << '"';
    }
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings");
}

TEST_F(TextProviderTest, AnUnknownIdGoesToTheAppAndAnswersEmptyWithoutALog) {
    engine::LogCapture log;
    texts.App().texts["OnlyInApp"] = "the app's own";
    EXPECT_EQ(TextProvider::GetText("OnlyInApp"), "the app's own");
    EXPECT_EQ(TextProvider::GetText("NowhereAtAll"), "");
    // A miss is an ordinary answer here, not an error. Callers get an empty string and nothing in
    // the log points to the id.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TextProviderTest, TheGeneralCatalogueWinsOverTheAppsText) {
    texts.App().texts["SettingsTitle"] = "the app's Settings";
    // Building the world may already have asked the app for texts, so the test compares with the
    // count at this point instead of with zero.
    int before = texts.App().appTextCalls;
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings");
    EXPECT_EQ(texts.App().appTextCalls, before);  // not even asked
}

TEST_F(TextProviderTest, TheLanguageIsReadAtEveryLookup) {
    texts.SetLanguage(Language::French);
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Paramètres");
    // The fallback works row by row: French has its own title in the line above, yet this row
    // answers in English. A missing translation does not switch the rest of the language to
    // English.
    EXPECT_EQ(TextProvider::GetText("SettingsLanguage"), "Language");  // French has no text of its own here
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Configuración");
    texts.SetLanguage(Language::Latvian);
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "Settings");
}

TEST_F(TextProviderTest, LatvianAndUnknownShowTheEnglishOfEveryRow) {
    for (const std::string& id : TextProvider::Catalogue().Ids()) {
        // The inner loop leaves the language on Unknown, so English has to be set again for each
        // id before its text is taken as the reference.
        texts.SetLanguage(Language::English);
        const std::string english = TextProvider::GetText(id);
        for (Language other : {Language::Latvian, Language::Unknown}) {
            texts.SetLanguage(other);
            EXPECT_EQ(TextProvider::GetText(id), english) << id << " in " << static_cast<int>(other);
        }
    }
}

TEST_F(TextProviderTest, KoreanRateRequestIsTheEnglishSentenceWithTheStore) {
    texts.SetLanguage(Language::Korean);
    // The store name is filled in even though the language is Korean and the sentence English, so
    // the live values do not depend on which language supplied the template.
    EXPECT_EQ(TextProvider::GetText("FeedbackRateDesc"),
              "Would you like to rate the app in Google Play? It helps us improve the app and reach more people.");
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("FeedbackRateDesc"),
              "¿Te apetece valorarnos en Google Play? Los comentarios nos ayudan a difundir la app.");
}

TEST_F(TextProviderTest, RateRequestNamesStoreAndAppWhereTheLanguageDoes) {
    // Says how often each name must occur in the sentence of that language. Zero is a firm
    // expectation too: the French and German sentences name neither the store nor the app.
    struct Case {
        Language language;
        int storeNames;
        int appNames;
    };
    for (Case c :
         {Case{Language::French, 0, 0}, Case{Language::German, 0, 0}, Case{Language::Russian, 1, 0},
          Case{Language::TraditionalChinese, 1, 2}, Case{Language::Japanese, 1, 1}, Case{Language::Dutch, 1, 1},
          Case{Language::Hungarian, 1, 1}, Case{Language::Norwegian, 1, 1}, Case{Language::Serbian, 1, 1},
          Case{Language::Slovak, 1, 1}, Case{Language::Thai, 1, 1}, Case{Language::Turkish, 1, 1}}) {
        texts.SetLanguage(c.language);
        std::string text = TextProvider::GetText("FeedbackRateDesc");
        auto count = [&](const std::string& what) {
            int n = 0;
            // Counts the hits by searching on from one character past the last one. For
            // Traditional Chinese this must find the store once and the app twice.
            for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("Google Play"), c.storeNames) << text;
        EXPECT_EQ(count("Testapp"), c.appNames) << text;
        if (c.language == Language::Japanese) {
            // rfind with position 0 can match only at the very start, so this checks that the
            // Japanese sentence begins with the store's name.
            EXPECT_EQ(text.rfind("Google Play", 0), 0u) << text;
        }
    }
}

TEST_F(TextProviderTest, FeedbackSubjectPutsTheAppNameWhereTheLanguageDoes) {
    // The app name may stand first, as in Bengali, last, as in English, or before an ending, as in
    // Hungarian. Korean and Polish give the name alone, and Simplified Chinese puts no blank
    // before it. Joining a fixed prefix and the name could not produce these, so the place has to
    // come from each language's template.
    const std::pair<Language, const char*> cases[] = {
        {Language::Bengali, "Testapp সম্পর্কে"},
        {Language::Bulgarian, "Отностно Testapp"},
        {Language::Catalan, "Sobre Testapp"},
        {Language::SimplifiedChinese, "关于Testapp"},
        {Language::TraditionalChinese, "關於 Testapp"},
        {Language::Croatian, "O aplikaciji Testapp"},
        {Language::Czech, "O Testapp"},
        {Language::Dutch, "Over Testapp"},
        {Language::English, "About Testapp"},
        {Language::French, "A propos de Testapp"},
        {Language::German, "Über Testapp"},
        {Language::Greek, "Σχετικά με το Testapp"},
        {Language::Hindi, "Testapp के बारे में"},
        {Language::Hungarian, "A Testapp-ról"},
        {Language::Indonesian, "Tentang Testapp"},
        {Language::Italian, "Riguardo a Testapp"},
        {Language::Japanese, "Testappについて"},
        {Language::Korean, "Testapp"},
        {Language::Latvian, "About Testapp"},
        {Language::Norwegian, "Om Testapp"},
        {Language::Polish, "Testapp"},
        {Language::Portuguese, "Sobre Testapp"},
        {Language::Romanian, "Despre Testapp"},
        {Language::Russian, "О Testapp"},
        {Language::Serbian, "O igri Testapp"},
        {Language::Slovak, "O Testapp"},
        {Language::Spanish, "Sobre Testapp"},
        {Language::Thai, "เกี่ยวกับTestapp"},
        {Language::Turkish, "Testapp hakkında"},
        {Language::Ukrainian, "Про Testapp"},
        {Language::Unknown, "About Testapp"},
    };
    for (const auto& [language, subject] : cases) {
        texts.SetLanguage(language);
        EXPECT_EQ(TextProvider::GetText("AppFeedbackSubject"), subject) << static_cast<int>(language);
    }
}

TEST_F(TextProviderTest, HelpRequestEndsWithTheAddressExceptWhereTheLanguageGoesOn) {
    // The address is taken through the catalogue and checked against the setting first, so the
    // comparisons below test the sentences and not the address.
    const std::string email = TextProvider::GetText("AppEmail");
    EXPECT_EQ(email, std::string(ShellSettings::APP_EMAIL));
    EXPECT_EQ(TextProvider::GetText("AboutHelpUs"), "Found a bug? Please help us fix it at\n" + email);
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("AboutHelpUs"), "Si encuentras algún fallo, por favor avísanos en\n" + email);
    texts.SetLanguage(Language::Czech);
    EXPECT_TRUE(TextProvider::GetText("AboutHelpUs").ends_with(email + " (Prosím anglicky)"));
    texts.SetLanguage(Language::Turkish);
    EXPECT_TRUE(TextProvider::GetText("AboutHelpUs").ends_with(email + " dan bize ulaşın"));
    // Here the sentence goes on after the address. The text must contain it but not end with it,
    // so code that appends the address to a finished sentence would fail.
    for (Language goesOn : {Language::SimplifiedChinese, Language::TraditionalChinese}) {
        texts.SetLanguage(goesOn);
        std::string text = TextProvider::GetText("AboutHelpUs");
        EXPECT_NE(text.find(email), std::string::npos) << text;
        EXPECT_FALSE(text.ends_with(email)) << text;
    }
}

TEST_F(TextProviderTest, AssembledRowsTakeTheValuesOfTheMomentOfTheCall) {
    const std::string year = std::to_string(ThisYear());
    const std::string legal(ShellSettings::PUBLISHER_LEGAL_NAME);
    EXPECT_EQ(TextProvider::GetText("AboutCopyright"), "Testapp 2.4.1\nCopyright © " + year + " " + legal);
    // Changes the name and version between two lookups without reloading anything. The second
    // answer must show "Renamed 3.0", so an assembled text must not be kept from one call to the
    // next.
    texts.App().texts["AppName"] = "Renamed";
    texts.App().SetVersion("3.0");
    texts.SetLanguage(Language::Russian);  // the same composition in every language
    EXPECT_EQ(TextProvider::GetText("AboutCopyright"), "Renamed 3.0\nCopyright © " + year + " " + legal);
    EXPECT_EQ(TextProvider::GetText("ConsentPanelPartnersDataUsage"), "Как Renamed использует ваши данные.");
}

TEST_F(TextProviderTest, ChoiceTextJoinsItsSentencesWithTwoSpaces) {
    // The double blank after "settings." is where two sentences are joined, and it is part of the
    // expected text. The Spanish text below uses single blanks between its sentences.
    EXPECT_EQ(TextProvider::GetText("ConsentPanelCanChangeChoice"),
              "You can change your choice anytime for Testapp in the app settings.  Our partners will collect data "
              "and use a unique identifier on your device to show you ads.");
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("ConsentPanelNonPersonalizedUniqueIdentifier"),
              "Colaboraremos con Google y usaremos un identificador único en tu dispositivo para respetar tu elección "
              "acerca del uso de los datos. Puedes cambiar tu elección para Testapp en cualquier momento desde la "
              "pantalla \"Acerca de\" de la aplicación.");
}

TEST_F(TextProviderTest, LinksAndAddressesAreMarkedUp) {
    EXPECT_EQ(TextProvider::FormatLink("here"), "<color=aqua>here</color>");
    // Empty words still give the pair of tags, so the result is never an empty string. A caller
    // that wants no link has to leave the call out.
    EXPECT_EQ(TextProvider::FormatLink(""), "<color=aqua></color>");
    EXPECT_EQ(TextProvider::GetText("AboutPrivacyAds"),
              "AdMob: <color=aqua>" + std::string(TextProvider::URL_PRIVACY_AD_PROVIDERS) + "</color>");
    EXPECT_EQ(TextProvider::GetText("AboutPrivacyQuenzoAds"),
              "Quenzo Ads: <color=aqua>" + std::string(TextProvider::URL_QUENZO_PRIVACY_EN) + "</color>");
    // Checks the two ends separately: the heading depends on the language, while the address at
    // the end is the same marked-up one. The text between them is left open.
    EXPECT_TRUE(TextProvider::GetText("AboutGpgs").starts_with("GAMING SERVICES\n"));
    EXPECT_TRUE(TextProvider::GetText("AboutGpgs")
                    .ends_with("<color=aqua>" + std::string(TextProvider::URL_PRIVACY_GPGS) + "</color>"));
    EXPECT_TRUE(TextProvider::GetText("CopyLogToClipboard").starts_with("Touch <color=aqua>here</color> to copy"));
    texts.SetLanguage(Language::Russian);
    // This row gives the bare address of the language's own edition, without colour tags. The
    // visible row beside it keeps showing the English address, so the shown and the actual address
    // differ in Russian and Spanish.
    EXPECT_EQ(TextProvider::GetText("AboutPrivacyQuenzoAdsActualUrl"),
              std::string(TextProvider::URL_QUENZO_PRIVACY_RU));
    EXPECT_EQ(TextProvider::GetText("AboutPrivacyQuenzoAds"),  // the English edition in every language
              "Quenzo Ads: <color=aqua>" + std::string(TextProvider::URL_QUENZO_PRIVACY_EN) + "</color>");
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("AboutPrivacyQuenzoAdsActualUrl"),
              std::string(TextProvider::URL_QUENZO_PRIVACY_ES));
    EXPECT_TRUE(TextProvider::GetText("CopyLogToClipboard").starts_with("Pulsa <color=aqua>aquí</color> para"));
    EXPECT_TRUE(TextProvider::GetText("AboutGpgs").starts_with("SERVICIOS DE JUEGO\n"));
}

TEST_F(TextProviderTest, TheConflictClauseIsEmptyInEnglishOnly) {
    // An empty text is a valid answer for this row. It looks the same as the answer for an unknown
    // id, so callers cannot tell the two apart by the string.
    EXPECT_EQ(TextProvider::GetText("AboutConflict"), "");
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("AboutConflict"),
              "En caso de discrepancia prevalecerán los términos redactados en inglés.");
    texts.SetLanguage(Language::German);
    // German answers with the same empty text as English; of the languages tried here, Spanish has
    // the clause.
    EXPECT_EQ(TextProvider::GetText("AboutConflict"), "");
}

TEST_F(TextProviderTest, BengaliAddSoundHasNoFormatsAndTheOthersDo) {
    texts.SetLanguage(Language::Bengali);
    // The Bengali sentence ends without the list of file types. The list must not be added to
    // every language by code, since that would lengthen this text too.
    EXPECT_EQ(TextProvider::GetText("SoundUserAdd"), "নতুন শব্দ যোগ করুন");
    for (Language language : {Language::English, Language::Spanish, Language::Japanese, Language::Croatian}) {
        texts.SetLanguage(language);
        EXPECT_TRUE(TextProvider::GetText("SoundUserAdd").ends_with(" (mp3, wav, ogg)")) << static_cast<int>(language);
    }
    texts.SetLanguage(Language::Spanish);
    EXPECT_EQ(TextProvider::GetText("SoundUserAdd"), "Añadir nuevo sonido (mp3, wav, ogg)");
}

TEST(TextProviderConsentRecordTest, NothingStoredMeansNobodyHasAgreed) {
    CatalogueScope shipped;
    TextsWorld texts;
    // No consent source is put in place here, so the answer comes from the world's own record,
    // which is still empty. That reads as not agreed, with neither a date nor a change link.
    EXPECT_EQ(TextProvider::GetText("AboutInfoGdprConsent"), "You have not agreed to Ads.");
    texts.SetLanguage(Language::Russian);
    EXPECT_EQ(TextProvider::GetText("AboutInfoGdprConsent"), "Вы не согласились на рекламу.");
}

TEST(TextProviderConsentRecordTest, TheStoredAnswerIsShownWithItsLocalDateAndTheChangeLinkOnlyWithAds) {
    CatalogueScope shipped;
    // 2024-03-07 09:05:30 UTC, shown in the device's local time.
    const std::time_t instant = 1709802330;
    std::tm local{};
    localtime_r(&instant, &local);
    // The format drops the seconds and gives 16 characters, such as 2024/03/07 09:05 in UTC, so
    // the buffer has ample room for the closing zero.
    char date[32];
    std::strftime(date, sizeof date, "%Y/%m/%d %H:%M", &local);
    // The record keeps the date as Gdpr's binary number, written out as decimal text. Storing the
    // plain seconds instead would not give this date back.
    const auto binary = Gdpr::ToBinaryDate(Gdpr::Instant(std::chrono::seconds(instant)));
    for (bool ads : {false, true}) {
        // Ads support is fixed when the world is built, so each pass needs a world of its own and
        // has to store the answer and date again.
        TextsWorld texts(Language::English, {}, {{"supportsAds", ads}});
        texts.world.Prefs().SetString("gdpr/consent", "nonpersonalized");
        texts.world.Prefs().SetString("gdpr/date", std::to_string(binary));
        // Without ads there is nothing to change, so the expected link text is empty. The line
        // break before it belongs to the date and stays.
        const std::string change =
            ads ? "Touch <color=aqua>here</color> to change Ads consent. The changes will take place next time you "
                  "start the app"
                : "";
        EXPECT_EQ(TextProvider::GetText("AboutInfoGdprConsent"),
                  std::string("You have agreed to Non personalized Ads: ") + date + "\n" + change)
            << ads;
        // With the date goes its line break as well: the link then follows directly after "Ads: ".
        // The agreement itself is still shown, so a damaged date does not turn into a missing
        // consent.
        texts.world.Prefs().SetString("gdpr/date", "not a date");
        EXPECT_EQ(TextProvider::GetText("AboutInfoGdprConsent"), "You have agreed to Non personalized Ads: " + change)
            << "a broken date is left out";
    }
}

// The inputs of one consent sentence and the exact text expected. An absent date is an empty
// optional rather than a zero date, and allowChange decides alone whether the link appears.
struct ConsentCase {
    const char* name;
    Language language;
    ConsentSource::GdprStatus status;
    std::optional<ConsentSource::LocalDateTime> date;
    bool allowChange;
    const char* expected;
};

class ConsentSentenceTest : public testing::TestWithParam<ConsentCase> {};

// Puts a prepared consent source in place of the stored record, so status, date and changeability
// can be combined freely without preferences or clock conversions.
TEST_P(ConsentSentenceTest, FollowsStatusDateAndChangeability) {
    CatalogueScope shipped;
    TextsWorld texts(GetParam().language);
    FakeConsent consent;
    consent.status = GetParam().status;
    consent.date = GetParam().date;
    consent.allowChange = GetParam().allowChange;
    // Opened after the fake is filled in. As the later local it is also destroyed first, so the
    // fake outlives the scope that was given it.
    ConsentScope scope(consent);
    EXPECT_EQ(TextProvider::GetText("AboutInfoGdprConsent"), GetParam().expected);
}

using Status = ConsentSource::GdprStatus;
// Month, day, hour and minute are single digits on purpose of the format: they must appear as 03,
// 07, 09 and 05.
constexpr ConsentSource::LocalDateTime MARCH{2024, 3, 7, 9, 5};

// The full form is the sentence, the date, a line break and the link. Without a date both the date
// and the break go, leaving "Ads: " with its blank at the end. With a date but no link the text
// ends in the break, as the December case shows. An unknown status ignores the date it is given.
// French shows the English sentence, whereas Spanish and Russian have their own with the date in
// the same format.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentSentenceTest,
    testing::Values(
        ConsentCase{"UnknownEnglish", Language::English, Status::Unknown, std::nullopt, false,
                    "You have not agreed to Ads."},
        ConsentCase{"UnknownKeepsItsDateToItself", Language::English, Status::Unknown, MARCH, false,
                    "You have not agreed to Ads."},
        ConsentCase{"PersonalizedWithDateAndChange", Language::English, Status::Personalized, MARCH, true,
                    "You have agreed to Personalized Ads: 2024/03/07 09:05\nTouch <color=aqua>here</color> to change "
                    "Ads consent. The changes will take place next time you start the app"},
        ConsentCase{"NonpersonalizedNoDateNoChange", Language::English, Status::Nonpersonalized, std::nullopt, false,
                    "You have agreed to Non personalized Ads: "},
        ConsentCase{"LateEveningInDecember", Language::English, Status::Nonpersonalized,
                    ConsentSource::LocalDateTime{2031, 12, 31, 23, 59}, false,
                    "You have agreed to Non personalized Ads: 2031/12/31 23:59\n"},
        ConsentCase{
            "Spanish", Language::Spanish, Status::Personalized, MARCH, true,
            "Has consentido la publicidad personalizada: 2024/03/07 09:05\nToca <color=aqua>aquí</color> para "
            "cambiar el consentimiento de publicidad. Los cambios tendrán lugar la próxima vez que se inicie la "
            "aplicación."},
        ConsentCase{"Russian", Language::Russian, Status::Nonpersonalized, MARCH, true,
                    "Вы дали согласие на неперсонализированную рекламу: 2024/03/07 09:05\nНажмите "
                    "<color=aqua>здесь</color>, чтобы изменить согласие на рекламу. Изменения вступят в силе при "
                    "следующем запуске приложения."},
        ConsentCase{"FrenchIsEnglish", Language::French, Status::Personalized, std::nullopt, false,
                    "You have agreed to Personalized Ads: "}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(TextProviderStaticTest, LanguageNamesAndStore) {
    // No world is built in this test, so the store and language names must be available without an
    // application object.
    EXPECT_EQ(TextProvider::StoreName(), "Google Play");
    const std::pair<Language, const char*> names[] = {
        {Language::Bengali, "বাংলা"},
        {Language::SimplifiedChinese, "中文（简体）"},
        {Language::TraditionalChinese, "中文（正體）"},
        {Language::Greek, "Ελληνική"},
        {Language::Hindi, "हिन्दी"},
        {Language::Indonesian, "Bahasa Indonesia"},
        {Language::Latvian, "English"},
        {Language::Norwegian, "Norsk"},
        {Language::Thai, "ไทย"},
        {Language::Ukrainian, "Українська"},
        {Language::Unknown, "English"},
        {Language::Spanish, "Español"},
    };
    for (const auto& [language, name] : names) EXPECT_EQ(TextProvider::GetLanguageName(language), name);
    std::set<std::string> distinct;
    // Walks the enum by number, which relies on its values running from 0 without gaps and on
    // Unknown being the last. A language added after Unknown would not be reached.
    for (int i = 0; i <= static_cast<int>(Language::Unknown); ++i) {
        distinct.insert(TextProvider::GetLanguageName(static_cast<Language>(i)));
    }
    // The loop covers 31 values. Three of them answer "English", which removes two from the count
    // and leaves 29, so no other two languages may share a name.
    EXPECT_EQ(distinct.size(), 29u);  // Latvian and Unknown share English's name
}

TEST(TextProviderStaticTest, WithoutAnApplicationObjectALookupIsReportedAndEmpty) {
    CatalogueScope shipped;
    // A bare engine world, unlike TextsWorld, has no application object. The id is one the shipped
    // catalogue holds, so the empty answer comes from the missing application and not from an
    // unknown row.
    engine::World world;
    engine::LogCapture log;
    EXPECT_EQ(TextProvider::GetText("SettingsTitle"), "");
    // Unlike an unknown id, which stays silent, this case must log an error. The number of entries
    // is printed if the message is not found.
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "no application object")) << log.Entries().size();
}

}  // namespace
