// A block of the about screen.
#include "screens/about_block_controller.h"

#include "engine/core/host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

// Keeps one block's data and the list's callback, and turns a tap into one action. InitializeBlock
// must run first: until then OnClick finds no block and returns.
void AboutBlockController::InitializeBlock(AboutBlock value, DetailsHandler handler) {
    block = std::move(value);
    detailsHandler = std::move(handler);
    if (engine::Text* label = text.Get()) {
        label->SetText(block->Text);
    } else {
        engine::Log::Error("AboutBlockController: " + Object().Path() + " has no text label");
    }
}

void AboutBlockController::OnClick() {
    if (!block) return;
    // Details win over the address: a block with both never opens its address, even when no
    // handler is set.
    if (!block->DetailsText.empty()) {
        if (detailsHandler) detailsHandler(block->DetailsText);
    } else if (!block->Url.empty()) {
        GetWorld().GetHost().OpenUrl(block->Url);
    }
}
