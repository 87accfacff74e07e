/*
 * Maps a tutorial kind to its illustration and text id, and switches the panel's contents on.
 * ShouldShowTutorial and TextId need no panel object; Initialize works on the handles held by this
 * component.
 */
#include "game/tutorial_controller.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_text.h"
#include "game/corsavo_app.h"
#include "texts/text_provider.h"

std::string TutorialController::TextId(TutorialType tutorialType) {
    switch (tutorialType) {
        case TutorialType::RedCross: return "TutorialRedCross";
        case TutorialType::FixedCannon: return "TutorialFixedCannon";
        case TutorialType::AutoCannon: return "TutorialAutoCannon";
        case TutorialType::HommingCannon: return "TutorialHommingCannon";
        case TutorialType::TripleCannon: return "TutorialTripleCannon";
        case TutorialType::BurstCannon: return "TutorialBurstCannon";
        case TutorialType::None: break;
    }
    // Reached for None and for a value outside the enum.
    return "";
}

bool TutorialController::ShouldShowTutorial(TutorialType tutorialType, int levelIndex) {
    // None is ruled out first, so the seen flag is not asked for a level without a tutorial.
    return tutorialType != TutorialType::None && !CorsavoApp::IsTutorialSeen(levelIndex);
}

// Illustrations are only switched on here, so the others must already be inactive for one to show
// alone.
void TutorialController::Initialize(TutorialType tutorialType) {
    const engine::Handle<engine::SceneObject>* illustration = nullptr;
    switch (tutorialType) {
        case TutorialType::RedCross: illustration = &redCross; break;
        case TutorialType::FixedCannon: illustration = &fixedCannon; break;
        case TutorialType::AutoCannon: illustration = &autoCannon; break;
        case TutorialType::HommingCannon: illustration = &hommingCannon; break;
        case TutorialType::TripleCannon: illustration = &tripleCannon; break;
        case TutorialType::BurstCannon: illustration = &burstCannon; break;
        case TutorialType::None: return;
    }
    // Still null only for a number that matches no enumerator.
    if (illustration == nullptr) return;
    // The picture and the text are independent: an empty handle for one does not hold back the
    // other.
    if (engine::SceneObject* shown = illustration->Get()) shown->SetActive(true);
    if (engine::Text* text = description.Get()) text->SetText(TextProvider::GetText(TextId(tutorialType)));
}
