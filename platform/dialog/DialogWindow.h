#pragma once
// A small fixed dialog: a caption, a group frame, one status line, a
// progress bar and push buttons, for programs that have no game window (the
// update patcher).
//
// SDL backend: a real window; buttons answer the mouse, Enter presses the
// default button and Esc (or closing the window) the cancel button.
// Headless backend: no window; what the caller says of a status and the
// progress are printed on stderr (as TextCodec::ToShown shows names), and Run
// presses the default button once by itself, then the cancel button.
#include <functional>
#include <memory>
#include <string>

#include "platform/dialog/MessageBox.h"
#include "platform/geometry/Rect.h"

namespace plat {

class DialogWindow {
public:
    DialogWindow(const std::string& caption, int width, int height);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    void SetGroup(Rect rc);
    void SetStatusArea(Rect rc);
    void SetProgressArea(Rect rc);
    void AddButton(int id, const std::string& text, Rect rc);

    // Both show at once, also while a command runs.  said: the line printed
    // for the status without a window ("" for none).
    void SetStatus(const std::string& text, const std::string& said = "");
    const std::string& Status() const { return m_status; }
    void SetProgressRange(int low, int high);
    void SetProgress(int position);
    int Progress() const { return m_pos; }

    // Runs until Close, or until a termination signal is noted
    // (TerminationSignal); every button press calls onCommand with its id.
    void Run(const std::function<void(int)>& onCommand, int defaultId, int cancelId);
    void Close() { m_bClosing = true; }

    // Owner for message boxes (null headless).
    WindowHandle Handle() const;

private:
    void Redraw();
    void PrintProgress();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_caption;
    std::string m_status;
    int m_low = 0, m_high = 100, m_pos = 0;
    int m_printedTenth = -1;
    bool m_bClosing = false;
};

}  // namespace plat
