// Where a run takes its assets from: an installed copy beside the executable
// when there is one, otherwise the build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/build_info.h"

namespace {

namespace fs = std::filesystem;

// Checks how the asset folders are chosen: first the installed path worked out from the folder of
// the binaries, then the choice between that copy and the build tree, then the choice made for
// this test run itself. An installed copy serves as both folders, while the build tree supplies
// two separate ones from compile-time macros.
TEST(BuildInfoTest, TheInstalledCopyLiesInTheDataFolderBesideTheBinaries) {
    EXPECT_EQ(engine::InstalledAssetDir("/usr/bin/"), "/usr/share/corsavo");
    // The parent of "/usr/bin/" as a filesystem path is "/usr/bin", not "/usr", so both spellings
    // are tried.
    EXPECT_EQ(engine::InstalledAssetDir("/usr/bin"), "/usr/share/corsavo");
    EXPECT_EQ(engine::InstalledAssetDir("/tmp/stage/usr/local/bin/"), "/tmp/stage/usr/local/share/corsavo");
}

class AssetLocationTest : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("corsavo-assets-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(AssetLocationTest, AnInstalledCopyWithScenesServesBothFolders) {
    fs::create_directories(root / "scenes");
    engine::AssetLocation found = engine::ChooseAssetLocation(root.string());
    EXPECT_EQ(found.source, engine::AssetLocation::Source::Installed);
    EXPECT_EQ(found.assetDir, root.string());
    EXPECT_EQ(found.generatedAssetDir, root.string());
}

TEST_F(AssetLocationTest, WithoutAnInstalledCopyTheBuildTreeServes) {
    // The third case: the root exists and holds the name "scenes", but as a regular file, so
    // checking for the name alone would choose wrongly.
    std::ofstream(root / "scenes") << "a file, not a folder";
    for (const std::string& dir : {std::string(), (root / "missing").string(), root.string()}) {
        engine::AssetLocation found = engine::ChooseAssetLocation(dir);
        EXPECT_EQ(found.source, engine::AssetLocation::Source::BuildTree) << dir;
        EXPECT_EQ(found.assetDir, CORSAVO_ASSET_DIR) << dir;
        EXPECT_EQ(found.generatedAssetDir, CORSAVO_GENERATED_ASSET_DIR) << dir;
    }
}

TEST(BuildInfoTest, ATestRunFromTheBuildTreeFindsTheCheckoutsAssets) {
    const engine::AssetLocation& found = engine::DefaultAssetLocation();
    EXPECT_EQ(found.source, engine::AssetLocation::Source::BuildTree);
    EXPECT_TRUE(fs::is_regular_file(fs::path(found.assetDir) / "scenes" / "Start.json"));
}

}  // namespace
