#pragma once
// The backend of a program without a display: windows are records in
// memory (Window), frames are kept (ScreenOutput), sound is mixed on the
// program's clock (AudioMixer), message boxes are written and answered from
// a setting (MessageBoxService), dialogs follow their scripts.  Every call
// here answers that the host has nothing to offer (tests derive their
// recording backends from it).
#include "platform/dialog/IPlatformBackend.h"

namespace plat {

class HeadlessBackend : public IPlatformBackend {
public:
    static HeadlessBackend& Get();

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

    bool OpenAudio(uint32_t, AudioMixer&) override { return false; }
    void StartAudio() override {}

    int ShowMessageBox(WindowHandle, const char*, const char*, unsigned) override { return 0; }

    std::unique_ptr<IToolCanvas> OpenToolCanvas(const char*, int, int) override { return nullptr; }
    std::unique_ptr<IColorKeyBlit> NewColorKeyBlit() override { return nullptr; }
};

}  // namespace plat
