/*
 * Holds posted messages in one first-in, first-out deque. Peek pumps host input before looking,
 * and Get loops on Peek, calling HostInput::Wait between tries, until a message arrives.
 */
#include "platform/window/MessageQueue.h"

#include <deque>

#include "platform/host/Clock.h"
#include "platform/window/HostInput.h"
#include "platform/window/Window.h"

namespace plat {

namespace {
std::deque<Msg>& Queue()
{
    // The deque is allocated once and never destroyed, so posting still finds it during static
    // destruction.
    static std::deque<Msg>& q = *new std::deque<Msg>;
    return q;
}
}  // namespace

void MessageQueue::Post(const Msg& msg) { Queue().push_back(msg); }

void MessageQueue::PostMessage(WindowHandle hwnd, uint32_t message, WParam wParam, LParam lParam)
{
    Post({hwnd, message, wParam, lParam, Clock::TimeGetTime()});
}

void MessageQueue::PostQuit(int exitCode)
{
    Post({nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0, Clock::TimeGetTime()});
}

bool MessageQueue::Peek(Msg* out, bool remove)
{
    HostInput::Pump();
    auto& q = Queue();
    if (q.empty())
        return false;
    if (out != nullptr)
        *out = q.front();
    if (remove)
        q.pop_front();
    return true;
}

bool MessageQueue::Get(Msg& out)
{
    // WM_QUIT is removed and copied to out like any other message; only the return value marks it.
    while (!Peek(&out, true))
        HostInput::Wait(10);
    return out.message != WM_QUIT;
}

LResult MessageQueue::Dispatch(const Msg& msg)
{
    // Messages with no window, such as WM_QUIT, reach no procedure and give 0.
    if (msg.hwnd == nullptr)
        return 0;
    return Window::Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

size_t MessageQueue::Count() { return Queue().size(); }

void MessageQueue::Clear() { Queue().clear(); }

}  // namespace plat
