/*
 * Draws and runs the file-selection dialog, either in a ToolWindow or, when no window is open,
 * from the TAVU_BROWSE script. SetRows replaces the rows and resets the selection and scroll. Run
 * turns window events into host callbacks, edits of the name box or scrolling, and redraws after
 * each event. Nothing here sets m_bEnded except End, so a host callback must call End for Run to
 * return. m_bOk, set by End, is Run's result.
 */
#include "platform/dialog/BrowseWindow.h"

#include <cstdio>
#include <sstream>

#include "platform/dialog/ToolWindow.h"
#include "platform/host/Settings.h"
#include "platform/host/TextCodec.h"

namespace plat {

namespace {

// 245 x 169 dialog units of a 10-point system face: two pixels a unit.
constexpr int kUnit = 2;
// Dialog units to pixels, e.g. Units(7, 23, 231, 107) gives {14, 46, 476, 260}, the list's
// rectangle.
Rect Units(int x, int y, int w, int h) { return {x * kUnit, y * kUnit, (x + w) * kUnit, (y + h) * kUnit}; }
const Rect kList = Units(7, 23, 231, 107);
const Rect kFolder = Units(33, 7, 159, 12);
const Rect kUp = Units(199, 8, 16, 12);
const Rect kName = Units(53, 133, 128, 12);
const Rect kType = Units(53, 148, 128, 12);
const Rect kOk = Units(188, 134, 50, 11);
const Rect kCancel = Units(188, 148, 50, 11);
constexpr int kRowHeight = 20;
constexpr int kHeaderHeight = 20;
// The widths add to 440 of the list's 462 pixels, so the last column stops short of the list's
// right edge; a click past it still counts as column 2.
constexpr int kColumns[3] = {170, 100, 170};  // "Name", "Size" (right-aligned), "Date/Time"

// Half-open test: the right and bottom edges are outside.
bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

struct BrowseWindow::Impl {
    // Kept within 0 .. rows - 1 by the wheel handling in Run.
    int scroll = 0;  // first row shown
    std::unique_ptr<ToolWindow> window;
};

BrowseWindow::BrowseWindow(WindowHandle owner, const std::string& title, BrowseWindowHost* host)
    : m_impl(std::make_unique<Impl>()), m_host(host), m_title(title)
{
    (void)owner;
    // The owner is not used; the window is 490 x 338 pixels.
    m_impl->window = std::make_unique<ToolWindow>(title, 245 * kUnit, 169 * kUnit);
}

BrowseWindow::~BrowseWindow() = default;

WindowHandle BrowseWindow::Handle() const { return m_impl->window->Handle(); }

void BrowseWindow::SetRows(std::vector<BrowseRow> rows)
{
    m_rows = std::move(rows);
    // Old indices would point into the new rows, so selection and scroll start over.
    m_selRow = m_selCol = -1;
    m_impl->scroll = 0;
    // No window: the refill is listed on stderr so a script can see the names it may use.
    if (Handle() == nullptr) {
        std::fprintf(stderr, "%s: folder %s, type %s, %zu rows\n", m_title.c_str(), Shown(m_folder).c_str(),
                     m_filter.c_str(), m_rows.size());
        for (const BrowseRow& r : m_rows)
            std::fprintf(stderr, "%s: %s | %s | %s\n", m_title.c_str(), Shown(r.name).c_str(), r.size.c_str(),
                         r.time.c_str());
    }
}

std::string BrowseWindow::Shown(const std::string& name) const { return TextCodec::ToShown(name, m_nameEncoding); }

void BrowseWindow::SetSelection(int row, int column)
{
    m_selRow = row;
    m_selCol = column;
}

void BrowseWindow::End(bool ok)
{
    m_bEnded = true;
    m_bOk = ok;
}

void BrowseWindow::RunScript()
{
    const char* script = Settings::Get("TAVU_BROWSE");
    std::string text = script != nullptr ? script : "";
    // New lines become ";" so that both separators split at the getline below.
    for (char& c : text)
        if (c == '\n')
            c = ';';
    std::stringstream in(text);
    std::string cmd;
    // Index of the first row whose shown name matches exactly, so of duplicates the first wins; -1
    // when none does.
    auto find = [&](const std::string& name) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (Shown(m_rows[i].name) == name)
                return static_cast<int>(i);
        return -1;
    };
    // Once a host callback has ended the dialog, the commands left are not run.
    while (!m_bEnded && std::getline(in, cmd, ';')) {
        while (!cmd.empty() && cmd.front() == ' ')
            cmd.erase(cmd.begin());
        // A trailing "\r" comes from lines ended with CR LF.
        while (!cmd.empty() && (cmd.back() == ' ' || cmd.back() == '\r'))
            cmd.pop_back();
        const size_t sp = cmd.find(' ');
        const std::string verb = cmd.substr(0, sp);
        // The argument is everything after the first space, spaces included: "name my file.txt"
        // gives "my file.txt".
        const std::string arg = sp == std::string::npos ? "" : cmd.substr(sp + 1);
        // An unknown name is passed on as row -1, a click outside the rows; an unknown "dblclick"
        // name is dropped instead.
        if (verb == "click")
            m_host->OnRowClick(find(arg), 0);
        else if (verb == "dblclick" && find(arg) >= 0)
            m_host->OnRowDoubleClick(find(arg));
        else if (verb == "up")
            m_host->OnUp();
        else if (verb == "name")
            m_name = arg;
        else if (verb == "ok")
            m_host->OnOk();
        else if (verb == "cancel")
            m_host->OnCancel();
        else if (!verb.empty())
            std::fprintf(stderr, "%s: unknown browse command \"%s\"\n", m_title.c_str(), cmd.c_str());
    }
    // The host gets a chance to react to the cancel; if it still has not ended the dialog, it is
    // ended as cancelled.
    if (!m_bEnded)
        m_host->OnCancel();
    if (!m_bEnded)
        End(false);
}

std::vector<BrowseWindow::LabelPlace> BrowseWindow::Labels()
{
    return {{"Folder", Units(7, 8, 22, 10)},
            {"FileName (&N):", Units(7, 134, 45, 10)},
            {"FileType (&T):", Units(7, 147, 45, 10)}};
}

void BrowseWindow::Redraw()
{
    ToolWindow& w = *m_impl->window;
    if (!w.IsOpen())
        return;
    // Drawing order matters: each fill paints over what lay beneath, so outlines and text follow
    // their fills.
    w.Fill({0, 0, 245 * kUnit, 169 * kUnit}, 0xD4D0C8);
    const std::vector<LabelPlace> labels = Labels();
    // Only the folder label is drawn here; the other labels follow the buttons.
    w.Label(labels[0].text, labels[0].box, 0);
    w.Fill(kFolder, 0xFFFFFF);
    w.Outline(kFolder, 0x808080);
    w.Text(m_folder, kFolder, 0, m_nameEncoding);
    for (const auto& [rc, label] : {std::pair{kUp, "Up"}, std::pair{kOk, "Ok"}, std::pair{kCancel, "Cancel"}}) {
        w.Fill(rc, 0xECE9D8);
        w.Outline(rc, 0x404040);
        w.Text(label, rc, 1);
    }
    for (size_t i = 1; i < labels.size(); ++i)
        w.Label(labels[i].text, labels[i].box, 0);
    w.Fill(kName, 0xFFFFFF);
    w.Outline(kName, 0x808080);
    w.Text(m_name, kName, 0, m_nameEncoding);
    w.Fill(kType, 0xFFFFFF);
    w.Outline(kType, 0x808080);
    // The filter is drawn without the name encoding: it is the program's own text.
    w.Text(m_filter, kType, 0);

    // The list: a header, then owner-drawn cells.
    w.Fill(kList, 0xFFFFFF);
    static const char* heads[3] = {"Name", "Size", "Date/Time"};
    int x = kList.left;
    for (int c = 0; c < 3; ++c) {
        Rect h{x, kList.top, x + kColumns[c], kList.top + kHeaderHeight};
        w.Fill(h, 0xECE9D8);
        w.Outline(h, 0x808080);
        w.Text(heads[c], h, 0);
        x += kColumns[c];
    }
    // The clip keeps rows off the header and cuts the last, partly visible row at the list's
    // bottom.
    w.Clip({kList.left, kList.top + kHeaderHeight, kList.right, kList.bottom});
    for (size_t i = static_cast<size_t>(m_impl->scroll); i < m_rows.size(); ++i) {
        // With scroll 2, row 5 starts at 46 + 20 + 3 * 20 = 126. Rows start from 66 while below
        // 260, so at most 10 show, the tenth cut by the clip.
        const int top = kList.top + kHeaderHeight + static_cast<int>(i - m_impl->scroll) * kRowHeight;
        if (top >= kList.bottom)
            break;
        const std::string* cells[3] = {&m_rows[i].name, &m_rows[i].size, &m_rows[i].time};
        x = kList.left;
        for (int c = 0; c < 3; ++c) {
            // One pixel larger than the cell, grey, outlined by the row's state.
            Rect cell{x - 1, top - 1, x + kColumns[c] + 1, top + kRowHeight + 1};
            uint32_t outline = 0xFFFFFF;
            if (static_cast<int>(i) == m_selRow)
                outline = c == m_selCol ? 0xCCCCCC : 0x777777;
            w.Fill(cell, 0x888888);
            w.Outline(cell, outline);
            // Alignment 2 for the "Size" column, which the column comment calls right-aligned;
            // only the name column uses the host's encoding.
            w.Text(*cells[c], {x, top, x + kColumns[c], top + kRowHeight}, c == 1 ? 2 : 0,
                   c == 0 ? m_nameEncoding : TextEncoding::Utf8);
            x += kColumns[c];
        }
    }
    w.ClearClip();
    w.Outline(kList, 0x808080);
    w.Present();
}

bool BrowseWindow::Run()
{
    // Reset so a dialog run again does not end at once with the last result.
    m_bEnded = false;
    m_bOk = false;
    ToolWindow& w = *m_impl->window;
    if (w.IsOpen()) {
        w.TextInput(true);
        Redraw();
        while (!m_bEnded) {
            ToolEvent e;
            // A false return means no event within 100 ms; the loop just waits again.
            if (!w.WaitEvent(e, 100))
                continue;
            if (e.kind == ToolEvent::Close) {
                // Closing the window does not end the dialog by itself; the host's cancel decides.
                m_host->OnCancel();
            } else if (e.kind == ToolEvent::KeyDown) {
                if (e.key == ToolEvent::Enter)
                    m_host->OnOk();
                else if (e.key == ToolEvent::Escape)
                    m_host->OnCancel();
                else if (e.key == ToolEvent::Backspace && !m_name.empty()) {
                    // Drop one UTF-8 character.
                    size_t n = m_name.size() - 1;
                    // Steps back over continuation bytes (10xxxxxx) to the lead byte: "aé" (61 C3
                    // A9) goes from n 2 to 1 and becomes "a".
                    while (n > 0 && (static_cast<unsigned char>(m_name[n]) & 0xC0) == 0x80)
                        --n;
                    m_name.resize(n);
                }
            } else if (e.kind == ToolEvent::Text) {
                m_name += e.text;
            } else if (e.kind == ToolEvent::Wheel) {
                // With no rows maxScroll is -1, and the clamp below then leaves scroll at 0.
                int maxScroll = static_cast<int>(m_rows.size()) - 1;
                m_impl->scroll -= e.wheel;
                if (m_impl->scroll > maxScroll)
                    m_impl->scroll = maxScroll;
                if (m_impl->scroll < 0)
                    m_impl->scroll = 0;
            } else if (e.kind == ToolEvent::ButtonDown && e.button == 1) {
                const int mx = e.x, my = e.y;
                if (Inside(kOk, mx, my)) {
                    m_host->OnOk();
                } else if (Inside(kCancel, mx, my)) {
                    m_host->OnCancel();
                } else if (Inside(kUp, mx, my)) {
                    m_host->OnUp();
                } else if (Inside(kList, mx, my) && my >= kList.top + kHeaderHeight) {
                    // Below the header, e.g. my 110 at scroll 0 gives (110 - 66) / 20 = row 2.
                    int row = m_impl->scroll + (my - kList.top - kHeaderHeight) / kRowHeight;
                    int column = mx < kList.left + kColumns[0]                 ? 0
                                 : mx < kList.left + kColumns[0] + kColumns[1] ? 1
                                                                               : 2;
                    // A click under the last row becomes row -1, and a double click there is sent
                    // as a plain click.
                    if (row >= static_cast<int>(m_rows.size()))
                        row = -1;
                    if (e.clicks >= 2 && row >= 0)
                        m_host->OnRowDoubleClick(row);
                    else
                        m_host->OnRowClick(row, column);
                }
            }
            // After End the window is not drawn again.
            if (!m_bEnded)
                Redraw();
        }
        w.TextInput(false);
        return m_bOk;
    }
    // No open window: the script answers in place of the user.
    RunScript();
    return m_bOk;
}

}  // namespace plat
