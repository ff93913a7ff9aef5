#pragma once
// The SDL backend's tool window: a centred SDL window with a software
// renderer that blends what it draws, and the dialogs' face for its texts.
#include <SDL.h>

#include <memory>

#include "platform/dialog/IToolCanvas.h"

namespace plat {

class Font;

class SdlToolCanvas final : public IToolCanvas {
public:
    // The video subsystem is running; the window or its renderer may still
    // fail (Handle, HasRenderer).
    SdlToolCanvas(const char* title, int width, int height);
    ~SdlToolCanvas() override;
    SdlToolCanvas(const SdlToolCanvas&) = delete;
    SdlToolCanvas& operator=(const SdlToolCanvas&) = delete;

    WindowHandle Handle() const override { return m_window; }
    bool HasRenderer() const override { return m_renderer != nullptr; }
    void Fill(const Rect& rc, uint32_t rgb) override;
    void Outline(const Rect& rc, uint32_t rgb) override;
    void Point(int x, int y, uint8_t alpha) override;
    void Line(int x0, int y0, int x1, int y1) override;
    void Text(const std::u32string& text, const Rect& box, int align, int underline) override;
    void Clip(const Rect* rc) override;
    void Present() override;
    void TextInput(bool on) override;
    bool WaitEvent(ToolEvent& e, uint32_t ms) override;

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    // Null when no font file can be read.
    std::unique_ptr<Font> m_font;
};

}  // namespace plat
