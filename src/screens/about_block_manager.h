// The about screen's list of blocks and its details overlay: builds one block
// object per block of the application's list, and acts on a block's details
// (reset the consent, copy the debug log, or show a licence in the overlay).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect_transform.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "shell/about_block.h"

class AboutBlockManager : public engine::Component {
public:
    static constexpr std::string_view DETAILS_GDPR = AboutBlock::DETAILS_GDPR;
    static constexpr std::string_view COPY_LOG = AboutBlock::COPY_LOG;

    /// Hides the overlay, which opens only from a block.
    void OnCreate() override;
    /// One object of the block template under `content` per block of the
    /// application's GetAppAboutBlocks(), in order; nothing without an
    /// application object or a template (logged).
    void InitializeBlocks();
    /// DETAILS_GDPR resets the consent; COPY_LOG copies the debug log and
    /// shows a short toast (a clipboard failure is logged and shows none);
    /// any other text opens in the overlay, scrolled to its top.
    void OnDetails(const std::string& detailsText);
    bool IsDetailsOverlayShown() const;
    void CloseDetailsOverlay();

    static void Describe(engine::TypeBuilder<AboutBlockManager>& type) {
        type.Field("content", &AboutBlockManager::content)
            .Field("blockTemplate", &AboutBlockManager::blockTemplate)
            .Field("detailsOverlay", &AboutBlockManager::detailsOverlay)
            .Field("scrollRectDetails", &AboutBlockManager::scrollRectDetails)
            .Field("textDetails", &AboutBlockManager::textDetails)
            .Field("buttonCloseDetails", &AboutBlockManager::buttonCloseDetails)
            .Method("CloseDetailsOverlay", &AboutBlockManager::CloseDetailsOverlay);
    }

private:
    void CopyLogToClipboard();

    engine::Handle<engine::RectTransform> content;
    engine::TemplateRef blockTemplate;
    engine::Handle<engine::SceneObject> detailsOverlay;
    engine::Handle<engine::ScrollView> scrollRectDetails;
    engine::Handle<engine::Text> textDetails;
    engine::Handle<engine::Button> buttonCloseDetails;
};
