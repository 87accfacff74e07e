// Web and file addresses as the system's URL opener gets them: which schemes
// may be handed over, the escaping of an address's parts, and the file
// address of a local path. The opener never sees a path or a scheme it was
// not meant to, and an address always travels as one argument.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Whether `url` may go to the system's opener by itself: http and https
/// addresses with a host, and mailto addresses with an address (scheme in any
/// case), with no space or control character anywhere. File addresses are
/// refused here; only FileUrl makes them. `reason` says why not.
bool IsOpenableUrl(std::string_view url, std::string& reason);

/// Percent-encodes the UTF-8 bytes of `text` for a part of an address:
/// letters, digits and "-._~" stay, a space becomes "+", every other byte
/// "%" and two upper-case hex digits.
std::string EscapeUrlPart(std::string_view text);

/// The address part of a mailto address: letters, digits, "-._~", "@" and
/// "+" stay, every other byte is percent-encoded, so that an address holding
/// "?cc=" or "&" cannot add headers or recipients.
std::string EscapeMailAddress(std::string_view address);

/// "file://" and the absolute form of `path`, every byte outside letters,
/// digits, "-._~" and "/" percent-encoded, so no character of a file name can
/// end or change the address. "" for an empty path.
std::string FileUrl(std::string_view path);

}  // namespace engine
