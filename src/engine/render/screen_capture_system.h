// Carries out the host's screen-capture requests: after the frame has been
// drawn and before it is presented, the drawn picture goes to the requested
// file and the requester hears how it went.
#pragma once

#include "engine/frame_order.h"

namespace engine {

class RenderSystem;

class ScreenCaptureSystem : public FrameSystem {
public:
    /// Keeps a reference; `render` must outlive this system. Add it to the
    /// world after the render system and before whatever presents the frame.
    explicit ScreenCaptureSystem(RenderSystem& render) : render(render) {}

    void Render(World& world) override;

private:
    RenderSystem& render;
};

}  // namespace engine
