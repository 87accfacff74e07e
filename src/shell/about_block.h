// One block of the about screen's list: its text, an optional details text (a
// licence or an action marker) and an optional web address. The application
// object answers the app's blocks; the about screen shows them.
#pragma once

#include <string>
#include <string_view>

struct AboutBlock {
    /// Details that reset the advertising consent instead of opening the overlay.
    static constexpr std::string_view DETAILS_GDPR = "{link/gdpr}";
    /// Details that copy the debug log to the clipboard instead of opening the overlay.
    static constexpr std::string_view COPY_LOG = "{link/log}";

    /// Makes the text of the "(view details)" link in the current language.
    using ViewDetailsLinkSource = std::string (*)();

    /// A block with real details (neither "" nor a marker) shows its text, a
    /// spaced hyphen and the view-details link. A block with both details and
    /// an address is logged as an error and kept as it is: it acts as a details block.
    explicit AboutBlock(std::string text, std::string detailsText = "", std::string url = "");

    /// Whether `details` is one of the two action markers.
    static bool IsMarker(std::string_view details) { return details == DETAILS_GDPR || details == COPY_LOG; }
    /// The text catalogue installs its link when it is linked in, since the
    /// shell has no texts of its own; without one a block with details gets
    /// no link (logged once).
    static void SetViewDetailsLinkSource(ViewDetailsLinkSource source);

    std::string Text;
    /// "" when the block has no details.
    std::string DetailsText;
    /// "" when the block opens no web page.
    std::string Url;
};
