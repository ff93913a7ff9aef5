#pragma once
// The main thread's message queue (PostMessage, PeekMessage, GetMessage,
// DispatchMessage).  Looking into the queue first pumps the host's input
// (SDL events or the scripted input, and the joysticks), so the window
// procedure sees input exactly where the game's message loop expects it.
#include <cstddef>

#include "platform/window/WindowMessages.h"

namespace plat {

class MessageQueue {
public:
    static void Post(const Msg& msg);
    static void PostMessage(WindowHandle hwnd, uint32_t message, WParam wParam, LParam lParam);
    // WM_QUIT with the exit code in wParam.
    static void PostQuit(int exitCode);
    // True when a message waits; it is copied to out (when not null) and,
    // with remove, taken from the queue.
    static bool Peek(Msg* out, bool remove);
    // Waits for a message; false when it is WM_QUIT.
    static bool Get(Msg& out);
    // Hands the message to its window's procedure.
    static LResult Dispatch(const Msg& msg);
    static size_t Count();
    static void Clear();
};

}  // namespace plat
