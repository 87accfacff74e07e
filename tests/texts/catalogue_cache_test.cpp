// The kept catalogues: what comes back is what the parse gave, rows, cells,
// templates and faults alike; an entry serves only the same bytes, name,
// syntax and program, and a damaged one is ignored and written again.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/build_info.h"
#include "support/temp_dir.h"
#include "texts/catalogue_cache.h"
#include "texts_test_support.h"

namespace {

using Syntax = TextCatalogue::Syntax;

// Templates of every kind, a consent row, languages of their own, and two faults.
const std::string SOURCE = R"({"rows": [
  {"id": "Plain", "texts": {"en": "Just {{braces}}", "es": "Solo", "ja": "only"}},
  {"id": "Mixed", "texts": {"en": "A{AppName}b{Link:c d}{Setting:APP_EMAIL}{Text:Plain}{LinkText:Plain}{Year}"}},
  {"id": "Consent", "kind": "consent", "texts": {"en": {"personalized": "P {StoreName}", "nonpersonalized": "N",
                                                        "unknown": "U", "change": "C {Version}"}}},
  {"id": "Odd", "texts": {"en": "kept", "xx": "no such language"}},
  {"texts": {"en": "no id"}}
]})";

/// Everything a lookup can see of a load, as one comparable text.
std::string Describe(const TextCatalogue::LoadResult& result) {
    std::string out;
    for (const std::string& id : result.catalogue->Ids()) {
        const TextCatalogue::Row* row = result.catalogue->Find(id);
        out += id + " kind " + std::to_string(static_cast<int>(row->kind)) + " cells " +
               std::to_string(row->cells.size()) + " of";
        // std::to_string turns each byte into a decimal number; streaming a uint8_t would put out
        // a raw character instead.
        for (uint8_t c : row->cellOf) out += " " + std::to_string(c);
        for (const auto& cell : row->cells) {
            for (const TextCatalogue::Template& t : cell) {
                // The brackets and bars keep neighbouring fields apart, so text that moved from
                // one piece to the next would still change the result.
                out += " [" + t.plain + "|" + std::to_string(t.literalSize);
                for (const auto& p : t.pieces) out += "|" + std::to_string(static_cast<int>(p.kind)) + ":" + p.value;
                out += "]";
            }
        }
        out += "\n";
    }
    // Errors are part of the text, so an entry that restored the rows but lost the faults would
    // not compare equal.
    for (const auto& e : result.errors) out += "error " + e.File() + " @ " + e.Pointer() + " : " + e.Message() + "\n";
    return out;
}

class CatalogueCacheTest : public testing::Test {
protected:
    // The temp folder exists but the folder below it does not, so storing an entry works only if
    // the cache creates it.
    CatalogueCacheTest() { CatalogueCache::SetFolder(cache.Path() + "/corsavo"); }
    // The folder setting is static and would otherwise outlive this test, still naming a directory
    // that is removed along with `cache`.
    ~CatalogueCacheTest() override { CatalogueCache::SetFolder(""); }
    TempDir cache;
};

TEST(ExecutableBuildIdTest, IsTheLinkersStampInHexAndTheSameEachTime) {
    const std::string& id = engine::ExecutableBuildId();
    // Sixteen hex digits are eight bytes of stamp.
    ASSERT_GE(id.size(), 16u) << "this build's linker stamps a build id";
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // Compares addresses, not text: both calls must return the very same string, so a caller may
    // hold on to the reference.
    EXPECT_EQ(&engine::ExecutableBuildId(), &id);
}

TEST_F(CatalogueCacheTest, AKeptCatalogueComesBackAsItWasParsed) {
    TextCatalogue::LoadResult parsed = TextCatalogue::Parse(SOURCE, "texts/test.json", Syntax::Templates);
    // The two faults are the unknown language code in "Odd" and the row without an id. They are
    // meant to be there, since faults must be kept as well.
    ASSERT_EQ(parsed.errors.size(), 2u) << Describe(parsed);
    // Makes sure that the hit further down can come only from the Store call in this test.
    EXPECT_FALSE(CatalogueCache::Find(SOURCE, "texts/test.json", Syntax::Templates)) << "nothing kept yet";
    ASSERT_TRUE(CatalogueCache::Store(SOURCE, "texts/test.json", Syntax::Templates, parsed));

    std::optional<TextCatalogue::LoadResult> kept = CatalogueCache::Find(SOURCE, "texts/test.json", Syntax::Templates);
    ASSERT_TRUE(kept);
    EXPECT_EQ(Describe(*kept), Describe(parsed));
    // "Mixed" has no Spanish text, so this asks for a language that has to fall back, and the kept
    // catalogue must do so just like the parsed one.
    EXPECT_EQ(kept->catalogue->Find("Mixed")->For(ZorvikLanguage::Spanish)[0].pieces.size(),
              parsed.catalogue->Find("Mixed")->For(ZorvikLanguage::Spanish)[0].pieces.size());

    // A changed file's entry replaces the one before; another file's stays.
    const std::string first = CatalogueCache::EntryPath(SOURCE, "texts/test.json", Syntax::Templates);
    // Same bytes under another name: the entry must be a separate one and must survive when
    // test.json is replaced.
    const std::string other = CatalogueCache::EntryPath(SOURCE, "texts/other.json", Syntax::Templates);
    ASSERT_TRUE(CatalogueCache::Store(SOURCE, "texts/other.json", Syntax::Templates, parsed));
    // A newline at the end changes the bytes but not the rows, so the new entry path can only be
    // due to the content.
    const std::string changed = SOURCE + "\n";
    ASSERT_TRUE(CatalogueCache::Store(changed, "texts/test.json", Syntax::Templates,
                                      TextCatalogue::Parse(changed, "texts/test.json", Syntax::Templates)));
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(CatalogueCache::EntryPath(changed, "texts/test.json", Syntax::Templates)));
    EXPECT_FALSE(CatalogueCache::Find(SOURCE, "texts/test.json", Syntax::Templates));
    // Stored again so that the lookups below have a matching entry to miss. Without it they would
    // pass merely because the original bytes had been replaced.
    ASSERT_TRUE(CatalogueCache::Store(SOURCE, "texts/test.json", Syntax::Templates, parsed));

    // Another file's bytes, name or syntax has no entry.
    EXPECT_FALSE(CatalogueCache::Find(SOURCE + " ", "texts/test.json", Syntax::Templates));
    // Uses a third name because other.json does have an entry for these bytes.
    EXPECT_FALSE(CatalogueCache::Find(SOURCE, "texts/third.json", Syntax::Templates));
    EXPECT_FALSE(CatalogueCache::Find(SOURCE, "texts/test.json", Syntax::Plain));
}

TEST_F(CatalogueCacheTest, ADamagedEntryIsIgnoredAndTheFileIsReadAndKeptAfresh) {
    TempDir assets;
    assets.Write("texts/catalogue.json", SOURCE);
    engine::World::Config config;
    config.assetDir = assets.Path();
    config.generatedAssetDir = assets.Path();
    // LoadAsset finds the file through the world's asset folders, so the world has to exist before
    // the first load.
    engine::World world(config);
    // The expected text comes from a direct parse, which does not depend on any kept entry.
    const std::string parsed = Describe(TextCatalogue::Parse(SOURCE, "texts/catalogue.json", Syntax::Templates));
    const std::string entry = CatalogueCache::EntryPath(SOURCE, "texts/catalogue.json", Syntax::Templates);
    ASSERT_FALSE(entry.empty());

    EXPECT_EQ(Describe(TextCatalogue::LoadAsset("texts/catalogue.json", Syntax::Templates)), parsed);
    ASSERT_TRUE(std::filesystem::exists(entry)) << "the first load keeps what it read";
    // The size of the undamaged entry is the measure for each rewrite below.
    const auto whole = std::filesystem::file_size(entry);

    // Reads the whole entry, lets `change` alter the bytes and writes them back over the old file.
    // The input stream is closed first because the same path is opened for writing.
    auto damage = [&](const std::function<void(std::string&)>& change) {
        std::ifstream in(entry, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        change(bytes);
        std::ofstream(entry, std::ios::binary | std::ios::trunc) << bytes;
    };
    // Flipping one bit in the middle leaves the length as it was, so a check of the size alone
    // would not notice it; the cut, the extra byte and the empty file change the length instead.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damages{
        {"cut off", [](std::string& b) { b.resize(b.size() / 2); }},
        {"one byte of a text changed", [](std::string& b) { b[b.size() / 2] ^= 0x20; }},
        {"a byte more", [](std::string& b) { b += '\0'; }},
        {"another format's magic", [](std::string& b) { b[0] = 'X'; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& [name, change] : damages) {
        SCOPED_TRACE(name);
        damage(change);
        // Find must refuse the damaged entry by itself. The load after it then has to read the
        // source file and store a new entry.
        EXPECT_FALSE(CatalogueCache::Find(SOURCE, "texts/catalogue.json", Syntax::Templates));
        EXPECT_EQ(Describe(TextCatalogue::LoadAsset("texts/catalogue.json", Syntax::Templates)), parsed);
        EXPECT_EQ(std::filesystem::file_size(entry), whole) << "written again whole";
        // The size alone proves little after the flipped byte, so the entry must also be found
        // again. This gives the next round a good entry to damage.
        EXPECT_TRUE(CatalogueCache::Find(SOURCE, "texts/catalogue.json", Syntax::Templates));
    }
}

// Having no folder is a normal state and not an error: there is no entry path, Store answers false
// and Find returns nothing, while parsing works as usual.
TEST(CatalogueCacheWithoutFolderTest, KeepsNothingAndLoadsAsBefore) {
    CatalogueCache::SetFolder("");
    TextCatalogue::LoadResult parsed = TextCatalogue::Parse(SOURCE, "texts/test.json", Syntax::Templates);
    EXPECT_EQ(CatalogueCache::EntryPath(SOURCE, "texts/test.json", Syntax::Templates), "");
    EXPECT_FALSE(CatalogueCache::Store(SOURCE, "texts/test.json", Syntax::Templates, parsed));
    EXPECT_FALSE(CatalogueCache::Find(SOURCE, "texts/test.json", Syntax::Templates));
}

}  // namespace
