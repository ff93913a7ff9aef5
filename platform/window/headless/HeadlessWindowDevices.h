#pragma once
// The window devices of a program without a display: windows are records
// in memory (Window), frames are kept (ScreenOutput), input comes from the
// scripted input alone, and no joystick is there.  Every call here answers
// that the host has nothing to offer (tests derive their recording devices
// from it).
#include "platform/window/IWindowDevices.h"

namespace plat {

class HeadlessWindowDevices : public IWindowDevices {
public:
    static HeadlessWindowDevices& Get();

    bool CreateWindow(const char* title, bool bordered, const Rect& rc, void*& native) override;
    void ShowWindow(void*) override {}
    void DestroyWindow(void*) override {}
    void SetBordered(void*, bool) override {}
    void PlaceWindow(void*, const Rect&) override {}
    void SetFullScreen(WindowHandle, void*, bool, const Rect&) override {}
    Point WindowPosition(void*) override { return {0, 0}; }
    uint32_t NativeWindowId(void*) override { return 0; }
    bool DesktopRect(Rect&) override { return false; }
    void CaptureMouse(bool) override {}
    void ShowCursor(bool) override {}
    bool GlobalPointer(Point&) override { return false; }

    bool Present(WindowHandle, void*, const FrameView&) override { return false; }
    Point WindowToLogical(WindowHandle, Point p) override { return p; }
    Point LogicalToWindow(WindowHandle, Point p) override { return p; }
    void PrepareWindow(WindowHandle, void*) override {}
    void ForgetWindow(WindowHandle) override {}

    void PumpEvents() override {}
    bool WaitEvents(uint32_t) override { return false; }

    bool OpenJoystick(int) override { return false; }
    bool ReadJoystick(int, int&, int&, uint32_t&) override { return false; }
    void CloseJoystick(int) override {}

    std::unique_ptr<IColorKeyBlit> NewColorKeyBlit() override { return nullptr; }
};

}  // namespace plat
