// Screen captures after drawing.
#include "engine/render/screen_capture_system.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/render/rgb_png.h"

namespace engine {

// Runs once a frame and does nothing unless the host holds a request. Otherwise it writes the
// picture as a PNG, logs a failure, and calls `done`, when there is one, on success and failure
// alike.
void ScreenCaptureSystem::Render(World& world) {
    std::optional<Host::CaptureRequest> request = world.GetHost().TakeCaptureRequest();
    if (!request) return;
    Host::CaptureResult result;
    result.written = WriteRgbPng(render.Renderer(), request->path, result.error);
    if (!result.written) Log::Error("screen capture " + request->path + ": " + result.error);
    if (request->done) request->done(result);
}

}  // namespace engine
