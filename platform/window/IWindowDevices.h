#pragma once
// What the host's window system and joysticks do for this unit: native
// windows, the frames shown in them, the host's events, the joysticks, and
// the host library's colour-key blit.  SDL's backend provides them
// (platform/sdl, registered through WindowDevices when a program links its
// window part); the headless form (platform/window/headless) answers
// "nothing here", and the callers keep their in-memory behaviour.
#include <cstdint>
#include <memory>

#include "platform/geometry/Rect.h"
#include "platform/image/PixelFormat.h"
#include "platform/window/IColorKeyBlit.h"
#include "platform/window/WindowMessages.h"

namespace plat {

class IWindowDevices {
public:
    virtual ~IWindowDevices() = default;

    // Windows.  A native window is the backend's own (SDL_Window*); the
    // window's handle is its native pointer when it has one.
    // False when the window cannot be made; native stays null headless.
    virtual bool CreateWindow(const char* title, bool bordered, const Rect& rc, void*& native) = 0;
    virtual void ShowWindow(void* native) = 0;
    virtual void DestroyWindow(void* native) = 0;
    virtual void SetBordered(void* native, bool bordered) = 0;
    // Size, then position.
    virtual void PlaceWindow(void* native, const Rect& rc) = 0;
    // Full screen over the window's display, or back to rc.
    virtual void SetFullScreen(WindowHandle hwnd, void* native, bool on, const Rect& rc) = 0;
    virtual Point WindowPosition(void* native) = 0;
    virtual uint32_t NativeWindowId(void* native) = 0;
    // The desktop's size; false when the backend has no desktop.
    virtual bool DesktopRect(Rect& rc) = 0;
    virtual void CaptureMouse(bool on) = 0;
    virtual void ShowCursor(bool visible) = 0;
    // The pointer on the screen; false when the backend does not know it.
    virtual bool GlobalPointer(Point& p) = 0;

    // Frames.  False when the window has no native window to show it in.
    virtual bool Present(WindowHandle hwnd, void* native, const FrameView& frame) = 0;
    virtual Point WindowToLogical(WindowHandle hwnd, Point p) = 0;
    virtual Point LogicalToWindow(WindowHandle hwnd, Point p) = 0;
    virtual void PrepareWindow(WindowHandle hwnd, void* native) = 0;
    virtual void ForgetWindow(WindowHandle hwnd) = 0;

    // Events: every pending host event goes through InputTranslator.
    virtual void PumpEvents() = 0;
    // Waits up to ms for a host event; false when the backend has none to
    // wait for (the caller sleeps instead).
    virtual bool WaitEvents(uint32_t ms) = 0;

    // Joysticks 0 and 1.  Open: true when the joystick was opened now
    // (false when it cannot be, or was open already).  Read: false when it
    // is not open (the state is left as it is).
    virtual bool OpenJoystick(int id) = 0;
    virtual bool ReadJoystick(int id, int& x, int& y, uint32_t& buttons) = 0;
    virtual void CloseJoystick(int id) = 0;

    // The host library's colour-key blit; null when it has none.
    virtual std::unique_ptr<IColorKeyBlit> NewColorKeyBlit() = 0;
};

}  // namespace plat
