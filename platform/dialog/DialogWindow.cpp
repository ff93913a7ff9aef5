/*
 * Runs a fixed-size progress dialog whose group frame, status area, progress bar and buttons the
 * caller lays out before Run. Run pumps window events, turning Enter, Esc, closing and button
 * releases into command ids for onCommand. It loops until m_bClosing becomes true or a termination
 * signal arrives. With no window, status and progress go to stderr, and Run sends the default
 * command, then cancel unless that closed it.
 */
#include "platform/dialog/DialogWindow.h"

#include <cstdio>
#include <vector>

#include "platform/dialog/ToolWindow.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/TextCodec.h"

namespace plat {

struct DialogWindow::Impl {
    struct Button {
        int id;
        std::string text;
        Rect rc;
    };
    int width = 0, height = 0;
    Rect group{}, status{}, progress{};
    std::vector<Button> buttons;
    // A command fires only when the button released over is the one pressed.
    int pressed = -1;  // button held by the mouse
    std::unique_ptr<ToolWindow> window;
};

DialogWindow::DialogWindow(const std::string& caption, int width, int height)
    : m_impl(std::make_unique<Impl>()), m_caption(caption)
{
    m_impl->width = width;
    m_impl->height = height;
    m_impl->window = std::make_unique<ToolWindow>(caption, width, height);
}

DialogWindow::~DialogWindow() = default;

WindowHandle DialogWindow::Handle() const { return m_impl->window->Handle(); }

void DialogWindow::SetGroup(Rect rc) { m_impl->group = rc; }
void DialogWindow::SetStatusArea(Rect rc) { m_impl->status = rc; }
void DialogWindow::SetProgressArea(Rect rc) { m_impl->progress = rc; }

void DialogWindow::AddButton(int id, const std::string& text, Rect rc) { m_impl->buttons.push_back({id, text, rc}); }

void DialogWindow::SetStatus(const std::string& text, const std::string& said)
{
    // What is said is printed headless even when the status text is unchanged; only a change
    // redraws.
    if (Handle() == nullptr && !said.empty())
        std::fprintf(stderr, "%s: %s\n", m_caption.c_str(), TextCodec::ToShown(said, TextEncoding::Utf8).c_str());
    if (text == m_status)
        return;
    m_status = text;
    Redraw();
}

void DialogWindow::SetProgressRange(int low, int high)
{
    m_low = low;
    // A high below low collapses the range to zero span; resetting m_printedTenth makes the next
    // position print.
    m_high = high > low ? high : low;
    m_printedTenth = -1;
    Redraw();
}

void DialogWindow::SetProgress(int position)
{
    m_pos = position < m_low ? m_low : position > m_high ? m_high : position;
    PrintProgress();
    Redraw();
}

void DialogWindow::PrintProgress()
{
    if (Handle() != nullptr)
        return;
    // Headless: one line per tenth of the range, and at both ends.
    const int span = m_high - m_low;
    // 10LL keeps the product from overflowing int: range 0..200 at 45 gives 450 / 200 = tenth 2. A
    // zero span counts as tenth 10, so it prints once.
    const int tenth = span > 0 ? static_cast<int>(10LL * (m_pos - m_low) / span) : 10;
    if (tenth == m_printedTenth)
        return;
    m_printedTenth = tenth;
    std::fprintf(stderr, "%s: progress %d of %d..%d\n", m_caption.c_str(), m_pos, m_low, m_high);
}

void DialogWindow::Redraw()
{
    ToolWindow& w = *m_impl->window;
    if (!w.IsOpen())
        return;
    w.Fill({0, 0, m_impl->width, m_impl->height}, 0xECE9D8);
    w.Outline(m_impl->group, 0xA0A0A0);
    w.Text(m_status, m_impl->status, 0);
    const Rect& p = m_impl->progress;
    w.Fill(p, 0xFFFFFF);
    w.Outline(p, 0x787878);
    const int span = m_high - m_low;
    if (span > 0) {
        // The bar fills the inside, 2 pixels in on each side, in proportion: 204 wide at halfway
        // gives 200 * 1 / 2 = 100 pixels.
        int fill = static_cast<int>(static_cast<long long>(p.right - p.left - 4) * (m_pos - m_low) / span);
        w.Fill({p.left + 2, p.top + 2, p.left + 2 + fill, p.bottom - 2}, 0x316AC5);
    }
    for (const Impl::Button& b : m_impl->buttons) {
        const bool down = b.id == m_impl->pressed;
        w.Fill(b.rc, down ? 0xC8C8C4 : 0xF4F3EE);
        w.Outline(b.rc, 0x5A5A5A);
        w.Text(b.text, b.rc, 1);
    }
    w.Present();
}

void DialogWindow::Run(const std::function<void(int)>& onCommand, int defaultId, int cancelId)
{
    m_bClosing = false;
    ToolWindow& w = *m_impl->window;
    if (w.IsOpen()) {
        Redraw();
        // Ctrl-C or SIGTERM closes it as the cancel button would.
        while (!m_bClosing && TerminationSignal::Requested() == 0) {
            ToolEvent e;
            if (!w.WaitEvent(e, 100))
                continue;
            int command = 0;
            if (e.kind == ToolEvent::Close) {
                command = cancelId;
            } else if (e.kind == ToolEvent::KeyDown && e.key == ToolEvent::Enter) {
                command = defaultId;
            } else if (e.kind == ToolEvent::KeyDown && e.key == ToolEvent::Escape) {
                command = cancelId;
            } else if (e.kind == ToolEvent::ButtonDown || e.kind == ToolEvent::ButtonUp) {
                int hit = -1;
                for (const Impl::Button& b : m_impl->buttons)
                    if (e.x >= b.rc.left && e.x < b.rc.right && e.y >= b.rc.top && e.y < b.rc.bottom)
                        hit = b.id;
                if (e.kind == ToolEvent::ButtonDown) {
                    m_impl->pressed = hit;
                } else {
                    // Pressing on one button and releasing on another, or outside, sends nothing.
                    if (hit != -1 && hit == m_impl->pressed)
                        command = hit;
                    m_impl->pressed = -1;
                }
                Redraw();
            } else if (e.kind == ToolEvent::Window) {
                Redraw();
            }
            // Command 0 means no command, so a button with id 0 never reaches onCommand.
            if (command != 0)
                onCommand(command);
        }
        return;
    }
    // Headless: the default command runs first, then cancel unless the default closed the dialog.
    onCommand(defaultId);
    if (!m_bClosing)
        onCommand(cancelId);
}

}  // namespace plat
