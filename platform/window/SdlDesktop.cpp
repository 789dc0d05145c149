#include "platform/window/SdlDesktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Platform {

namespace {

// Whether a root window property lists the atom (any atom for None); false when it is missing.
bool RootListsAtom(Display* display, const char* property, Atom wanted)
{
    const Atom name = XInternAtom(display, property, True);
    if (name == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) != Success) {
        return false;
    }
    bool found = false;
    if (data && format == 32) {
        // Format 32 properties come as longs.
        const auto* atoms = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = wanted == None ? true : static_cast<Atom>(atoms[i]) == wanted;
        }
    }
    if (data) {
        XFree(data);
    }
    return found;
}

} // namespace

bool WindowManagerMakesFullscreen(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return true;
    }
    Display* display = info.info.x11.display;
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    // A manager announces itself on the root window and lists there what it supports.
    return fullscreen != None && RootListsAtom(display, "_NET_SUPPORTING_WM_CHECK", None) &&
           RootListsAtom(display, "_NET_SUPPORTED", fullscreen);
}

} // namespace Platform
