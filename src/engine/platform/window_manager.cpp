// Asking X for its window manager.
#include "engine/platform/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL fills the structure according to the version it finds here, so this must come before the
    // query.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return true;
    // An EWMH window manager names its check window on the root window.
    Display* display = info.info.x11.display;
    // True means look up without creating: if no client has ever named this atom, no window
    // manager has announced itself.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                &count, &after, &data);
    // A missing property still returns Success, so the type and the count of one window id are
    // checked too.
    bool present = rc == Success && type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    return present;
#else
    (void)window;
    return true;
#endif
}

}  // namespace engine
