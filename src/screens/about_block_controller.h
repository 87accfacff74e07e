// One block of the about screen's list, on the block template: shows the
// block's text, and on a tap hands its details to the list's handler or opens
// its web address.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"
#include "shell/about_block.h"

class AboutBlockController : public engine::Component {
public:
    /// Receives a block's details text (a licence or a marker).
    using DetailsHandler = std::function<void(const std::string&)>;

    /// Keeps the block and the handler, and shows the block's text.
    void InitializeBlock(AboutBlock block, DetailsHandler handler);
    /// Details first (to the handler; nothing without one), else the web
    /// address, else nothing.
    void OnClick();

    /// The block shown; none before InitializeBlock.
    const std::optional<AboutBlock>& Block() const { return block; }

    static void Describe(engine::TypeBuilder<AboutBlockController>& type) {
        type.Field("text", &AboutBlockController::text).Method("OnClick", &AboutBlockController::OnClick);
    }

private:
    engine::Handle<engine::Text> text;
    std::optional<AboutBlock> block;
    DetailsHandler detailsHandler;
};
