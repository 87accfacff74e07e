// The user's cache folder.
#include "engine/core/user_folders.h"

#include <cstdlib>

namespace engine {

std::string UserCacheFolder(std::string_view app) {
    // A relative $XDG_CACHE_HOME is invalid and is to be ignored.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    std::string base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        base = std::string(home) + "/.cache";
    } else {
        return "";
    }
    if (base.back() != '/') base += '/';
    return base + std::string(app);
}

}  // namespace engine
