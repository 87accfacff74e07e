// The base of an app's importers and exporters of line-oriented key:value
// text, with a sequential reader and readers of binary data. A subclass writes
// its fields with KeyValueToString/CreatePair and reads them back in the same
// order with ReadNextFieldFromData; it reads a whole file into temporaries
// and applies them only once every field has been read, so a bad line never
// leaves an import half applied. Nothing here throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

class ZorvikDataImporterExporter {
public:
    static constexpr char DATA_LINE_SEPARATOR_CHAR = '\n';
    static constexpr std::string_view DATA_LINE_SEPARATOR = "\n";
    static constexpr std::string_view BOOL_VALUE_TRUE = "true";
    static constexpr std::string_view BOOL_VALUE_FALSE = "false";
    static constexpr std::string_view APP_KEY_ID = "app";

    /// A cursor over bytes. A read that asks for more than is left reads
    /// nothing and marks the reader failed.
    class BinaryReader {
    public:
        explicit BinaryReader(std::span<const uint8_t> bytes) : bytes(bytes) {}
        size_t Remaining() const { return bytes.size() - position; }
        bool Failed() const { return failed; }
        /// False (and failed) when fewer than `count` bytes are left.
        bool Take(size_t count, std::span<const uint8_t>& out);

    private:
        std::span<const uint8_t> bytes;
        size_t position = 0;
        bool failed = false;
    };

    virtual ~ZorvikDataImporterExporter() = default;

    /// Text as read from a file, made ready for the readers: a UTF-8 byte-order
    /// mark removed and invalid UTF-8 replaced with U+FFFD. Line ends may be
    /// "\n" or "\r\n": lines are read trimmed.
    static std::string PrepareImportText(std::string_view raw);
    /// The 1-based number of the line that holds the character at `from`.
    static int LineNumberAt(std::string_view data, size_t from);

    /// Why the last export refused a pair ("" when none did): a key with ':' or
    /// a line break, a value with a line break, or a number that is not finite.
    const std::string& ExportError() const { return exportError; }
    void ClearExportError() { exportError.clear(); }

protected:
    /// key:value and a line break; "" (and ExportError) for a pair that would
    /// read back as other pairs.
    std::string CreatePair(std::string_view key, std::string_view value);
    /// name:value without a line break; "" (and ExportError) as above.
    std::string KeyValueToString(std::string_view name, std::string_view value);
    std::string KeyValueToString(std::string_view name, const char* value) {
        return KeyValueToString(name, std::string_view(value != nullptr ? value : ""));
    }
    std::string KeyValueToString(std::string_view name, int32_t value);
    /// Shortest form with '.'; refused when not finite.
    std::string KeyValueToString(std::string_view name, float value);
    /// RRGGBBAA in upper case.
    std::string KeyValueToString(std::string_view name, engine::Color value);
    std::string KeyValueToString(std::string_view name, bool value);
    /// name:Base64 of the file's bytes; nothing after the colon when it cannot be read.
    std::string KeyValueToStringFile(std::string_view name, const std::string& filePath);

    /// The next line, trimmed, from `from`, which moves past it; "" at the end.
    static std::string ReadNextLineFromData(std::string_view data, size_t& from);
    /// Splits at the first ':'; false with both empty when there is none.
    static bool ReadPairFromString(std::string_view line, std::string& key, std::string& value);
    static bool ReadNextPairFromData(std::string_view data, size_t& from, std::string& key, std::string& value);
    /// True only for a pair whose key is exactly `expectedKey`.
    static bool ReadNextValueFromData(std::string_view data, std::string_view expectedKey, size_t& from,
                                      std::string& value);
    /// The next line as `expectedKey`'s value; on any mismatch `value` takes
    /// `defaultValue` and the answer is false. The line is consumed either way.
    static bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& from,
                                      std::string& value, std::string_view defaultValue);
    /// Exactly "true" is true; "false" is false; anything else is a mismatch.
    static bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& from, bool& value,
                                      bool defaultValue);
    /// RRGGBBAA, or RRGGBB as opaque, in either case.
    static bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& from,
                                      engine::Color& value, engine::Color defaultValue);
    static bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& from, int32_t& value,
                                      int32_t defaultValue);
    static bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& from, float& value,
                                      float defaultValue);

    /// Two lower-case hex digits per byte.
    static std::string HexStringFromBytes(std::span<const uint8_t> bytes);
    /// `numBytes` bytes; empty, with the reader failed, for a negative count
    /// or more than is left.
    static std::vector<uint8_t> ReadBytesFromBinary(BinaryReader& reader, int64_t numBytes);
    /// As above, as UTF-8 text with invalid sequences replaced.
    static std::string ReadStringFromBinary(BinaryReader& reader, int64_t numBytes);
    /// Four bytes as a big-endian signed integer; 0, with the reader failed, when fewer are left.
    static int32_t ReadIntBigEndianFromBinary(BinaryReader& reader);

private:
    bool Refuse(std::string_view key, std::string_view value);

    std::string exportError;
};
