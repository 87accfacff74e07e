// The widgets' component types, by the names their scene and template files use.
#include "widgets/widgets_components.h"

#include "engine/core/component_registry.h"
#include "widgets/colour_chooser_page.h"
#include "widgets/data_page.h"
#include "widgets/dial_page.h"
#include "widgets/file_open_helper.h"
#include "widgets/gallery_panel.h"
#include "widgets/gesture_controller.h"
#include "widgets/holdable_button_page.h"
#include "widgets/holdable_drag_scroll_helper.h"
#include "widgets/interface_widgets.h"
#include "widgets/order_page.h"
#include "widgets/overlay_choose_color_item.h"
#include "widgets/overlay_choose_color_palette_controller.h"
#include "widgets/overlay_choose_colour.h"
#include "widgets/overlay_tab_controller.h"
#include "widgets/picture_page.h"
#include "widgets/tab_info.h"

// Each string is a literal kept apart from the class name, so renaming a class in code leaves the
// files valid, while changing a string breaks the files that use the old one. A new component
// needs its header included above and one line here, because the template call names the type
// itself.
void RegisterWidgetsComponents(engine::ComponentRegistry& registry) {
    registry.Add<TabInfo>("TabInfo");
    registry.Add<OverlayTabController>("OverlayTabController");
    // The spelling varies between Colour and Color from one class to the next. Each string repeats
    // its own class's spelling exactly, so evening them out here would change the names that files
    // must use.
    registry.Add<OverlayChooseColour>("OverlayChooseColour");
    registry.Add<OverlayChooseColorPaletteController>("OverlayChooseColorPaletteController");
    registry.Add<OverlayChooseColorItem>("OverlayChooseColorItem");
    registry.Add<HoldableButton>("HoldableButton");
    registry.Add<HoldableDragScrollHelper>("HoldableDragScrollHelper");
    registry.Add<InterfaceWidgets>("InterfaceWidgets");
    registry.Add<ColourChooserPage>("ColourChooserPage");
    registry.Add<HoldableButtonPage>("HoldableButtonPage");
    registry.Add<GestureController>("GestureController");
    registry.Add<FileOpenHelper>("FileOpenHelper");
    registry.Add<GalleryPanel>("GalleryPanel");
    registry.Add<DialPage>("DialPage");
    registry.Add<DataPage>("DataPage");
    registry.Add<PicturePage>("PicturePage");
    registry.Add<OrderPage>("OrderPage");
}
