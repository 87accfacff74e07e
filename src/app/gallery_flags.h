// The widgets gallery's development flags (--import, --export, --picture,
// --save-picture), carried out once the gallery's pages exist, so a headless
// run can check them. A failure names the file and ends the run with exit 1.
#pragma once

#include <string>

#include "app/command_line.h"

namespace engine {
class World;
}

class GalleryFlags {
public:
    explicit GalleryFlags(const Options& options) : options(options) {}

    bool Pending() const { return !done && Wanted(); }
    /// After a frame: carries the flags out when the pages are there. "" or the
    /// message of the first that failed.
    std::string AfterFrame(engine::World& world);
    /// At the end of the run: a message when the flags never found their pages.
    std::string AtEnd() const;

private:
    bool Wanted() const;

    const Options& options;
    bool done = false;
};
