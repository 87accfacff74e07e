// Codecs of the composite field types.
#include "engine/core/field_codec.h"

#include <cctype>

namespace engine {

namespace {

// Used for one component of a vector or colour; `ptr` already names that element, so the error
// points at it, not at the whole array.
float Channel(const Json& v, LoadContext& ctx, const std::string& ptr) {
    if (!v.is_number()) throw ctx.Error(ptr, Expected("a number", v));
    return v.get<float>();
}

/// The single key of a reference object such as {"template": "X"}; null gives "".
std::string ReadTagged(const Json& v, const char* key, const char* what, LoadContext& ctx, const std::string& ptr) {
    // A caller can take "" to mean null, because an authored empty string is rejected further
    // down.
    if (v.is_null()) return "";
    // The size test rejects extra keys, so {"asset": "a.svg", "x": 1} fails although the wanted
    // key is there.
    if (!v.is_object() || v.size() != 1 || !v.contains(key)) {
        throw ctx.Error(ptr, std::string("expected {\"") + key + "\": " + what + "} or null, found " +
                                 (v.is_object() ? "an object with other keys" : JsonKindName(v)));
    }
    const Json& value = v.at(key);
    // From here on errors point inside the object, at the value of the key.
    std::string inner = ptr + "/" + key;
    if (!value.is_string()) throw ctx.Error(inner, Expected("a string", value));
    std::string text = value.get<std::string>();
    if (text.empty()) throw ctx.Error(inner, std::string("expected ") + what + ", found an empty string");
    return text;
}

/// Relative, no "..", no backslashes: an authored path stays inside the asset folder.
bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Walks the path segment by segment. The bound is <= so that a trailing slash yields one last
    // empty segment: "art/" has size 4, start becomes 4, and the empty part is refused. "a//b"
    // fails the same way.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// Stricter than the path check: with no dot or slash allowed, a name can only be a single file
// stem.
bool IsSafeName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        // The cast is needed because isalnum is undefined for negative char values, which bytes
        // above 127 may be.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FieldCodec<Vec2>::Read(const Json& v, Vec2& out, LoadContext& ctx, const std::string& ptr) {
    if (!v.is_array() || v.size() != 2) throw ctx.Error(ptr, Expected("[x, y]", v));
    // Both channels are read before the assignment, so an error in either leaves `out` as it was.
    out = {Channel(v[0], ctx, ptr + "/0"), Channel(v[1], ctx, ptr + "/1")};
}

void FieldCodec<Vec3>::Read(const Json& v, Vec3& out, LoadContext& ctx, const std::string& ptr) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) throw ctx.Error(ptr, Expected("[x, y] or [x, y, z]", v));
    // With two elements z keeps the value `out` already had, so a default set by the component
    // survives [x, y].
    out = {Channel(v[0], ctx, ptr + "/0"), Channel(v[1], ctx, ptr + "/1"),
           v.size() == 3 ? Channel(v[2], ctx, ptr + "/2") : out.z};
}

void FieldCodec<Color>::Read(const Json& v, Color& out, LoadContext& ctx, const std::string& ptr) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Both accepted sizes are odd, so the pair loop below can read s[i + 1] without running
        // past the end.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        // Alpha starts at 1 and stays there for the six-digit form.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = HexDigit(s[i]);
            int lo = HexDigit(s[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // Index i runs 1, 3, 5, 7 and maps to channel 0 to 3. In "#FF8000" the pair "80" at i
            // = 3 gives 8 * 16 + 0 = 128, so channel 1 is 128 / 255, about 0.502.
            if (ok) channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) throw ctx.Error(ptr, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        throw ctx.Error(ptr, Expected("a colour \"#RRGGBB\" or [r, g, b, a]", v));
    }
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        c[i] = Channel(v[i], ctx, ptr + "/" + std::to_string(i));
        // Array channels are already fractions; 255 is an error here, not full brightness.
        if (c[i] < 0 || c[i] > 1) throw ctx.Error(ptr + "/" + std::to_string(i), "colour channels go from 0 to 1");
    }
    out = {c[0], c[1], c[2], c[3]};
}

void FieldCodec<TemplateRef>::Read(const Json& v, TemplateRef& out, LoadContext& ctx, const std::string& ptr) {
    std::string name = ReadTagged(v, "template", "a template name", ctx, ptr);
    if (!name.empty()) {
        // The name is checked before it is built into a file path: "Boss" becomes
        // "templates/Boss.json", while "../Boss" never reaches the lookup.
        if (!IsSafeName(name)) throw ctx.Error(ptr + "/template", "a template name has only letters, digits, _ and -");
        if (!ctx.AssetExists("templates/" + name + ".json")) {
            throw ctx.Error(ptr + "/template", "no template \"" + name + "\" (templates/" + name + ".json)");
        }
    }
    // Reached with "" for null, which clears any earlier reference.
    out.name = name;
}

void FieldCodec<AssetRef>::Read(const Json& v, AssetRef& out, LoadContext& ctx, const std::string& ptr) {
    std::string path = ReadTagged(v, "asset", "a path below the asset folder", ctx, ptr);
    if (!path.empty()) {
        // The form of the path is tested first, so AssetExists is asked only about relative paths
        // without "..".
        if (!IsSafeRelativePath(path)) {
            throw ctx.Error(ptr + "/asset", "\"" + path + "\" must be a relative path inside the asset folder");
        }
        if (!ctx.AssetExists(path)) throw ctx.Error(ptr + "/asset", "no asset file \"" + path + "\"");
    }
    out.path = path;
}

// Outside the unnamed namespace because the Handle codec template in the header calls it. It
// checks only the form; whether the object exists is settled later, in the fixup that codec
// registers.
std::string ReadRefPath(const Json& v, LoadContext& ctx, const std::string& ptr) {
    return ReadTagged(v, "ref", "an object path", ctx, ptr);
}

}  // namespace engine
