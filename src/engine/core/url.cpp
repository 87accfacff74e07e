// Address checks and escaping.
#include "engine/core/url.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace engine {

namespace {

// Decides whether an address may go to the system's opener, and escapes the parts that addresses
// are built from. The check goes through scheme, forbidden bytes, then address or host, and stops
// at the first failure with its reason. The escaping functions share IsUnreserved and
// AppendEscaped and differ in the extra bytes they let through. They work on raw text and must be
// applied once: a second pass turns "%20" into "%2520".
constexpr std::string_view OPENABLE_SCHEMES[] = {"http", "https", "mailto"};
constexpr char HEX[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The byte must be unsigned, so that both halves index HEX within 0 to 15; 0xC3 gives "%C3".
void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += HEX[c >> 4];
    out += HEX[c & 0xF];
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string& reason) {
    size_t colon = url.find(':');
    std::string scheme;
    bool wellFormed = colon != std::string_view::npos && colon > 0;
    for (size_t i = 0; wellFormed && i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        // A scheme starts with a letter, and digits or "+-." may follow. The loop stops at the
        // first bad byte.
        wellFormed = letter || (i > 0 && other);
        scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (!wellFormed) {
        reason = "it has no scheme";
        return false;
    }
    // "localhost:8080" gets this far, since "localhost" is a well-formed scheme, and is refused
    // here.
    if (std::find(std::begin(OPENABLE_SCHEMES), std::end(OPENABLE_SCHEMES), scheme) == std::end(OPENABLE_SCHEMES)) {
        reason = "the scheme \"" + scheme + "\" is not one of http, https and mailto";
        return false;
    }
    // An opener splits or cuts an address at these, so what it opened would
    // not be what was checked.
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted; as a signed char they would
        // compare below 0x20.
        if (c <= 0x20 || c == 0x7F) {
            reason = c == ' ' ? "it holds a space" : "it holds a control character";
            return false;
        }
    }
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "mailto") {
        if (rest.empty() || rest.front() == '?') {
            reason = "it has no address";
            return false;
        }
    } else if (!rest.starts_with("//") || rest.size() == 2 ||
               std::string_view("/?#").find(rest[2]) != std::string_view::npos) {
        reason = "it has no host";
        return false;
    }
    return true;
}

std::string EscapeMailAddress(std::string_view address) {
    std::string out;
    for (char ch : address) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || c == '@' || c == '+') out += ch;
        else AppendEscaped(out, c);
    }
    return out;
}

std::string EscapeUrlPart(std::string_view text) {
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // A literal '+' is escaped to "%2B", so it stays distinct from the '+' that stands for a
        // space.
        if (IsUnreserved(c)) out += ch;
        else if (c == ' ') out += '+';
        else AppendEscaped(out, c);
    }
    return out;
}

std::string FileUrl(std::string_view path) {
    if (path.empty()) return "";
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // A relative path would read as a host name ("file://shot.png"): refuse instead.
    if (ec || !absolute.is_absolute()) return "";
    std::string full = absolute.lexically_normal().string();
    std::string out = "file://";
    for (char ch : full) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) || c == '/') out += ch;
        else AppendEscaped(out, c);
    }
    return out;
}

}  // namespace engine
