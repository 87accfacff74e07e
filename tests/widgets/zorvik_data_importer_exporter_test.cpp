// Key:value text written and read back, its faults (colons, line breaks,
// bad colours, broken encodings), and the binary readers.
#include "widgets/zorvik_data_importer_exporter.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The protected operations, opened up for the tests.
class Codec : public ZorvikDataImporterExporter {
public:
    using ZorvikDataImporterExporter::CreatePair;
    using ZorvikDataImporterExporter::HexStringFromBytes;
    using ZorvikDataImporterExporter::KeyValueToString;
    using ZorvikDataImporterExporter::ReadBytesFromBinary;
    using ZorvikDataImporterExporter::ReadIntBigEndianFromBinary;
    using ZorvikDataImporterExporter::ReadNextFieldFromData;
    using ZorvikDataImporterExporter::ReadNextLineFromData;
    using ZorvikDataImporterExporter::ReadNextPairFromData;
    using ZorvikDataImporterExporter::ReadPairFromString;
    using ZorvikDataImporterExporter::ReadStringFromBinary;
};

TEST(DataImporterExporterTest, AValueKeepsItsColonsAndLinesReadTrimmed) {
    Codec codec;
    // CreatePair ends its line itself, so the next pair can be appended directly.
    std::string data = codec.CreatePair("url", "https://example.com:8080/a") + "  name : Ada \r\n" + "no pair here\n";
    size_t from = 0;
    std::string key, value;
    ASSERT_TRUE(Codec::ReadNextPairFromData(data, from, key, value));
    EXPECT_EQ(key, "url");
    EXPECT_EQ(value, "https://example.com:8080/a");
    ASSERT_TRUE(Codec::ReadNextPairFromData(data, from, key, value));
    // The line is trimmed as a whole and then split at its first colon. Spaces around the colon
    // are not trimmed, so they stay with the key and the value.
    EXPECT_EQ(key, "name ");
    EXPECT_EQ(value, " Ada");
    // A line without a colon fails and clears both outputs, so nothing is left over from the pair
    // before.
    EXPECT_FALSE(Codec::ReadNextPairFromData(data, from, key, value));
    EXPECT_EQ(key, "");
    EXPECT_EQ(value, "");
    // Past the end: empty lines, and `from` stays.
    EXPECT_EQ(Codec::ReadNextLineFromData(data, from), "");
    EXPECT_EQ(from, data.size());
}

TEST(DataImporterExporterTest, PairsThatWouldForgeOthersAreRefused) {
    Codec codec;
    // Reading splits at the first colon, so "a:b" would come back as key "a" with value "b:1".
    // Only keys are barred from holding one, as the address above shows for values.
    EXPECT_EQ(codec.KeyValueToString("a:b", "1"), "");
    EXPECT_NE(codec.ExportError().find("':'"), std::string::npos) << codec.ExportError();
    // Cleared between cases so that an earlier message cannot satisfy the next check.
    codec.ClearExportError();
    // Written out as it is, this value would read back as two pairs, the second being
    // "admin:true".
    EXPECT_EQ(codec.CreatePair("note", "line\nadmin:true"), "");
    EXPECT_NE(codec.ExportError().find("line break"), std::string::npos);
    codec.ClearExportError();
    // A lone carriage return counts as a line break, and keys are checked for it as well as
    // values.
    EXPECT_EQ(codec.KeyValueToString("k\r", "v"), "");
    codec.ClearExportError();
    EXPECT_EQ(codec.KeyValueToString("ratio", std::numeric_limits<float>::quiet_NaN()), "");
    EXPECT_FALSE(codec.ExportError().empty());
    codec.ClearExportError();
    // Floats are written in short form, not as 0.100000001.
    EXPECT_EQ(codec.KeyValueToString("ratio", 0.1f), "ratio:0.1");
    EXPECT_EQ(codec.KeyValueToString("on", true), "on:true");
    EXPECT_EQ(codec.KeyValueToString("n", int32_t{-3}), "n:-3");
    EXPECT_EQ(codec.ExportError(), "");
}

TEST(DataImporterExporterTest, ColoursKeepTheirAlphaAndBadDigitsGiveTheDefault) {
    Codec codec;
    std::string line = codec.KeyValueToString("tint", engine::Color{1, 0.5f, 0, 0.5f});
    // The digits are red, green, blue, alpha. 0.5 * 255 is 127.5, which rounds up to 128, or 80 in
    // hex.
    EXPECT_EQ(line, "tint:FF800080");
    std::string data = line + "\ntint:00ff00\ntint:GG0000\ntint:12345\nnext:1\n";
    size_t from = 0;
    engine::Color c;
    const engine::Color fallback{0, 0, 0, 0};
    ASSERT_TRUE(Codec::ReadNextFieldFromData(data, "tint", from, c, fallback));
    // Eight bits cannot hold 0.5 exactly, so it comes back as 128 / 255, about 0.502.
    EXPECT_NEAR(c.a, 128 / 255.0, 1e-6);
    ASSERT_TRUE(Codec::ReadNextFieldFromData(data, "tint", from, c, fallback));
    // Six digits carry no alpha and mean opaque. Lower case digits are accepted.
    EXPECT_EQ(c, (engine::Color{0, 1, 0, 1}));
    // "GG" is not hex. The next line fails for its length, five digits being neither six nor
    // eight.
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "tint", from, c, fallback));
    EXPECT_EQ(c, fallback);
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "tint", from, c, fallback));
    // Each line was consumed, good or bad.
    int32_t n = 0;
    EXPECT_TRUE(Codec::ReadNextFieldFromData(data, "next", from, n, 9));
    EXPECT_EQ(n, 1);
    // Out-of-range components are clamped, not wrapped.
    EXPECT_EQ(codec.KeyValueToString("c", engine::Color{1.01f, -1, std::numeric_limits<float>::quiet_NaN(), 1}),
              "c:FF0000FF");
}

TEST(DataImporterExporterTest, ATypedFieldThatDoesNotFitTakesTheDefaultAndTheNextReadMovesOn) {
    // The reads below follow the order of these lines, since one shared offset moves through the
    // text.
    std::string data = "count:twelve\ncount:2147483648\non:TRUE\non:true\nname:x\nratio:1e39\n";
    size_t from = 0;
    int32_t count = 0;
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "count", from, count, 7));
    EXPECT_EQ(count, 7);
    // One more than the largest 32-bit signed value, so it is refused rather than wrapped to a
    // negative count.
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "count", from, count, 7));
    // Starts as true so that the check for false proves the default was written.
    bool on = true;
    // Booleans are matched by case, so "TRUE" does not count as true.
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "on", from, on, false));
    EXPECT_FALSE(on);
    EXPECT_TRUE(Codec::ReadNextFieldFromData(data, "on", from, on, false));
    EXPECT_TRUE(on);
    std::string name;
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "title", from, name, "none"));
    EXPECT_EQ(name, "none");
    float ratio = 0;
    EXPECT_FALSE(Codec::ReadNextFieldFromData(data, "ratio", from, ratio, 0.5f));
    // 1e39 is above the largest float, about 3.4e38, so the default stands and not infinity.
    EXPECT_EQ(ratio, 0.5f);
}

TEST(DataImporterExporterTest, ImportTextLosesItsByteOrderMarkAndItsBrokenBytes) {
    std::string prepared = Codec::PrepareImportText("\xEF\xBB\xBFname:Zo\xC3\xAB\r\nbad:\xFF\xC3(\xED\xA0\x80\n");
    // Each broken byte becomes one replacement character, EF BF BD. FF gives one. C3 lacks its
    // second byte and gives one, while the "(" after it is kept. ED A0 80 encodes a surrogate,
    // which UTF-8 forbids, and gives three. The valid C3 AB and the line ending pass unchanged.
    EXPECT_EQ(prepared, "name:Zo\xC3\xAB\r\nbad:\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n");
    size_t from = 0;
    std::string value;
    EXPECT_TRUE(Codec::ReadNextFieldFromData(prepared, "name", from, value, ""));
    EXPECT_EQ(value, "Zo\xC3\xAB");
    // Line numbers start at 1, and the offset now stands at the start of the second line.
    EXPECT_EQ(Codec::LineNumberAt(prepared, from), 2);
}

TEST(DataImporterExporterTest, BinaryReadsNeverReadPastTheEnd) {
    const std::vector<uint8_t> bytes{0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFE, 'h', 'i'};
    Codec::BinaryReader reader(bytes);
    // The reader keeps its position between calls: two integers of four bytes and a string of two
    // use up all ten. FF FF FF FE is -2 in two's complement.
    EXPECT_EQ(Codec::ReadIntBigEndianFromBinary(reader), 256);
    EXPECT_EQ(Codec::ReadIntBigEndianFromBinary(reader), -2);
    EXPECT_EQ(Codec::ReadStringFromBinary(reader, 2), "hi");
    EXPECT_FALSE(reader.Failed());
    // Zero is also a valid value, so only Failed tells a read past the end from a stored 0.
    EXPECT_EQ(Codec::ReadIntBigEndianFromBinary(reader), 0);
    EXPECT_TRUE(reader.Failed());

    Codec::BinaryReader huge(bytes);
    // The low 32 bits of this count are all zero, so cutting it to 32 bits would turn it into an
    // empty read that succeeds.
    EXPECT_TRUE(Codec::ReadBytesFromBinary(huge, int64_t{1} << 40).empty());
    EXPECT_TRUE(huge.Failed());
    Codec::BinaryReader negative(bytes);
    EXPECT_TRUE(Codec::ReadBytesFromBinary(negative, -1).empty());
    EXPECT_TRUE(negative.Failed());
    Codec::BinaryReader shortInt(std::span<const uint8_t>(bytes.data(), 3));
    // Three bytes are one short of an integer, and no partial value is made from them.
    EXPECT_EQ(Codec::ReadIntBigEndianFromBinary(shortInt), 0);
    EXPECT_TRUE(shortInt.Failed());
    const std::vector<uint8_t> hex{0, 171, 255};
    // Two digits a byte in lower case, with the leading zero kept: 0 is "00" and 171 is "ab".
    EXPECT_EQ(Codec::HexStringFromBytes(hex), "00abff");
}

}  // namespace
