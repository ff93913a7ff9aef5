#pragma once
// Top-level windows: the game's main window and its procedure.
//
// SDL backend: an SDL window; its handle is the SDL_Window pointer (so the
// message boxes can be owned by it).  Headless: a window record in memory
// that has the focus from the moment it is shown.  The host decorates
// windows itself, so a window's outer rectangle is its client rectangle.
#include <cstdint>

#include "platform/geometry/Rect.h"
#include "platform/window/WindowMessages.h"

namespace plat {

using WndProc = LResult (*)(WindowHandle hwnd, uint32_t message, WParam wParam, LParam lParam);

enum : uint32_t {
    WS_CAPTION = 0x00C00000,
    WS_SYSMENU = 0x00080000,
};

class Window {
public:
    // Creates a hidden window of the given outer rectangle; the procedure
    // receives WM_CREATE before this returns (an answer of -1 refuses the
    // window).  Null on failure.
    static WindowHandle Create(const char* title, uint32_t style, int x, int y, int width, int height, WndProc proc);
    // Shows the window and activates it (WM_ACTIVATE).
    static void Show(WindowHandle hwnd);
    // WM_DESTROY reaches the procedure, then the window is gone.
    static bool Destroy(WindowHandle hwnd);
    static bool IsWindow(WindowHandle hwnd);
    // The first window that still exists, or null.
    static WindowHandle Main();

    // Calls the window's procedure at once (SendMessage).
    static LResult Send(WindowHandle hwnd, uint32_t message, WParam wParam, LParam lParam);
    // The default processing: WM_CLOSE destroys the window; everything else
    // answers 0.
    static LResult DefWindowProc(WindowHandle hwnd, uint32_t message, WParam wParam, LParam lParam);
    // The window's procedure (GetWindowLong GWL_WNDPROC), and replacing it
    // (SetWindowLong): the old one, or null when there is no such window.
    static WndProc GetProc(WindowHandle hwnd);
    static WndProc SetProc(WindowHandle hwnd, WndProc proc);

    static uint32_t GetStyle(WindowHandle hwnd);
    static void SetStyle(WindowHandle hwnd, uint32_t style);
    // The outer rectangle for a client rectangle (the same rectangle here).
    static Rect AdjustWindowRect(const Rect& client, uint32_t style);
    static void SetPos(WindowHandle hwnd, int x, int y, int width, int height);
    static Rect GetRect(WindowHandle hwnd);
    static Rect DesktopRect();
    // Exclusive full screen (ignored while TAVU_WINDOWED=1 keeps windows).
    static void SetFullScreen(WindowHandle hwnd, bool on);
    // TAVU_WINDOWED=1: full screen is asked for but a window is kept.
    static bool KeepsWindowed();
    static bool IsFullScreen(WindowHandle hwnd);

    // The window with the keyboard focus (null while another program has it).
    static WindowHandle GetFocus();
    static void SetCapture(WindowHandle hwnd);
    static void ReleaseCapture();
    static WindowHandle GetCapture();
    // SetCursor(NULL) hides the pointer over the window.
    static void SetCursorVisible(bool visible);
    static bool IsCursorVisible();
    static Point ScreenToClient(WindowHandle hwnd, Point screen);
    static Point ClientToScreen(WindowHandle hwnd, Point client);
    // The pointer's position on the screen (GetCursorPos).  SDL asks the
    // host; headless it is where the last pointer event left it
    // (NotePointer, called by the input translation with the event's
    // window and client position).
    static Point GetCursorPos();
    static void NotePointer(WindowHandle hwnd, Point client);

    // The backend's own window (SDL_Window*), null when headless.
    static void* Native(WindowHandle hwnd);
    // The window of an SDL window id (null when none).
    static WindowHandle FromNativeId(uint32_t id);
};

}  // namespace plat
