#pragma once
// Message boxes: one service, UTF-8 texts.
//
// SDL backend: a real modal box (works before any window exists and over a
// full-screen window), shown by a child process that ends with the program
// (BoxProcesses).  Headless backend, and a command-line program that asked
// for text only: never blocks; writes caption and text to stderr and to the
// record (in memory, and appended to the file named by TAVU_MSGBOX_LOG), and
// answers from TAVU_MSGBOX=yes|no|ok (default YES/OK); in the quiet mode
// (SetQuiet) it only counts the boxes it would have written.  Callable
// during static initialisation and from any thread.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Styles and answers keep the values the game's code was written against.
enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

using WindowHandle = void*;

struct MessageBoxRecord {
    std::string caption;
    std::string text;
    unsigned style = 0;
    int answer = 0;
};

class MessageBoxService {
public:
    // Shows the box and returns IDOK, IDYES or IDNO.
    static int Show(WindowHandle owner, const char* text, const char* caption, unsigned style);

    // Owner used when callers pass none (the main window once it exists).
    static void SetDefaultOwner(WindowHandle owner);
    static WindowHandle DefaultOwner();

    // A command-line program: every box is written and answered as headless
    // ones are, on either backend, so the program never waits on a box.
    static void SetTextOnly(bool on);

    // Headless: a fixed answer for YES/NO boxes overriding TAVU_MSGBOX
    // (IDYES, IDNO, or 0 to go back to the setting).
    static void SetHeadlessAnswer(int answer);

    // Headless answers without writing the box anywhere, counting it
    // instead (the fuzz targets: a damaged input shows boxes, and writing
    // them would take most of the time).  The record keeps them as ever.
    static void SetQuiet(bool on);
    // The boxes answered in the quiet mode so far.
    static uint64_t QuietCount();

    // The boxes shown so far in this process (both backends), the latest
    // 256 of them.
    static std::vector<MessageBoxRecord> Record();
    static void ClearRecord();
};

// The shape the game's code calls.
inline int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    return MessageBoxService::Show(owner, text, caption, style);
}

}  // namespace plat
