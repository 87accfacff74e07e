// The store list an app's languages give the iOS package, and the neutral
// answers of the packaging queries.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/app_features.h"

namespace {

using L = ZorvikLanguage;
using testing::ElementsAre;
using testing::IsEmpty;

class ListedFeatures : public AppFeatures {
public:
    explicit ListedFeatures(std::vector<ZorvikLanguage> languages) : languages(std::move(languages)) {}
    std::vector<ZorvikLanguage> GetAvailableLanguages() const override { return languages; }
    std::vector<ZorvikLanguage> languages;
};

TEST(AppFeaturesStoreList, TakesEachCodeOnceSortedAndSkipsLanguagesWithoutOne) {
    EXPECT_THAT(ListedFeatures({L::English, L::Spanish}).GetCFBundleLocalizations(), ElementsAre("en", "es"));
    EXPECT_THAT(ListedFeatures({L::Bulgarian, L::English}).GetCFBundleLocalizations(), ElementsAre("en"));
    // Nine entries give five codes: Spanish counts once although it comes twice, while Serbian,
    // Latvian and Unknown add nothing. The input is out of order, so the result also proves the
    // sorting.
    EXPECT_THAT(ListedFeatures({L::TraditionalChinese, L::Norwegian, L::Spanish, L::Serbian, L::English, L::Latvian,
                                L::Unknown, L::Spanish, L::Catalan})
                    .GetCFBundleLocalizations(),
                ElementsAre("ca", "en", "es", "nb", "zh-Hant"));
    EXPECT_THAT(ListedFeatures({}).GetCFBundleLocalizations(), IsEmpty());
}

TEST(AppFeaturesPackaging, DefaultsAreNeutralAndFillNothing) {
    ListedFeatures features({L::English});
    EXPECT_EQ(features.GetNSPhotoLibraryAddUsageDescription(), "");
    EXPECT_EQ(features.GetNSPhotoLibraryUsageDescription(), "");
    EXPECT_FALSE(features.DoesLSSupportsOpeningDocumentsInPlace());
    // The arguments start filled, so a query that cleared or overwrote them would show up below.
    std::string name = "kept";
    std::string identifier = "kept";
    std::vector<std::string> list{"kept"};
    EXPECT_FALSE(features.HasCFBundleDocumentTypes(name, list));
    EXPECT_FALSE(features.HasUTExportedTypeDeclarations(name, identifier, list));
    EXPECT_EQ(name, "kept");
    EXPECT_THAT(list, ElementsAre("kept"));
}

}  // namespace
