// The about screen's blocks and details.
#include "screens/about_block_manager.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "platform/zorvik_toast.h"
#include "platform/zorvik_tools_plugin.h"
#include "screens/about_block_controller.h"
#include "shell/gdpr.h"
#include "shell/zorvik_app.h"
#include "texts/text_provider.h"

// Builds the block list from the application's data and acts on what a tapped block sends back.
// InitializeBlocks gives each block object a callback that leads to OnDetails, which tests for two
// marker texts before it treats the string as something to read. Whether the overlay is open is
// kept only in its own active flag, which the methods here set, clear and read. InitializeBlocks
// adds objects without removing earlier ones, so a second call would list the blocks twice.
void AboutBlockManager::OnCreate() {
    if (engine::SceneObject* overlay = detailsOverlay.Get()) overlay->SetActive(false);
}

void AboutBlockManager::InitializeBlocks() {
    const ZorvikApp* app = ZorvikApp::Instance();
    engine::RectTransform* parent = content.Get();
    if (app == nullptr || parent == nullptr || !blockTemplate.IsSet()) {
        engine::Log::Error("AboutBlockManager: no application object, content or block template; no blocks shown");
        return;
    }
    for (AboutBlock& block : app->GetAppAboutBlocks()) {
        engine::SceneObject* object = GetWorld().Instantiate(blockTemplate, &parent->Object());
        if (object == nullptr) return;  // Instantiate logged why; every other block would fail the same way
        object->SetLocalScale(engine::Vec3::One());
        auto* controller = object->GetComponent<AboutBlockController>();
        if (controller == nullptr) {
            engine::Log::Error("AboutBlockManager: template \"" + blockTemplate.name +
                               "\" has no AboutBlockController");
            // The object already hangs under the content, so it is removed before leaving;
            // otherwise an unfilled block would stay in the list.
            GetWorld().Destroy(*object);
            return;
        }
        // The block is moved out, so the loop must not read it after this call. The callback holds
        // a handle instead of a bare this, and does nothing when the handle no longer yields a
        // manager.
        controller->InitializeBlock(std::move(block),
                                    [self = engine::Handle<AboutBlockManager>(this)](const std::string& details) {
                                        if (AboutBlockManager* manager = self.Get()) manager->OnDetails(details);
                                    });
    }
}

void AboutBlockManager::OnDetails(const std::string& detailsText) {
    // The markers are compared as whole strings and before the overlay is touched; otherwise the
    // marker itself would appear as text.
    if (detailsText == DETAILS_GDPR) {
        Gdpr::ResetConsent();
        return;
    }
    if (detailsText == COPY_LOG) {
        CopyLogToClipboard();
        return;
    }
    engine::Text* label = textDetails.Get();
    engine::SceneObject* overlay = detailsOverlay.Get();
    // Both parts are checked before either changes, so the overlay is not opened over the text of
    // an earlier block.
    if (label == nullptr || overlay == nullptr) {
        engine::Log::Error("AboutBlockManager: the details overlay or its text is missing");
        return;
    }
    // The text is set only here, so the label keeps its drawn texture for as
    // long as the overlay shows it.
    label->SetText(detailsText);
    overlay->SetActive(true);
    // The scroll view is optional: without it the text still opens, only without the return to the
    // top.
    if (engine::ScrollView* scroll = scrollRectDetails.Get()) scroll->ScrollTo(0);
}

void AboutBlockManager::CopyLogToClipboard() {
    const ZorvikApp* app = ZorvikApp::Instance();
    if (app == nullptr) return;
    try {
        ZorvikToolsPlugin::CopyToClipboard(app->GetLogContents());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AboutBlockManager: the debug log could not be copied: ") + e.what());
        return;
    }
    // Reached only when the copy threw nothing, so the toast never reports a copy that failed with
    // an exception.
    if (ZorvikToast* toast = ZorvikToast::Instance())
        toast->ShowToast(TextProvider::GetText("LogCopiedToClipboard"), true);
}

// A missing overlay counts as closed, so a caller that asks before going back is not held on the
// screen.
bool AboutBlockManager::IsDetailsOverlayShown() const {
    const engine::SceneObject* overlay = detailsOverlay.Get();
    return overlay != nullptr && overlay->ActiveSelf();
}

void AboutBlockManager::CloseDetailsOverlay() {
    if (engine::SceneObject* overlay = detailsOverlay.Get()) overlay->SetActive(false);
}
