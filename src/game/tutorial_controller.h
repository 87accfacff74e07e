// Fills the tutorial panel for the level's kind of tutorial: shows that kind's
// illustration and its explanation text from the catalogue.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"

class TextProvider;

class TutorialController : public engine::Component {
public:
    enum class TutorialType {
        None = 0,
        RedCross = 1,
        FixedCannon = 2,
        AutoCannon = 3,
        HommingCannon = 4,
        TripleCannon = 5,
        BurstCannon = 6
    };

    /// Shows the kind's illustration and text; None (or any other value) does nothing.
    void Initialize(TutorialType tutorialType);
    /// True when the kind is not None and the level's tutorial has not been seen.
    static bool ShouldShowTutorial(TutorialType tutorialType, int levelIndex);
    /// The catalogue id of the kind's explanation; "" for None.
    static std::string TextId(TutorialType tutorialType);

    static void Describe(engine::TypeBuilder<TutorialController>& type) {
        type.Field("RedCross", &TutorialController::redCross)
            .Field("FixedCannon", &TutorialController::fixedCannon)
            .Field("AutoCannon", &TutorialController::autoCannon)
            .Field("HommingCannon", &TutorialController::hommingCannon)
            .Field("TripleCannon", &TutorialController::tripleCannon)
            .Field("BurstCannon", &TutorialController::burstCannon)
            .Field("description", &TutorialController::description);
    }

private:
    engine::Handle<engine::SceneObject> redCross;
    engine::Handle<engine::SceneObject> fixedCannon;
    engine::Handle<engine::SceneObject> autoCannon;
    engine::Handle<engine::SceneObject> hommingCannon;
    engine::Handle<engine::SceneObject> tripleCannon;
    engine::Handle<engine::SceneObject> burstCannon;
    engine::Handle<engine::Text> description;
};

template <>
struct engine::EnumNames<TutorialController::TutorialType> {
    static constexpr std::pair<TutorialController::TutorialType, const char*> Values[] = {
        {TutorialController::TutorialType::None, "None"},
        {TutorialController::TutorialType::RedCross, "RedCross"},
        {TutorialController::TutorialType::FixedCannon, "FixedCannon"},
        {TutorialController::TutorialType::AutoCannon, "AutoCannon"},
        {TutorialController::TutorialType::HommingCannon, "HommingCannon"},
        {TutorialController::TutorialType::TripleCannon, "TripleCannon"},
        {TutorialController::TutorialType::BurstCannon, "BurstCannon"},
    };
};
