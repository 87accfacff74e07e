/*
 * Opens the sound chooser for a page and writes its results into text readouts. Open makes the
 * overlay and passes it the sound chosen last, along with callbacks for OK and deletion. These
 * update the chosen sound first, then show a result line and refresh the gallery list.
 */
#include "audio/sound_chooser_page.h"

#include <utility>

#include "audio/overlay_choose_sound_controller.h"
#include "audio/zorvik_audio_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

void SoundChooserPage::ShowGallery() {
    engine::Text* text = galleryReadout.Get();
    ZorvikAudioManager* manager = ZorvikAudioManager::Instance();
    if (text == nullptr || manager == nullptr) return;
    std::string names;
    for (const auto& sound : manager->GetExternalGallery())
        names += (names.empty() ? "" : ", ") + sound->FriendlyName();
    // The names come from the player, so markup is turned off before they are shown. Two sounds A
    // and B give "gallery: A, B"; none gives "gallery: empty".
    text->SetRichText(false);
    text->SetText("gallery: " + (names.empty() ? std::string("empty") : names));
}

void SoundChooserPage::Open() {
    engine::SceneObject* overlay = GetWorld().Instantiate(overlayTemplate, overlayParent.Get());
    if (overlay == nullptr) return;  // Instantiate logged why
    auto* chooser = overlay->GetComponent<OverlayChooseSoundController>();
    if (chooser == nullptr) {
        engine::Log::Error("SoundChooserPage: template \"" + overlayTemplate.name +
                           "\" has no OverlayChooseSoundController");
        // The overlay already exists in the scene here, so it must be removed or it would stay
        // there without a working chooser.
        GetWorld().Destroy(*overlay);
        return;
    }
    // The callbacks run long after Open has returned, when the page may be gone; each looks it up
    // again.
    engine::Handle<SoundChooserPage> self(this);
    auto show = [self](const std::string& line) {
        SoundChooserPage* page = self.Get();
        if (page == nullptr) return;
        if (engine::Text* t = page->readout.Get()) {
            t->SetRichText(false);
            t->SetText(line);
        }
        page->ShowGallery();
    };
    chooser->InitializeSoundOverlay(
        {}, title, chosen,
        [self, show](const std::shared_ptr<AudioElement>& sound) {
            // Cancel does not come through here, so it leaves the earlier choice. A null sound is
            // stored too, and the next Open then starts with nothing selected.
            if (SoundChooserPage* page = self.Get()) page->chosen = sound;
            show(sound != nullptr ? "ok " + sound->FriendlyName() : "ok none");
        },
        [self, show](const std::shared_ptr<AudioElement>& deleted, std::shared_ptr<AudioElement> substitute) {
            SoundChooserPage* page = self.Get();
            // Applied at once and not on OK: the sound has left the gallery even if the chooser is
            // cancelled afterwards.
            if (page != nullptr && page->chosen != nullptr && deleted != nullptr && page->chosen->IsSameAs(*deleted)) {
                page->chosen = std::move(substitute);
            }
            show("deleted " + (deleted != nullptr ? deleted->FriendlyName() : std::string("none")));
        },
        overlayBackground.Get());
}
