#pragma once

namespace plat {

class ProcessExit {
public:
    // Ends the process at once with the given code: no static destructors,
    // no atexit handlers (standard output and error are flushed first, for
    // a second at most, and any message box on screen is closed).
    [[noreturn]] static void Now(int code);
};

}  // namespace plat
