// Folders of the user's own, found the way the desktop expects.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The folder for files an app can always make again, "CACHE/app" where CACHE
/// is $XDG_CACHE_HOME when it is an absolute path, else ~/.cache; "" when
/// neither is known (no HOME). Nothing is created.
std::string UserCacheFolder(std::string_view app);

}  // namespace engine
