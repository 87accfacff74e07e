// One block of the about screen's list: its text, an optional details text (a
// licence or an action marker) and an optional web address. The application
// object answers the app's blocks; the about screen shows them.
#pragma once

#include <string>

struct AboutBlock {
    std::string Text;
    /// "" when the block has no details.
    std::string DetailsText;
    /// "" when the block opens no web page.
    std::string Url;
};
