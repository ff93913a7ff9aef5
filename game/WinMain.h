#pragma once
// The program entry: single instance, the media runtime check, the main
// window, start-up of the game object and the message loop.
#include <cstdint>
#include <string>

#include "platform/window/WindowMessages.h"

// argv as main received it: the program path and an optional program
// folder.  Returns the exit code.
int WinMain(int argc, char** argv);

// The start-up check of the media runtime: true when the game may run;
// otherwise its box has been shown.
bool CheckMediaVersion();

// One turn of the message loop: the idle step when no message waits,
// otherwise one message through the accelerators to the window procedure.
// False at WM_QUIT, with its exit code in code.
bool MessageLoopStep(int& code);

plat::LResult WndProc(plat::WindowHandle hwnd, uint32_t message, plat::WParam wParam, plat::LParam lParam);
bool CreateMainWindow();
// What the message object asks of the game: the window stored at creation,
// the quit scene on close, the active flag on activation.
void InstallMessageHooks();

// TAVU_VIRTUAL_CLOCK's value, MS or MS:PACE (MS 1 to 1000, PACE 0 to
// 1000, decimal digits alone): false, step and pace untouched, for any
// other text, a number beyond its range among them.
bool ReadVirtualClock(const char* value, uint32_t& step, uint32_t& pace);

// The name of the single-instance lock.
constexpr const char* INSTANCE_NAME = "Tavu";
