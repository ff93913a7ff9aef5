#pragma once
// The drawing surface of this layer's small dialogs (the patcher's dialog,
// the browse dialog): the backend's tool window (SDL: a window with a
// software renderer, which draws the texts in the stand-in face for "굴림":
// ToolText), with fills, outlines and one-line texts.  On the headless
// backend (or when no window can be made) it is closed and every call does
// nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dialog/IToolCanvas.h"
#include "platform/dialog/MessageBox.h"
#include "platform/geometry/Rect.h"
#include "platform/host/TextCodec.h"

namespace plat {

class ToolWindow {
public:
    ToolWindow(const std::string& title, int width, int height);
    ~ToolWindow();
    ToolWindow(const ToolWindow&) = delete;
    ToolWindow& operator=(const ToolWindow&) = delete;

    bool IsOpen() const;
    WindowHandle Handle() const;

    void Fill(const Rect& rc, uint32_t rgb);
    void Outline(const Rect& rc, uint32_t rgb);
    // One line in black, vertically centred in the box and cut at its
    // edges; align 0 left, 1 centre, 2 right.
    void Text(const std::string& bytes, const Rect& box, int align, TextEncoding encoding = TextEncoding::Utf8);
    // A dialog label (UTF-8): "&" marks the next character as its mnemonic,
    // drawn underlined without the "&"; "&&" is one "&".
    void Label(const std::string& text, const Rect& box, int align);

    // A label as drawn: its text without the marks, and the index (in
    // characters) of the underlined one, -1 for none.
    struct Mnemonic {
        std::u32string text;
        int underline = -1;
    };
    static Mnemonic SplitMnemonic(const std::string& label);
    // The space left of a left-aligned line.
    static constexpr int kTextInset = 3;
    // Drawing stays inside rc until ClearClip.
    void Clip(const Rect& rc);
    void ClearClip();
    void Present();
    // While open: the window's next event within ms (false when none came),
    // and typed text as Text events.
    bool WaitEvent(ToolEvent& e, uint32_t ms);
    void TextInput(bool on);

private:
    // The canvas while open, else null.
    IToolCanvas* Canvas() const;
    void Line(const std::u32string& text, const Rect& box, int align, int underline);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace plat
