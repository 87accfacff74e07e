/*
 * Turns typed fields into single lines of key:value text and back, and takes counted runs of bytes
 * from a binary buffer. On the way out the typed overloads end in the string_view form, where
 * Refuse checks the pair and leaves its reason in exportError. That reason outlives later good
 * pairs, so an export clears it first and looks at it last. On the way in a line becomes a pair,
 * the pair is matched to the expected key, and its text is parsed. The caller carries the offset
 * `from` between calls, so fields must be read in the order they were written.
 */
#include "widgets/zorvik_data_importer_exporter.h"

#include <charconv>
#include <cmath>

#include "platform/zorvik_tools.h"
#include "widgets/conversions.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamped to 0..1 (NaN as 0), then to the nearest byte, halves to even.
int ColorByte(float v) {
    // NaN is tested first because it compares false with both bounds and would reach the
    // conversion to int, which is undefined for it.
    float clamped = std::isnan(v) ? 0 : v < 0 ? 0 : v > 1 ? 1 : v;
    // With the default rounding mode 0.5 becomes 127.5 and then 128, written as 80 in hex.
    return static_cast<int>(std::nearbyint(clamped * 255.0f));
}

// Writes `out` only after every digit has passed, so a refused text leaves it alone. "FF8000"
// gives 1, 128/255 and 0, and alpha keeps its initial 1.
bool ParseColor(std::string_view text, engine::Color& out) {
    if (text.size() != 6 && text.size() != 8) return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        parts[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// The length of the valid UTF-8 sequence at `at`, or 0.
size_t Utf8Length(std::string_view s, size_t at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(at);
    if (c < 0x80) return 1;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only start overlong forms, and
    // 0xF5 and up would pass U+10FFFF; these all get 0.
    size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    // Must come before the loop: it keeps the reads of the following bytes inside `s`.
    if (length == 0 || at + length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    unsigned char second = byte(at + 1);
    if (c == 0xE0 && second < 0xA0) return 0;  // overlong
    if (c == 0xED && second > 0x9F) return 0;  // surrogates
    if (c == 0xF0 && second < 0x90) return 0;  // overlong
    if (c == 0xF4 && second > 0x8F) return 0;  // above U+10FFFF
    return length;
}

// Replaces one bad byte at a time and tries again at the next, so good text after a broken
// sequence survives. A three-byte sequence cut to E2 82 at the end becomes two replacement
// characters.
std::string ValidUtf8(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t at = 0; at < raw.size();) {
        size_t length = Utf8Length(raw, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(raw.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace

// The cursor moves only here. Comparing `count` with what is left, not adding it to `position`,
// cannot overflow. Failure sticks: after one short read even a smaller one is refused, so a caller
// may do several reads and check Failed() once. On success `out` is a view into the reader's
// bytes, not a copy.
bool ZorvikDataImporterExporter::BinaryReader::Take(size_t count, std::span<const uint8_t>& out) {
    if (failed || count > Remaining()) {
        failed = true;
        return false;
    }
    out = bytes.subspan(position, count);
    position += count;
    return true;
}

std::string ZorvikDataImporterExporter::PrepareImportText(std::string_view raw) {
    // The mark is itself valid UTF-8 and is not trimmed as space, so if left in it would become
    // part of the first key.
    if (raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    return ValidUtf8(raw);
}

int ZorvikDataImporterExporter::LineNumberAt(std::string_view data, size_t from) {
    int line = 1;
    for (size_t i = 0; i < from && i < data.size(); ++i) line += data[i] == DATA_LINE_SEPARATOR_CHAR ? 1 : 0;
    return line;
}

// A ':' in the value is allowed because reading splits at the first one. '\r' is refused along
// with '\n' since trimming would strip it from the end of a line.
bool ZorvikDataImporterExporter::Refuse(std::string_view key, std::string_view value) {
    std::string why;
    if (key.find(':') != std::string_view::npos) why = "contains ':'";
    else if (key.find_first_of("\r\n") != std::string_view::npos) why = "contains a line break";
    if (!why.empty()) {
        exportError = "the key \"" + std::string(key.substr(0, 40)) + "\" " + why;
        return true;
    }
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        exportError = "the value of \"" + std::string(key) + "\" contains a line break";
        return true;
    }
    return false;
}

// A refused pair adds nothing when appended, so the caller learns of it only from ExportError().
std::string ZorvikDataImporterExporter::CreatePair(std::string_view key, std::string_view value) {
    if (Refuse(key, value)) return "";
    return std::string(key) + ":" + std::string(value) + std::string(DATA_LINE_SEPARATOR);
}

std::string ZorvikDataImporterExporter::KeyValueToString(std::string_view name, std::string_view value) {
    if (Refuse(name, value)) return "";
    return std::string(name) + ":" + std::string(value);
}

std::string ZorvikDataImporterExporter::KeyValueToString(std::string_view name, int32_t value) {
    // The temporary string lives until the call returns, so the view into it stays valid.
    return KeyValueToString(name, std::string_view(std::to_string(value)));
}

std::string ZorvikDataImporterExporter::KeyValueToString(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        exportError = "the value of \"" + std::string(name) + "\" is not a finite number";
        return "";
    }
    return KeyValueToString(name, std::string_view(Conversions::FloatToString(value)));
}

std::string ZorvikDataImporterExporter::KeyValueToString(std::string_view name, engine::Color value) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string hex;
    for (float part : {value.r, value.g, value.b, value.a}) {
        int b = ColorByte(part);
        // High half first: 128 gives '8' and then '0'.
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 15];
    }
    return KeyValueToString(name, std::string_view(hex));
}

std::string ZorvikDataImporterExporter::KeyValueToString(std::string_view name, bool value) {
    return KeyValueToString(name, value ? BOOL_VALUE_TRUE : BOOL_VALUE_FALSE);
}

std::string ZorvikDataImporterExporter::KeyValueToStringFile(std::string_view name, const std::string& filePath) {
    return KeyValueToString(name, std::string_view(ZorvikTools::FileToBase64(filePath)));
}

// A blank line and the end of the data both answer "", so compare `from` with the data's size to
// tell them apart.
std::string ZorvikDataImporterExporter::ReadNextLineFromData(std::string_view data, size_t& from) {
    if (from >= data.size()) return "";
    size_t end = data.find(DATA_LINE_SEPARATOR_CHAR, from);
    std::string_view line = data.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    // For "a:1\r\nb:2" read from 0 the separator is at 4, so `from` becomes 5. A last line without
    // a separator sets `from` to the size, which ends the reading.
    from = end == std::string_view::npos ? data.size() : end + 1;
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    return std::string(line);
}

bool ZorvikDataImporterExporter::ReadPairFromString(std::string_view line, std::string& key, std::string& value) {
    // "time:12:30" splits into "time" and "12:30". Spaces beside the colon are kept, so "a: 1" has
    // the value " 1", which the integer reader refuses.
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        key.clear();
        value.clear();
        return false;
    }
    key = std::string(line.substr(0, colon));
    value = std::string(line.substr(colon + 1));
    return true;
}

bool ZorvikDataImporterExporter::ReadNextPairFromData(std::string_view data, size_t& from, std::string& key,
                                                      std::string& value) {
    return ReadPairFromString(ReadNextLineFromData(data, from), key, value);
}

// `value` is filled even when the key differs, so it means something only when the answer is true.
// The line is used up regardless: if one field is missing, the next field's line is spent on it
// and later reads are off by one.
bool ZorvikDataImporterExporter::ReadNextValueFromData(std::string_view data, std::string_view expectedKey,
                                                       size_t& from, std::string& value) {
    std::string key;
    return ReadNextPairFromData(data, from, key, value) && key == expectedKey;
}

bool ZorvikDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                       size_t& from, std::string& value,
                                                       std::string_view defaultValue) {
    if (ReadNextValueFromData(data, expectedKey, from, value)) return true;
    value = std::string(defaultValue);
    return false;
}

bool ZorvikDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                       size_t& from, bool& value, bool defaultValue) {
    std::string text;
    if (ReadNextValueFromData(data, expectedKey, from, text) && (text == BOOL_VALUE_TRUE || text == BOOL_VALUE_FALSE)) {
        value = text == BOOL_VALUE_TRUE;
        return true;
    }
    value = defaultValue;
    return false;
}

bool ZorvikDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                       size_t& from, engine::Color& value, engine::Color defaultValue) {
    std::string text;
    if (ReadNextValueFromData(data, expectedKey, from, text) && ParseColor(text, value)) return true;
    value = defaultValue;
    return false;
}

bool ZorvikDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                       size_t& from, int32_t& value, int32_t defaultValue) {
    std::string text;
    if (ReadNextValueFromData(data, expectedKey, from, text) && !text.empty()) {
        const char* end = text.data() + text.size();
        int32_t parsed = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
        // Both tests are needed: `ec` catches 2147483648, which does not fit, and `ptr` catches
        // "12px", where parsing stops early.
        if (ec == std::errc() && ptr == end) {
            value = parsed;
            return true;
        }
    }
    value = defaultValue;
    return false;
}

bool ZorvikDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                       size_t& from, float& value, float defaultValue) {
    std::string text;
    if (ReadNextValueFromData(data, expectedKey, from, text) && Conversions::ParseFloat(text, value)) return true;
    // Also overwrites anything a failed parse may have left in `value`.
    value = defaultValue;
    return false;
}

std::string ZorvikDataImporterExporter::HexStringFromBytes(std::span<const uint8_t> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

std::vector<uint8_t> ZorvikDataImporterExporter::ReadBytesFromBinary(BinaryReader& reader, int64_t numBytes) {
    std::span<const uint8_t> taken;
    // The count is checked against what is left before anything is allocated.
    if (numBytes < 0 || !reader.Take(static_cast<size_t>(numBytes), taken)) {
        // Asking for one byte more than is left makes Take fail, which is how a negative count
        // marks the reader failed.
        if (numBytes < 0) reader.Take(reader.Remaining() + 1, taken);
        return {};
    }
    // Copies the bytes, so the result does not depend on the reader's buffer staying alive.
    return {taken.begin(), taken.end()};
}

std::string ZorvikDataImporterExporter::ReadStringFromBinary(BinaryReader& reader, int64_t numBytes) {
    std::vector<uint8_t> bytes = ReadBytesFromBinary(reader, numBytes);
    return ValidUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int32_t ZorvikDataImporterExporter::ReadIntBigEndianFromBinary(BinaryReader& reader) {
    std::span<const uint8_t> taken;
    // Zero is also a valid number, so only Failed() tells a short read from a stored 0.
    if (!reader.Take(4, taken)) return 0;
    return ZorvikTools::ToIntFromBigEndian(taken);
}
