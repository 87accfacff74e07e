// Small stateless helpers shared by the shell and its widgets: the store page
// and e-mail, Base64 and files, big-endian integers and CRC-32, integer lists
// as text, line breaking of Chinese and Japanese text, shuffles, operations on
// the children of a scene object, prefix and suffix removal, platform queries,
// and finding the app's AppFeatures subclass. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "platform/derived_classes.h"
#include "shell/app_features.h"

namespace engine {
class SceneObject;
}

class ZorvikTools {
public:
    /// Opens the app's store page (the application's rate link) with the
    /// system; nothing when there is no application object or the link is "".
    static void RequestRate();
    /// Opens "mailto:EMAIL?subject=S&body=B" with the system, subject and body
    /// escaped with EscapeEmailPart; the address itself is passed as it is.
    static void RequestSendEmail(const std::string& email, const std::string& subject, const std::string& body);
    /// The URL escaping of engine/url.h with every "+" then turned into "%20",
    /// so that mail programs show spaces (a "+" of the text is "%2B" by then).
    static std::string EscapeEmailPart(std::string_view text);

    /// The UTF-8 bytes of `value` in standard Base64.
    static std::string ToBase64(std::string_view value);
    /// Decodes standard Base64 (padding required, no other characters); ""
    /// for invalid input. The bytes are answered as they are, as UTF-8 text.
    static std::string FromBase64(std::string_view value);
    /// The Base64 of a file's bytes; "" for an empty path or a file that
    /// cannot be read.
    static std::string FileToBase64(const std::string& filePath);
    /// Writes the decoded bytes as the whole file; false, writing nothing, for
    /// invalid Base64, and false when the file cannot be written.
    static bool SaveFileFromBase64String(std::string_view data, const std::string& filePath);

    /// The value with its bytes in big-endian order.
    static int32_t ToBigEndian(int32_t value);
    /// Four bytes, most significant first. Callers pass exactly four.
    static int32_t ToIntFromBigEndian(std::span<const uint8_t> bytes);
    /// The CRC-32 of IEEE 802.3, most significant byte first.
    static std::array<uint8_t, 4> Crc32(std::span<const uint8_t> bytes);

    /// The decimal forms joined with `glue`.
    static std::string ImplodeIntegerList(std::string_view glue, const std::vector<int32_t>& items);
    /// The pieces between separators as 32-bit integers; an empty list for ""
    /// and when any piece is empty or not a decimal 32-bit integer.
    static std::vector<int32_t> ExplodeIntegerList(char separator, std::string_view text);

    /// Breaks UTF-8 Chinese or Japanese text after every `charsPerLine`
    /// characters (less than 1 counts as 1), keeping closing marks on the line
    /// they close; a text that fills its last line ends with a break too.
    static std::string FormatChineseOrJapaneseText(std::string_view text, int charsPerLine);

    template <class T>
    static bool In(const T& val, std::span<const T> values) {
        for (const T& v : values) {
            if (v == val) return true;
        }
        return false;
    }

    /// Permutes the first `maxSize` items (all for -1, or for more than there
    /// are) as one cycle: every one of them leaves its place.
    template <class T>
    static void Shuffle(std::vector<T>& list, int maxSize = -1) {
        int count = static_cast<int>(list.size());
        int n = maxSize < 0 || maxSize > count ? count : maxSize;
        while (n > 1) {
            --n;
            int k = RandomRange(0, n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
    /// Shuffles the items from `first` to `last`; nothing unless
    /// 0 <= first < last < count.
    template <class T>
    static void ShuffleInterval(std::vector<T>& list, int first, int last) {
        if (first < 0 || first >= last || last >= static_cast<int>(list.size())) return;
        for (int i = first; i <= last; ++i) {
            int k = RandomRange(first, last + 1);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(i)]);
        }
    }
    /// `length` items from `index`; the range must lie inside `data`.
    template <class T>
    static std::vector<T> SubArray(std::span<const T> data, size_t index, size_t length) {
        auto part = data.subspan(index, length);
        return std::vector<T>(part.begin(), part.end());
    }

    /// Degrees from `from` to `to`, -180 to 180, negative for a clockwise
    /// turn; 0 when either has no length.
    static float SignedAngle(engine::Vec2 from, engine::Vec2 to);

    /// Puts the children of `parent` into a shuffled order.
    static void ShuffleChildren(engine::SceneObject& parent);
    /// Destroys every present child of `parent` (at the end of the frame);
    /// children added during the call stay.
    static void DeleteAllChildren(engine::SceneObject& parent);

    static std::string RemovePrefix(std::string_view text, std::string_view prefix);
    static std::string RemoveSuffix(std::string_view text, std::string_view suffix);
    static std::string RemovePrefixAndSuffix(std::string_view text, std::string_view prefix, std::string_view suffix);
    /// The part after the last '/' (or '\\'); the whole path when it has none.
    static std::string GetFileNameFromPath(std::string_view path);

    /// The Android SDK level; -1 on a platform without Android.
    static int32_t GetAndroidSdkLevel();
    static bool IsIosWithAppTrackingTransparencySupport() { return false; }

    /// The first class registered under `Parent`, or nullptr when none is.
    template <class Parent>
    static const typename DerivedClasses<Parent>::ClassInfo* GetDerivedAppClass() {
        const auto& all = DerivedClasses<Parent>::All();
        return all.empty() ? nullptr : &all.front();
    }
    /// A new instance of the app's AppFeatures subclass; nullptr, with an
    /// error logged, when the app registered none.
    static std::unique_ptr<AppFeatures> CreateSpecificAppFeatures();

    /// The shuffles' generator; seeded from the system once per process.
    static std::mt19937& RandomEngine();
    /// Uniform in [min, max), min when the range is empty.
    static int RandomRange(int min, int max);
};
