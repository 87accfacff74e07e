// The UI's part in the frame: in phase 1, once the frame's input is applied
// and before any game code runs, it lays the canvases out and routes the
// pointers to the UI (so Input::PointerTakenByUi is ready for game code). The
// UI renderer lays the canvases out once more before drawing, since the frame's
// game code may have moved them.
#pragma once

#include <vector>

#include "engine/frame_order.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_pointer_router.h"

namespace engine {

class UiSystem : public FrameSystem {
public:
    /// Asks Input to call back at the end of its BeginFrame; keeps no reference past this frame.
    void PollInput(World& world) override;
    /// Lays out every canvas for the platform's screen size and remakes DrawList.
    /// Main thread, outside pointer handlers.
    void Layout(World& world);
    /// The last Layout's graphics in draw order; valid until the next Layout or the end of the frame.
    const std::vector<UiDrawItem>& DrawList() const { return layout.Items(); }
    /// Forgets DrawList before destroyed objects go.
    void BeforeDestroys(World& world) override;
    /// Layout, then the pointer events of the frame's applied input; what PollInput arranges.
    void HandleInput(World& world);

private:
    UiLayoutCache layout;
    PointerRouter router;
};

}  // namespace engine
