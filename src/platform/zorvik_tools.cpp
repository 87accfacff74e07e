// The general tools.
#include "platform/zorvik_tools.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/url.h"
#include "engine/core/world.h"
#include "engine/render/text_renderer.h"
#include "shell/zorvik_app.h"

namespace {

constexpr char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The six bits of a Base64 character, or -1.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 2]);
        out += BASE64_ALPHABET[(chunk >> 18) & 63];
        out += BASE64_ALPHABET[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? BASE64_ALPHABET[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? BASE64_ALPHABET[chunk & 63] : '=';
    }
    return out;
}

/// The decoded bytes; nullopt for anything but standard padded Base64.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int padding = 0;
        uint32_t chunk = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                // Padding only at the very end: "x=" is fine, "=x" is not.
                if (k == 2 && text[i + 3] != '=') return std::nullopt;
                ++padding;
                chunk <<= 6;
                continue;
            }
            int value = Base64Value(c);
            if (value < 0 || padding > 0) return std::nullopt;
            chunk = (chunk << 6) | static_cast<uint32_t>(value);
        }
        out += static_cast<char>((chunk >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((chunk >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(chunk & 0xFF);
    }
    return out;
}

/// The marks that close a phrase; a line never starts with one.
constexpr char32_t CLOSING_MARKS[] = {U'\u3002', U'\uFF0C', U'\u201D', U'\uFF09',
                                      U'\u300B', U'\u2022', U'\u300D', U'\u3001'};

bool IsClosingMark(char32_t c) {
    return std::find(std::begin(CLOSING_MARKS), std::end(CLOSING_MARKS), c) != std::end(CLOSING_MARKS);
}

}  // namespace

// --- Store page and e-mail -------------------------------------------------

void ZorvikTools::RequestRate() {
    ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) {
        engine::Log::Error("ZorvikTools: RequestRate without an application object");
        return;
    }
    const std::string link = app->GetAppRateLink();
    if (link.empty()) return;
    app->GetWorld().GetHost().OpenUrl(link);
}

std::string ZorvikTools::EscapeEmailPart(std::string_view text) {
    std::string escaped = engine::EscapeUrlPart(text);
    std::string out;
    for (char c : escaped) {
        if (c == '+') out += "%20";
        else out += c;
    }
    return out;
}

void ZorvikTools::RequestSendEmail(const std::string& email, const std::string& subject, const std::string& body) {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        engine::Log::Error("ZorvikTools: RequestSendEmail without a world");
        return;
    }
    world->GetHost().OpenUrl("mailto:" + engine::EscapeMailAddress(email) + "?subject=" + EscapeEmailPart(subject) +
                             "&body=" + EscapeEmailPart(body));
}

// --- Base64 and files -----------------------------------------------------

std::string ZorvikTools::ToBase64(std::string_view value) { return EncodeBase64(value); }

std::string ZorvikTools::FromBase64(std::string_view value) {
    std::optional<std::string> bytes = DecodeBase64(value);
    if (!bytes) return "";
    // Read as UTF-8 text: malformed bytes become U+FFFD, so what comes back is
    // always valid text (it may end up in a JSON file or on a label).
    std::string text;
    for (char32_t c : engine::DecodeUtf8(*bytes)) text += engine::EncodeUtf8(c);
    return text;
}

std::string ZorvikTools::FileToBase64(const std::string& filePath) {
    if (filePath.empty()) return "";
    try {
        std::ifstream file(filePath, std::ios::binary);
        if (!file) return "";
            // GCC 12 sees a null buffer pointer in the inlined streambuf code that
            // cannot be null here (the stream opened); its warning is a known false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
#pragma GCC diagnostic pop
        if (file.bad()) return "";
        return EncodeBase64(bytes);
    } catch (const std::exception&) {
        // A folder opens as a file here and fails only when read.
        return "";
    }
}

bool ZorvikTools::SaveFileFromBase64String(std::string_view data, const std::string& filePath) {
    std::optional<std::string> bytes = DecodeBase64(data);
    if (!bytes || filePath.empty()) return false;
    std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    file.close();
    return !file.fail();
}

// --- Integers -------------------------------------------------------------

int32_t ZorvikTools::ToBigEndian(int32_t value) {
    if constexpr (std::endian::native == std::endian::big) return value;
    auto u = static_cast<uint32_t>(value);
    u = (u >> 24) | ((u >> 8) & 0x0000FF00u) | ((u << 8) & 0x00FF0000u) | (u << 24);
    return static_cast<int32_t>(u);
}

int32_t ZorvikTools::ToIntFromBigEndian(std::span<const uint8_t> bytes) {
    uint32_t u = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    return static_cast<int32_t>(u);
}

std::array<uint8_t, 4> ZorvikTools::Crc32(std::span<const uint8_t> bytes) {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    crc = ~crc;
    return {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16), static_cast<uint8_t>(crc >> 8),
            static_cast<uint8_t>(crc)};
}

// --- Integer lists --------------------------------------------------------

std::string ZorvikTools::ImplodeIntegerList(std::string_view glue, const std::vector<int32_t>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += glue;
        out += std::to_string(items[i]);
    }
    return out;
}

std::vector<int32_t> ZorvikTools::ExplodeIntegerList(char separator, std::string_view text) {
    std::vector<int32_t> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // A leading '+' is a decimal sign too; from_chars knows only '-'.
        std::string_view digits = !piece.empty() && piece.front() == '+' ? piece.substr(1) : piece;
        int32_t value = 0;
        auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || error != std::errc() || rest != digits.data() + digits.size() ||
            (digits.size() != piece.size() && digits.front() == '-')) {
            return {};
        }
        out.push_back(value);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// --- Chinese and Japanese line breaks -------------------------------------

std::string ZorvikTools::FormatChineseOrJapaneseText(std::string_view text, int charsPerLine) {
    // By characters, not UTF-16 units, so a character outside the basic plane
    // is never cut in two by a break.
    const std::u32string chars = engine::DecodeUtf8(std::string(text));
    // A line of no characters has no meaning; rather one per line than a division by zero.
    charsPerLine = std::max(charsPerLine, 1);
    std::string out;
    int shift = 0;
    bool pending = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        out += engine::EncodeUtf8(chars[i]);
        const int index = static_cast<int>(i);
        const bool lineEnds = pending || (index - shift) % charsPerLine == charsPerLine - 1;
        if (lineEnds && i + 1 < chars.size() && IsClosingMark(chars[i + 1])) {
            pending = true;
            ++shift;
            continue;
        }
        if (lineEnds) out += '\n';
        pending = false;
    }
    return out;
}

// --- Geometry -------------------------------------------------------------

float ZorvikTools::SignedAngle(engine::Vec2 from, engine::Vec2 to) {
    const double lengths = std::sqrt(double(from.x) * from.x + double(from.y) * from.y) *
                           std::sqrt(double(to.x) * to.x + double(to.y) * to.y);
    if (lengths == 0) return 0;
    const double cosine = std::clamp((double(from.x) * to.x + double(from.y) * to.y) / lengths, -1.0, 1.0);
    const double degrees = std::acos(cosine) * 180 / std::numbers::pi;
    const double cross = double(from.x) * to.y - double(from.y) * to.x;
    return static_cast<float>(cross < 0 ? -degrees : degrees);
}

// --- Scene objects --------------------------------------------------------

void ZorvikTools::ShuffleChildren(engine::SceneObject& parent) {
    const int count = static_cast<int>(parent.ChildCount());
    std::vector<int> shuffled(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) shuffled[static_cast<size_t>(i)] = i;
    Shuffle(shuffled);

    // Worked out on the list first: for each value from the last down, the
    // child at the value's first position moves to the value's index.
    std::vector<engine::SceneObject*> order;
    for (int i = 0; i < count; ++i) order.push_back(&parent.Child(static_cast<size_t>(i)));
    for (int v = count - 1; v >= 0; --v) {
        auto found = std::find(shuffled.begin(), shuffled.end(), v);
        const auto p = found == shuffled.end() ? 0 : found - shuffled.begin();
        engine::SceneObject* moved = order[static_cast<size_t>(p)];
        order.erase(order.begin() + p);
        order.insert(order.begin() + v, moved);
    }

    // The engine appends a child that changes parent, so passing every child,
    // in the new order, through a holder as active as the parent rebuilds the
    // order without activating or deactivating anything.
    engine::World& world = parent.GetWorld();
    engine::SceneObject& holder = world.CreateObject("ShuffleChildren");
    holder.SetActive(parent.ActiveInHierarchy());
    for (engine::SceneObject* child : order) {
        child->SetParent(&holder, false);
        child->SetParent(&parent, false);
    }
    world.Destroy(holder);
}

void ZorvikTools::DeleteAllChildren(engine::SceneObject& parent) {
    std::vector<engine::Handle<engine::SceneObject>> children;
    for (size_t i = 0; i < parent.ChildCount(); ++i) children.emplace_back(&parent.Child(i));
    for (const auto& child : children) {
        if (engine::SceneObject* object = child.Get()) object->GetWorld().Destroy(*object);
    }
}

// --- Strings and paths ----------------------------------------------------

std::string ZorvikTools::RemovePrefix(std::string_view text, std::string_view prefix) {
    if (!prefix.empty() && text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return std::string(text);
}

std::string ZorvikTools::RemoveSuffix(std::string_view text, std::string_view suffix) {
    if (!suffix.empty() && text.ends_with(suffix)) text.remove_suffix(suffix.size());
    return std::string(text);
}

std::string ZorvikTools::RemovePrefixAndSuffix(std::string_view text, std::string_view prefix,
                                               std::string_view suffix) {
    return RemoveSuffix(RemovePrefix(text, prefix), suffix);
}

std::string ZorvikTools::GetFileNameFromPath(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// --- Platform queries and the app's features ------------------------------

int32_t ZorvikTools::GetAndroidSdkLevel() {
    // There is no Android Java bridge on this platform, so the query fails as it would there.
    return -1;
}

std::unique_ptr<AppFeatures> ZorvikTools::CreateSpecificAppFeatures() {
    const auto* found = GetDerivedAppClass<AppFeatures>();
    if (found == nullptr) {
        engine::Log::Error("ZorvikTools: no AppFeatures subclass is registered; the app offers no languages");
        return nullptr;
    }
    return found->create();
}

std::mt19937& ZorvikTools::RandomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

int ZorvikTools::RandomRange(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(RandomEngine());
}
