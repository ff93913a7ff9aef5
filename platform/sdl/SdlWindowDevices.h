#pragma once
// The SDL backend's window devices: real windows with a renderer each
// (SdlScreen), the host's events, game controllers and joysticks
// (SdlJoysticks) and SDL's colour-key blit.  Its library registers it
// (WindowDevices) when linked into a program; Platform::Current() decides
// whether the program runs on it.
#include "platform/sdl/SdlJoysticks.h"
#include "platform/sdl/SdlScreen.h"
#include "platform/window/IWindowDevices.h"

namespace plat {

class SdlWindowDevices final : public IWindowDevices {
public:
    static SdlWindowDevices& Get();

    bool CreateWindow(const char* title, bool bordered, const Rect& rc, void*& native) override;
    void ShowWindow(void* native) override;
    void DestroyWindow(void* native) override;
    void SetBordered(void* native, bool bordered) override;
    void PlaceWindow(void* native, const Rect& rc) override;
    void SetFullScreen(WindowHandle hwnd, void* native, bool on, const Rect& rc) override;
    Point WindowPosition(void* native) override;
    uint32_t NativeWindowId(void* native) override;
    bool DesktopRect(Rect& rc) override;
    void CaptureMouse(bool on) override;
    void ShowCursor(bool visible) override;
    bool GlobalPointer(Point& p) override;

    bool Present(WindowHandle hwnd, void* native, const FrameView& frame) override;
    Point WindowToLogical(WindowHandle hwnd, Point p) override { return m_screen.WindowToLogical(hwnd, p); }
    Point LogicalToWindow(WindowHandle hwnd, Point p) override { return m_screen.LogicalToWindow(hwnd, p); }
    void PrepareWindow(WindowHandle hwnd, void* native) override;
    void ForgetWindow(WindowHandle hwnd) override { m_screen.Forget(hwnd); }

    void PumpEvents() override;
    bool WaitEvents(uint32_t ms) override;

    bool OpenJoystick(int id) override { return m_joysticks.Open(id); }
    bool ReadJoystick(int id, int& x, int& y, uint32_t& buttons) override
    {
        return m_joysticks.Read(id, x, y, buttons);
    }
    void CloseJoystick(int id) override { m_joysticks.Close(id); }

    std::unique_ptr<IColorKeyBlit> NewColorKeyBlit() override;

private:
    SdlScreen m_screen;
    SdlJoysticks m_joysticks;
};

}  // namespace plat
