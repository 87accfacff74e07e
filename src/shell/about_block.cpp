// The about screen's block and its view-details link.
#include "shell/about_block.h"

#include "engine/core/log.h"

namespace {

// Builds one about-screen entry, adding the link to the text at construction. The source must
// therefore be installed before blocks are built; a later install or language change leaves
// existing blocks as they are.
AboutBlock::ViewDetailsLinkSource viewDetailsLink = nullptr;
// Shared by all blocks, so a list of ten with details logs one error, not ten.
bool missingLinkLogged = false;

}  // namespace

void AboutBlock::SetViewDetailsLinkSource(ViewDetailsLinkSource source) { viewDetailsLink = source; }

AboutBlock::AboutBlock(std::string text, std::string detailsText, std::string url)
    : Text(std::move(text)), DetailsText(std::move(detailsText)), Url(std::move(url)) {
    if (!DetailsText.empty() && !Url.empty()) engine::Log::Error("AboutBlock. Error for " + Text);
    if (!DetailsText.empty() && !IsMarker(DetailsText)) {
        if (viewDetailsLink != nullptr) {
            Text += " - ";
            Text += viewDetailsLink();
        } else if (!missingLinkLogged) {
            missingLinkLogged = true;
            engine::Log::Error("AboutBlock: no text catalogue installed its view-details link");
        }
    }
}
