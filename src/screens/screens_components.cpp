// The information screens' component types, by the names their scene and template files use.
#include "screens/screens_components.h"

#include "engine/core/component_registry.h"
#include "screens/about_block_controller.h"
#include "screens/about_block_manager.h"
#include "screens/interface_about.h"
#include "screens/interface_apps.h"
#include "screens/interface_feedback.h"
#include "screens/slot_app_controller.h"
#include "screens/slot_text_controller.h"
#include "screens/text_height_fitter.h"

// Ties each component type of these screens to the text name that stands for it in data. The
// strings must match the scene and template files: a class can be renamed in code alone, but
// changing its string means changing those files too. A new component of these screens needs its
// own line here.
void RegisterScreensComponents(engine::ComponentRegistry& registry) {
    registry.Add<AboutBlockController>("AboutBlockController");
    registry.Add<AboutBlockManager>("AboutBlockManager");
    registry.Add<InterfaceAbout>("InterfaceAbout");
    registry.Add<InterfaceFeedback>("InterfaceFeedback");
    registry.Add<InterfaceApps>("InterfaceApps");
    registry.Add<SlotAppController>("SlotAppController");
    registry.Add<SlotTextController>("SlotTextController");
    registry.Add<TextHeightFitter>("TextHeightFitter");
}
