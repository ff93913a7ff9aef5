/*
 * Wraps the canvas that DialogBackend::Current() opens in the constructor; every drawing and event
 * call goes through Canvas(), which is null unless the canvas exists and has a renderer, so a
 * closed window ignores them all. Text and Label both decode to UTF-32 and end in Line.
 */
#include "platform/dialog/ToolWindow.h"

#include "platform/dialog/DialogBackend.h"

namespace plat {

struct ToolWindow::Impl {
    // Null headless, or when the backend could not start its video.
    std::unique_ptr<IToolCanvas> canvas;
};

ToolWindow::ToolWindow(const std::string& title, int width, int height) : m_impl(std::make_unique<Impl>())
{
    // May stay null: the headless backend returns no canvas.
    m_impl->canvas = DialogBackend::Current().OpenToolCanvas(title.c_str(), width, height);
}

ToolWindow::~ToolWindow() = default;

// A canvas without a renderer counts as closed, though Handle may still return its window.
bool ToolWindow::IsOpen() const { return m_impl->canvas != nullptr && m_impl->canvas->HasRenderer(); }

WindowHandle ToolWindow::Handle() const { return m_impl->canvas != nullptr ? m_impl->canvas->Handle() : nullptr; }

IToolCanvas* ToolWindow::Canvas() const { return IsOpen() ? m_impl->canvas.get() : nullptr; }

void ToolWindow::Fill(const Rect& rc, uint32_t rgb)
{
    if (IToolCanvas* c = Canvas())
        c->Fill(rc, rgb);
}

void ToolWindow::Outline(const Rect& rc, uint32_t rgb)
{
    if (IToolCanvas* c = Canvas())
        c->Outline(rc, rgb);
}

ToolWindow::Mnemonic ToolWindow::SplitMnemonic(const std::string& label)
{
    Mnemonic m;
    const std::u32string chars = TextCodec::Decode(label);
    // "&File" gives "File" with underline 0; "A&&B" gives "A&B" with none; a trailing "&" fails
    // the bound check and is kept as a plain character.
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'&' && i + 1 < chars.size()) {
            ++i;
            // Only the first mnemonic is underlined; a later "&x" just loses its "&".
            if (chars[i] != U'&' && m.underline < 0)
                m.underline = static_cast<int>(m.text.size());
        }
        m.text.push_back(chars[i]);
    }
    return m;
}

void ToolWindow::Text(const std::string& bytes, const Rect& box, int align, TextEncoding encoding)
{
    if (bytes.empty())
        return;
    // Plain text passes -1, so nothing is underlined.
    Line(TextCodec::Decode(bytes, encoding), box, align, -1);
}

void ToolWindow::Label(const std::string& text, const Rect& box, int align)
{
    const Mnemonic m = SplitMnemonic(text);
    Line(m.text, box, align, m.underline);
}

void ToolWindow::Line(const std::u32string& text, const Rect& box, int align, int underline)
{
    // Empty text is never passed on to the canvas.
    if (IToolCanvas* c = Canvas(); c != nullptr && !text.empty())
        c->Text(text, box, align, underline);
}

void ToolWindow::Clip(const Rect& rc)
{
    if (IToolCanvas* c = Canvas())
        c->Clip(&rc);
}

void ToolWindow::ClearClip()
{
    if (IToolCanvas* c = Canvas())
        c->Clip(nullptr);
}

void ToolWindow::Present()
{
    if (IToolCanvas* c = Canvas())
        c->Present();
}

bool ToolWindow::WaitEvent(ToolEvent& e, uint32_t ms)
{
    IToolCanvas* c = Canvas();
    // A closed window returns false at once, without waiting ms.
    return c != nullptr && c->WaitEvent(e, ms);
}

void ToolWindow::TextInput(bool on)
{
    if (IToolCanvas* c = Canvas())
        c->TextInput(on);
}

}  // namespace plat
