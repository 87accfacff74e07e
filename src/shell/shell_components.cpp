// The shell's component types, by the names its scene and template files use.
#include "shell/shell_components.h"

#include "engine/core/component_registry.h"
#include "shell/ad_manager.h"
#include "shell/att_manager.h"
#include "shell/click_corrector.h"
#include "shell/interface_agreement.h"
#include "shell/interface_scene.h"
#include "shell/pop_up_controller.h"
#include "shell/safe_area_checker.h"
#include "shell/shell_test_app.h"
#include "shell/start_cover_controller.h"
#include "shell/zorvik_animation_controller.h"
#include "shell/zorvik_first_scene_checker.h"

// Ties each component class to the string that scene and template files use for it. Changing a
// string here breaks the files that still hold the old one, even if the class keeps its name, so
// both have to change together.
void RegisterShellComponents(engine::ComponentRegistry& registry) {
    registry.Add<ZorvikFirstSceneChecker>("ZorvikFirstSceneChecker");
    registry.Add<InterfaceScene>("InterfaceScene");
    // Registered as itself, the base class serves as a plain pop-up: the back key can cancel it,
    // and closing destroys its object unless destroyWhenClosed is false.
    registry.Add<PopUpController>("PopUpController");
    registry.Add<StartCoverController>("StartCoverController");
    registry.Add<ZorvikAnimationController>("ZorvikAnimationController");
    registry.Add<SafeAreaChecker>("SafeAreaChecker");
    registry.Add<ClickCorrector>("ClickCorrector");
    registry.Add<InterfaceAgreement>("InterfaceAgreement");
    registry.Add<AdManager>("AdManager");
    registry.Add<AttManager>("AttManager");
    registry.Add<ShellTestApp>("ShellTestApp");
}
