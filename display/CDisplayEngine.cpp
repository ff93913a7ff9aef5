/*
 * Runs the display engine through one global instance, sending each call to the full-screen path
 * or the windowed bitmap according to the flag set in SetDisplayMode. A frame is drawn by locking
 * to get the shared surface descriptor, then writing pixels with the 8-bit helpers or queuing
 * text. Flip then records a capture frame when capturing and presents the result. Queued text is
 * packed into a fixed pool and drawn by FlushText through a device context, while palettes, fades
 * and bitmap copies go to whichever back end is active. Font slots are created lazily and are
 * freed, together with added font files, on destruction.
 */
#include "display/CDisplayEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/dialog/MessageBox.h"
#include "platform/host/Clock.h"
#include "platform/host/DebugOutput.h"
#include "platform/host/HostPath.h"
#include "platform/image/Bitmap.h"
#include "platform/image/Font.h"
#include "platform/image/FontResources.h"
#include "platform/window/Window.h"

CDisplayEngine g_DisplayEngine;

namespace {

// The caption of the misuse boxes: the system's default.
constexpr const char* kDefaultCaption = "Error";

// Palette fades show a step at most every 31 ms.
constexpr uint32_t kPaletteStepMs = 31;

// Sleeps in 1 ms steps until ms milliseconds have passed since start.
void WaitSince(uint32_t start, uint32_t ms)
{
    while (plat::Clock::TimeGetTime() - start < ms)
        plat::Clock::Sleep(1);
}

// Scales red, green and blue by k/n and keeps the flags byte, so with k 1 and n 4 a value of 200
// becomes 50.
void ScalePalette(const uint8_t* src, int k, int n, uint8_t* dst)
{
    for (int i = 0; i < 256; ++i) {
        dst[i * 4] = static_cast<uint8_t>(src[i * 4] * k / n);
        dst[i * 4 + 1] = static_cast<uint8_t>(src[i * 4 + 1] * k / n);
        dst[i * 4 + 2] = static_cast<uint8_t>(src[i * 4 + 2] * k / n);
        dst[i * 4 + 3] = src[i * 4 + 3];
    }
}

}  // namespace

CDisplayEngine::CDisplayEngine()
{
    // Level 2 of 5 gives a text factor of 2*0.5/4+0.75 = 1.0, and slot 1 is the fallback slot used
    // by DrawItem and MeasureText.
    SetBrightness(5, 2);
    SetFont(1, 20, 700, "굴림");
}

CDisplayEngine::~CDisplayEngine()
{
    // Releases the active back end, stops any recording, then frees the font slots and added font
    // files.
    RestoreDisplayMode();
    m_Recorder.Stop();
    m_bCapturing = 0;
    FreeFonts();
}

// ---------------------------------------------------------------- mode

int CDisplayEngine::SetDisplayMode(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers,
                                   uint8_t bFullScreen)
{
    // The measuring cache is dropped so that no font selection carries over into the new mode.
    m_pTextDC = nullptr;
    m_nTextFont = -1;
    if (bFullScreen != 0) {
        plat::Window::SetStyle(hWnd, plat::Window::GetStyle(hWnd) & ~(plat::WS_CAPTION | plat::WS_SYSMENU));
        RestoreDisplayMode();
        m_bFullScreen = 1;
        // m_hWnd is set before DDrawSetMode because a failing set-up calls DDrawRelease, which
        // passes m_hWnd back to normal cooperation.
        m_hWnd = hWnd;
        if (!DDrawSetMode(hWnd, nWidth, nHeight, nBpp, nBackBuffers))
            return 0;
    } else {
        RestoreDisplayMode();
        m_bFullScreen = 0;
        if (!GdiSetMode(hWnd, nWidth, nHeight, nBpp))
            return 0;
    }
    m_hWnd = hWnd;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBpp = nBpp;
    m_nBackBuffers = nBackBuffers;
    m_bFullScreenAsked = bFullScreen;
    // Each new mode starts with an all-black palette, sent to whichever back end was just chosen.
    uint8_t black[256 * 4] = {};
    SetPalette(black);
    m_bCreated = 1;
    return 1;
}

void CDisplayEngine::RestoreDisplayMode()
{
    // Only a created mode is released, and it goes through the back end named by the full-screen
    // flag.
    if (m_bCreated != 0) {
        if (m_bFullScreen != 0)
            DDrawRelease();
        else
            GdiRelease();
    }
    // Nothing may keep pointing into a canvas that is gone.
    m_Desc = SSurfaceDesc{};
    m_nTextFont = -1;
    m_bCreated = 0;
    m_pTextDC = nullptr;
}

int CDisplayEngine::Lock()
{
    if (m_bCreated == 0)
        return 0;
    // A second Lock while already locked shows a box and fails instead of nesting.
    if (m_Desc.bLocked != 0) {
        plat::MessageBox(m_hWnd, "lock2", kDefaultCaption, plat::MB_OK);
        return 0;
    }
    return m_bFullScreen != 0 ? DDrawLock() : GdiLock();
}

int CDisplayEngine::Unlock()
{
    if (m_bCreated == 0)
        return 0;
    // Unlocking when not locked shows a box but still calls the back end; in full screen that
    // unlock clears the descriptor and returns 0.
    if (m_Desc.bLocked == 0)
        plat::MessageBox(m_hWnd, "Unlock2", kDefaultCaption, plat::MB_OK);
    return m_bFullScreen != 0 ? DDrawUnlock() : GdiUnlock();
}

SSurfaceDesc* CDisplayEngine::GetMemoryPtr()
{
    if (m_bCreated == 0)
        return nullptr;
    // Pixels are handed out only while the surface is locked.
    if (m_Desc.bLocked == 0) {
        plat::MessageBox(m_hWnd, "GetMemoryPtr", kDefaultCaption, plat::MB_OK);
        return nullptr;
    }
    return &m_Desc;
}

plat::DeviceContext* CDisplayEngine::GetSurfaceDC()
{
    // In full screen each call asks the canvas for a DC that ReleaseSurfaceDC must hand back. The
    // windowed DC belongs to the bitmap and needs no release.
    if (m_bFullScreen != 0)
        return DDrawGetDC();
    return m_Dib.DC();
}

int CDisplayEngine::ReleaseSurfaceDC(plat::DeviceContext* pDC)
{
    if (m_bFullScreen != 0)
        DDrawReleaseDC(pDC);
    return 1;
}

void CDisplayEngine::Flip()
{
    if (m_bCreated == 0)
        return;
    // While capturing, the frame is locked and recorded along with the scroll set since the last
    // frame, and the scroll is then reset to 0.
    if (m_bCapturing != 0 && Lock() != 0) {
        // Bytes per pixel are at least 1, so 8 bpp gives 1 and 32 bpp gives 4.
        m_Recorder.Capture(m_Desc, std::max(m_nBpp / 8, 1), m_nScrollX, m_nScrollY, plat::Clock::TimeGetTime());
        m_nScrollX = m_nScrollY = 0;
        Unlock();
    }
    if (m_bFullScreen != 0)
        DDrawFlip();
    else
        GdiFlip();
}

void CDisplayEngine::SetPalette(const uint8_t* pEntries)
{
    if (pEntries == nullptr)
        return;
    if (m_bFullScreen != 0)
        DDrawSetPalette(pEntries);
    else
        GdiSetPalette(pEntries);
}

void CDisplayEngine::FatalError(const char* pszText)
{
    RestoreDisplayMode();
    plat::MessageBox(m_hWnd, pszText, "Fatal Error !", plat::MB_OK);
}

void CDisplayEngine::Warning(const char* pszText) { plat::MessageBox(m_hWnd, pszText, "Warnning !", plat::MB_OK); }

// ---------------------------------------------------------------- text

void CDisplayEngine::PrintText(SDrawText attr, const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    PrintTextV(attr, pszFormat, args);
    va_end(args);
}

void CDisplayEngine::PrintTextV(const SDrawText& attr, const char* pszFormat, va_list args)
{
    if (pszFormat == nullptr)
        return;
    char buf[kPrintBuffer];
    // vsnprintf returns the full formatted length even when it cuts the text, so the length passed
    // on is capped at one less than the buffer size.
    int n = std::vsnprintf(buf, sizeof buf, pszFormat, args);
    if (n < 0)
        return;
    QueueOrDraw(attr, buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

void CDisplayEngine::QueueOrDraw(const SDrawText& attr, const char* text, size_t length)
{
    // The text is split into coloured runs and packed, and a packing of size 0 is dropped.
    SplitColorText(text, length, attr.dwFlags, &m_Split);
    uint8_t packed[kMaxPackedText];
    const size_t size = PackColorText(m_Split, packed, sizeof packed);
    if (size == 0)
        return;
    if (attr.bDrawNow == 0) {
        // The item is queued only if the pool stays strictly below kTextPoolSize after adding its
        // bytes and fewer than kMaxTextItems items are queued.
        if (m_nPoolUsed + size >= static_cast<size_t>(kTextPoolSize) || m_nTextCount >= kMaxTextItems)
            return;  // a full queue drops the text
        SDrawText& item = m_TextItems[m_nTextCount];
        item = attr;
        // A clip rectangle is copied into the item and the pointer is redirected to that copy, so
        // the caller's rectangle need not outlive the call.
        if (attr.prcClip != nullptr) {
            item.rcClip = *attr.prcClip;
            item.prcClip = &item.rcClip;
        }
        // pText points into the pool and stays valid until FlushText resets both counters.
        item.pText = m_TextPool + m_nPoolUsed;
        std::memcpy(m_TextPool + m_nPoolUsed, packed, size);
        m_nPoolUsed += static_cast<int32_t>(size);
        ++m_nTextCount;
        return;
    }
    // Immediate drawing needs a locked surface, so an unlocked one brings up GetMemoryPtr's box
    // and nothing is drawn.
    if (GetMemoryPtr() == nullptr)
        return;
    SDrawText item = attr;
    item.pText = packed;
    int selected = -1;
    if (m_bFullScreen != 0) {
        if (m_pCanvas == nullptr)
            return;
        // The canvas is unlocked while a DC draws on it and then locked again, and the pointer and
        // pitch from the new lock replace the old ones in the descriptor.
        m_pCanvas->Unlock();
        if (plat::DeviceContext* dc = m_pCanvas->GetDC()) {
            dc->SetBkMode(plat::TRANSPARENT);
            DrawItem(dc, item, selected);
            m_pCanvas->ReleaseDC(dc);
        }
        void* bits = nullptr;
        int pitch = 0;
        if (m_pCanvas->Lock(&bits, &pitch)) {
            m_Desc.pBits = bits;
            m_Desc.nPitch = pitch;
        } else {
            m_Desc = SSurfaceDesc{};  // the canvas could not be locked again
        }
    } else if (plat::DeviceContext* dc = m_Dib.DC()) {
        dc->SetBkMode(plat::TRANSPARENT);
        DrawItem(dc, item, selected);
    }
}

void CDisplayEngine::FlushText()
{
    if (m_nTextCount > 0 && m_bCreated != 0) {
        plat::DeviceContext* dc = nullptr;
        // In full screen a canvas DC is fetched. In windowed mode the surface is locked and the
        // descriptor's DC is used, and the surface is unlocked again if that DC is null.
        if (m_bFullScreen != 0) {
            dc = DDrawGetDC();
        } else if (Lock() != 0) {
            if (SSurfaceDesc* d = GetMemoryPtr())
                dc = d->hDC;
            if (dc == nullptr)
                Unlock();
        }
        if (dc != nullptr) {
            dc->SetBkMode(plat::TRANSPARENT);
            int selected = -1;
            for (int i = 0; i < m_nTextCount; ++i)
                DrawItem(dc, m_TextItems[i], selected);
            if (m_bFullScreen != 0)
                DDrawReleaseDC(dc);
            else
                Unlock();
        }
    }
    // The queue is emptied even when nothing could be drawn, so items that were not drawn are
    // lost.
    m_nTextCount = 0;
    m_nPoolUsed = 0;
}

plat::Font* CDisplayEngine::FontOf(int nSlot)
{
    // The font is created on first use from the slot's height, weight and face, and an unused slot
    // gives null.
    SFontSlot& s = m_Fonts[nSlot];
    if (s.bUsed == 0)
        return nullptr;
    if (s.hFont == nullptr)
        s.hFont = plat::Font::Create(s.nHeight, s.nWeight, s.szFace);
    return s.hFont;
}

plat::ColorRef CDisplayEngine::Scaled(plat::ColorRef c) const
{
    // Each channel is multiplied by the brightness factor and clamped to 0..255, so at factor 1.25
    // a value of 220 gives 275, which is clamped to 255.
    auto ch = [this](int v) {
        float p = static_cast<float>(v) * m_fTextFactor;
        if (p < 0)
            return 0;
        if (p > 255)
            return 255;
        return static_cast<int>(p);
    };
    return plat::Rgb(ch(plat::RedOf(c)), ch(plat::GreenOf(c)), ch(plat::BlueOf(c)));
}

void CDisplayEngine::DrawItem(plat::DeviceContext* dc, const SDrawText& item, int& selected)
{
    // An invalid or unused slot draws with the default slot.
    int slot = item.nFont;
    if (slot < 0 || slot >= kFontSlots || m_Fonts[slot].bUsed == 0)
        slot = 1;
    // selected carries the slot already selected in the DC from item to item, so consecutive items
    // in one slot select their font only once.
    if (slot != selected) {
        dc->SelectFont(FontOf(slot));
        selected = slot;
    }
    const uint8_t* p = item.pText;
    if (p == nullptr)
        return;
    // DT_CP949 selects CP949 and anything else selects UTF-8; the previous encoding is restored at
    // the end.
    const plat::TextEncoding before =
        dc->SetTextEncoding((item.dwFlags & DT_CP949) != 0 ? plat::TextEncoding::Cp949 : plat::TextEncoding::Utf8);
    // Packed layout as read here: byte 2 holds the run count, and runs start at byte 3, each being
    // a length byte, a colour byte and that many text bytes.
    const int runs = p[2];
    char plain[kMaxPackedText];
    int plainLen = 0;
    for (int r = 0, q = 3; r < runs; ++r) {
        const int len = p[q];
        std::memcpy(plain + plainLen, p + q + 2, static_cast<size_t>(len));
        plainLen += len;
        q += 2 + len;
    }
    // The whole line is measured once to place it, and the runs are then drawn one after another
    // with x advanced by each run's width.
    plat::Size sz;
    dc->GetTextExtent(plain, plainLen, &sz);
    // Alignment 1 centres, 2 aligns to the far edge and any other value to the near edge; centring
    // width 40 between 0 and 100 gives 50-20 = 30.
    auto place = [](int align, int lo, int hi, int size) {
        switch (align) {
        case 1:
            return (lo + hi) / 2 - size / 2;
        case 2:
            return hi - size;
        default:
            return lo;
        }
    };
    int x = place(item.nAlignH, item.nLeft, item.nRight, sz.cx);
    const int y = place(item.nAlignV, item.nTop, item.nBottom, sz.cy);
    // The shadow is drawn once for the whole line, in black scaled by brightness and offset one
    // pixel right and down, before the runs are drawn.
    if ((item.dwFlags & DT_SHADOW) != 0) {
        dc->SetTextColor(Scaled(0));
        dc->ExtTextOut(x + 1, y + 1, plat::ETO_CLIPPED, item.prcClip, plain, plainLen);
    }
    const int low = item.nColorIndex & 0xFF;
    // The starting colour comes from table entries 1 to 25 picked by the index's low byte, and
    // otherwise from the item's COLORREF.
    dc->SetTextColor(Scaled(low >= 1 && low <= 25 ? g_TextColors[low] : item.crColor));
    // Colour 0 means the item's own colour; an index outside the table
    // (also a negative one) is the item's COLORREF.
    const plat::ColorRef own =
        item.nColorIndex >= 0 && item.nColorIndex < kTextColorCount ? g_TextColors[item.nColorIndex] : item.crColor;
    for (int r = 0, q = 3; r < runs; ++r) {
        const int len = p[q], color = p[q + 1];
        const char* text = reinterpret_cast<const char*>(p + q + 2);
        q += 2 + len;
        // Run colour 1 to 25 picks a table colour and 0 picks the item's own colour; any other
        // value keeps the current colour.
        if (color >= 1 && color <= 25)
            dc->SetTextColor(Scaled(g_TextColors[color]));
        else if (color == 0)
            dc->SetTextColor(Scaled(own));
        dc->ExtTextOut(x, y, plat::ETO_CLIPPED, item.prcClip, text, len);
        plat::Size run;
        dc->GetTextExtent(text, len, &run);
        x += run.cx;
    }
    dc->SetTextEncoding(before);
}

bool CDisplayEngine::SetFont(int nSlot, int16_t nHeight, int16_t nWeight, const char* pszFace)
{
    if (nSlot < 0 || nSlot >= kFontSlots)
        return false;
    SFontSlot& s = m_Fonts[nSlot];
    // Changing a slot deletes its font so that the next use recreates it, and the measuring cache
    // is dropped if it had this slot selected.
    delete s.hFont;
    s.hFont = nullptr;
    s.bUsed = 1;
    s.nWeight = nWeight;
    s.nHeight = nHeight;
    // An overlong face name is cut to fit the field, and a null face becomes empty.
    std::snprintf(s.szFace, sizeof s.szFace, "%s", pszFace != nullptr ? pszFace : "");
    if (m_nTextFont == nSlot)
        m_nTextFont = -1;
    return true;
}

bool CDisplayEngine::AddFontFile(int nSlot, const char* pszFolder, const char* pszFile)
{
    if (nSlot < 0 || nSlot >= kFontFileSlots || pszFolder == nullptr || pszFile == nullptr)
        return false;
    char path[sizeof m_FontFiles[0].szPath];
    const int n = std::snprintf(path, sizeof path, "%s%s", pszFolder, pszFile);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path)
        return false;  // a path that does not fit is refused
    SFontFileSlot& f = m_FontFiles[nSlot];
    // The new file is added before the old one is removed, so a failed add leaves the slot
    // unchanged; re-adding the same path removes nothing.
    if (!plat::FontResources::Add(plat::HostPath::ToHost(path)))
        return false;
    if (f.bUsed != 0 && std::strcmp(f.szPath, path) != 0)
        plat::FontResources::Remove(plat::HostPath::ToHost(f.szPath));
    f.bUsed = 1;
    // n is below sizeof path, so copying n+1 bytes includes the terminator.
    std::memcpy(f.szPath, path, static_cast<size_t>(n) + 1);
    return true;
}

void CDisplayEngine::SetBrightness(int nLevels, int nLevel)
{
    m_nBrightLevels = nLevels;
    m_nBrightLevel = nLevel;
    // With L levels and level k the factor rises linearly from 0.75 at k 0 to 1.25 at k L-1, and
    // fewer than 2 levels or a negative level give 1.
    if (nLevels >= 2 && nLevel >= 0)
        m_fTextFactor = static_cast<float>(nLevel) * 0.5f / static_cast<float>(nLevels - 1) + 0.75f;
    else
        m_fTextFactor = 1.0f;
}

void CDisplayEngine::MeasureText(int nSlot, const char* pszText, int nLength, plat::Size* pSize, bool bKeepCodes,
                                 plat::TextEncoding encoding)
{
    // A length of 1024 or more, a negative length, a null pointer or an uncreated display returns
    // with *pSize unchanged.
    if (m_bCreated == 0 || nLength >= 1024 || nLength < 0 || pszText == nullptr || pSize == nullptr)
        return;
    SplitColorText(pszText, static_cast<size_t>(nLength), bKeepCodes ? static_cast<uint32_t>(DT_KEEPCODES) : 0u,
                   &m_Split);
    char plain[1024];
    int len = 0;
    for (int r = 0; r < m_Split.nCount; ++r) {
        std::memcpy(plain + len, m_Split.Runs[r].szText, m_Split.Runs[r].byLength);
        len += m_Split.Runs[r].byLength;
    }
    if (nSlot < 0 || nSlot >= kFontSlots || m_Fonts[nSlot].bUsed == 0)
        nSlot = 1;
    // The measuring DC keeps its font between calls, and m_nTextFont lets a repeated slot skip
    // reselection; SetFont, FreeFonts and mode changes reset it.
    m_pTextDC = &m_TextDC;
    if (m_nTextFont != nSlot) {
        m_pTextDC->SelectFont(FontOf(nSlot));
        m_nTextFont = nSlot;
    }
    m_pTextDC->SetTextEncoding(encoding);
    m_pTextDC->GetTextExtent(plain, len, pSize);
}

int CDisplayEngine::GetTextRunColor(const char* pszText, int nDefault)
{
    if (pszText == nullptr)
        return nDefault;
    SplitColorText(pszText, std::strlen(pszText), DT_RUNS | DT_KEEPCODES, &m_Split);
    // Returns the colour of the last run, with 255 meaning no colour and giving nDefault.
    const int color = m_Split.Runs[m_Split.nCount - 1].byColor;
    return color == 255 ? nDefault : color;
}

void CDisplayEngine::FreeFonts()
{
    for (SFontSlot& s : m_Fonts) {
        if (s.bUsed == 0)
            continue;
        delete s.hFont;
        s.hFont = nullptr;
        s.bUsed = 0;
    }
    for (SFontFileSlot& f : m_FontFiles)
        if (f.bUsed != 0 && plat::FontResources::Remove(plat::HostPath::ToHost(f.szPath)))
            f.bUsed = 0;
    m_TextDC.SelectFont(nullptr);
    m_nTextFont = -1;
}

// ---------------------------------------------------------------- capture

void CDisplayEngine::SetCaptureFile(const char* pszPath)
{
    // Everything from the last dot after the last separator is removed and .mmc is added, so
    // a/b.c/shot.bmp becomes a/b.c/shot.mmc and a.b/shot becomes a.b/shot.mmc.
    std::string p = pszPath != nullptr ? pszPath : "";
    const size_t sep = p.find_last_of("\\/");
    const size_t dot = p.find_last_of('.');
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
        p.erase(dot);
    m_strCaptureFile = p + ".mmc";
}

void CDisplayEngine::StartCapture(uint8_t bOn)
{
    const bool on = bOn != 0;
    // Asking for the current state does nothing. Turning capture on needs a file name and a
    // recorder that starts, and capturing stays off otherwise.
    if (on == (m_bCapturing != 0))
        return;
    m_nScrollX = m_nScrollY = 0;
    if (on) {
        if (!m_strCaptureFile.empty() && m_Recorder.Start(plat::HostPath::ToHost(m_strCaptureFile), m_CapturePalette))
            m_bCapturing = 1;
        return;
    }
    m_Recorder.Stop();
    m_bCapturing = 0;
}

void CDisplayEngine::SetCaptureScroll(int x, int y)
{
    // The scroll is stored for the next captured frame in Flip, which passes it to the recorder
    // and resets it to 0.
    m_nScrollX = x;
    m_nScrollY = y;
}

// ---------------------------------------------------------------- 8-bit drawing

int CDisplayEngine::HLine8(int x1, int y, int x2, uint8_t byColor)
{
    // Draws only into a locked surface, one byte per pixel. Reversed ends are swapped and the span
    // is clipped, so x1 -5 and x2 3 on a 100-wide surface fill columns 0 to 3.
    if (m_bCreated == 0 || m_Desc.bLocked == 0 || m_Desc.pBits == nullptr)
        return 0;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y < 0 || y >= m_Desc.nHeight || x2 < 0 || x1 >= m_Desc.nWidth)
        return 0;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, m_Desc.nWidth - 1);
    std::memset(static_cast<uint8_t*>(m_Desc.pBits) + static_cast<intptr_t>(y) * m_Desc.nPitch + x1, byColor,
                static_cast<size_t>(x2 - x1 + 1));
    return 1;
}

int CDisplayEngine::VLine8(int x, int y1, int y2, uint8_t byColor)
{
    if (m_bCreated == 0 || m_Desc.bLocked == 0 || m_Desc.pBits == nullptr)
        return 0;
    if (y1 > y2)
        std::swap(y1, y2);
    if (x < 0 || x >= m_Desc.nWidth || y2 < 0 || y1 >= m_Desc.nHeight)
        return 0;
    y1 = std::max(y1, 0);
    y2 = std::min(y2, m_Desc.nHeight - 1);
    // Each step moves one row down by adding the pitch to the pointer.
    uint8_t* p = static_cast<uint8_t*>(m_Desc.pBits) + static_cast<intptr_t>(y1) * m_Desc.nPitch + x;
    for (int y = y1; y <= y2; ++y, p += m_Desc.nPitch)
        *p = byColor;
    return 1;
}

int CDisplayEngine::Frame8(int x, int y, int w, int h, uint8_t byColor)
{
    // The edges are inclusive, so w 10 spans the 11 columns x to x+10; the result is 1 if any edge
    // drew.
    int any = HLine8(x, y, x + w, byColor);
    any |= HLine8(x, y + h, x + w, byColor);
    any |= VLine8(x, y, y + h, byColor);
    any |= VLine8(x + w, y, y + h, byColor);
    return any;
}

int CDisplayEngine::PutImage8(int x, int y, const uint8_t* pBytes, int w, int h)
{
    if (m_bCreated == 0 || m_Desc.bLocked == 0 || m_Desc.pBits == nullptr || pBytes == nullptr || w <= 0 || h <= 0)
        return 0;
    // Clipping in 64 bits keeps x+w from overflowing. For x -3 and w 10, source columns 3 to 9 of
    // each row land on screen columns 0 to 6.
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{x} + w, m_Desc.nWidth);
    const int64_t y1 = std::min<int64_t>(int64_t{y} + h, m_Desc.nHeight);
    if (x0 >= x1 || y0 >= y1)
        return 0;
    for (int64_t r = y0; r < y1; ++r)
        std::memcpy(static_cast<uint8_t*>(m_Desc.pBits) + r * m_Desc.nPitch + x0, pBytes + (r - y) * w + (x0 - x),
                    static_cast<size_t>(x1 - x0));
    return 1;
}

// ---------------------------------------------------------------- 8-bit palettes

void CDisplayEngine::SetPaletteBlack(const uint8_t* pEntries)
{
    // The palette is remembered but all black is shown, so a later fade works from the remembered
    // entries.
    if (m_pDevice == nullptr || !m_pDevice->HasPrimary() || pEntries == nullptr)
        return;
    std::memcpy(m_Palette, pEntries, sizeof m_Palette);
    uint8_t black[256 * 4] = {};
    m_pDevice->SetPalette(black);
    m_bPalette = 1;
}

void CDisplayEngine::SetPaletteRange(int nFirst, int nLast, const uint8_t* pEntries)
{
    if (m_pDevice == nullptr || pEntries == nullptr)
        return;
    // The range is clamped to 0..255, entries nFirst to nLast inclusive are copied into the
    // remembered palette, and the whole palette is sent again.
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, 255);
    if (nFirst > nLast)
        return;
    std::memcpy(m_Palette + nFirst * 4, pEntries + nFirst * 4, static_cast<size_t>(nLast - nFirst + 1) * 4);
    m_pDevice->SetPalette(m_Palette);
}

const uint8_t* CDisplayEngine::GetShownPalette() const
{
    if (m_bFullScreen != 0)
        return m_pDevice != nullptr ? m_pDevice->Palette() : nullptr;
    return m_Dib.LogicalPalette();
}

void CDisplayEngine::ShowPaletteStep(const uint8_t* pEntries, bool bDib)
{
    // Windowed steps reload the bitmap's palette and present it at once, while full-screen steps
    // only set the device palette.
    if (bDib) {
        m_Dib.SetPalette(pEntries);
        m_Dib.Present(m_hWnd);
    } else if (m_pDevice != nullptr) {
        m_pDevice->SetPalette(pEntries);
    }
}

void CDisplayEngine::RunPaletteFade(bool bIn, int nSteps, bool bDib)
{
    // Shows n+1 levels at least 31 ms apart, rising from 0 to n for a fade in or falling from n to
    // 0 for a fade out; nSteps 4 waits four times, about 124 ms in all.
    const int n = std::max(nSteps, 1);
    uint8_t step[256 * 4];
    uint32_t last = plat::Clock::TimeGetTime();
    for (int i = 0; i <= n; ++i) {
        // The first level is shown without waiting.
        if (i > 0)
            WaitSince(last, kPaletteStepMs);
        last = plat::Clock::TimeGetTime();
        ScalePalette(m_Palette, bIn ? i : n - i, n, step);
        ShowPaletteStep(step, bDib);
    }
}

void CDisplayEngine::FadeInPalette(const uint8_t* pEntries, int nSteps)
{
    if (m_pDevice == nullptr || pEntries == nullptr)
        return;
    // Fades always scale m_Palette, so a fade out starts from whichever palette was last
    // remembered here, by DDrawSetPalette or by SetPaletteBlack.
    std::memcpy(m_Palette, pEntries, sizeof m_Palette);
    RunPaletteFade(true, nSteps, false);
}

void CDisplayEngine::FadeOutPalette(int nSteps)
{
    if (m_pDevice == nullptr)
        return;
    RunPaletteFade(false, nSteps, false);
}

// ---------------------------------------------------------------- bitmaps

plat::HResult CDisplayEngine::CopyBitmap(plat::DeviceContext* pDC, plat::Bitmap* pBitmap, int x, int y, int w, int h,
                                         int sx, int sy)
{
    if (pDC == nullptr)
        return plat::E_FAIL;
    // A temporary memory DC compatible with the target holds the bitmap, which is deselected again
    // before that DC is destroyed.
    std::unique_ptr<plat::DeviceContext> mem = plat::DeviceContext::CreateCompatible(pDC);
    if (mem == nullptr) {
        plat::DebugOutput::Write("createcompatible dc failed\n");
        return plat::E_FAIL;
    }
    mem->SelectBitmap(pBitmap);
    const bool ok = pDC->BitBlt(x, y, w, h, mem.get(), sx, sy);
    mem->SelectBitmap(nullptr);
    return ok ? plat::HR_OK : plat::E_FAIL;
}

plat::HResult CDisplayEngine::BlitBitmap(plat::Bitmap* pBitmap, int x, int y, int w, int h, int sx, int sy)
{
    if (pBitmap == nullptr || m_bCreated == 0)
        return plat::E_FAIL;
    // A zero width or height counts as success with nothing copied.
    if (w == 0 || h == 0)
        return plat::HR_OK;
    if (m_bFullScreen != 0)
        return BlitBitmapToSurface(m_pCanvas, pBitmap, x, y, w, h, sx, sy);
    return CopyBitmap(m_Dib.DC(), pBitmap, x, y, w, h, sx, sy);
}

plat::HResult CDisplayEngine::BlitBitmapToSurface(plat::Surface* pSurface, plat::Bitmap* pBitmap, int x, int y, int w,
                                                  int h, int sx, int sy)
{
    if (pBitmap == nullptr || pSurface == nullptr || m_bCreated == 0 || m_bFullScreen == 0)
        return plat::E_FAIL;
    if (w == 0 || h == 0)
        return plat::HR_OK;
    // A lost surface is restored before its DC is requested.
    if (pSurface->IsLost() && !pSurface->Restore())
        return plat::E_FAIL;
    plat::DeviceContext* dc = pSurface->GetDC();  // null while the surface is locked
    if (dc == nullptr)
        return plat::E_FAIL;
    const plat::HResult hr = CopyBitmap(dc, pBitmap, x, y, w, h, sx, sy);
    pSurface->ReleaseDC(dc);
    return hr;
}

plat::HResult CDisplayEngine::BlitBitmapToDC(plat::DeviceContext* pDC, plat::Bitmap* pBitmap, int x, int y, int w,
                                             int h, int sx, int sy)
{
    // This path is taken only in full screen, like the copy to a surface.
    if (pBitmap == nullptr || pDC == nullptr || m_bCreated == 0 || m_bFullScreen == 0)
        return plat::E_FAIL;
    if (w == 0 || h == 0)
        return plat::HR_OK;
    return CopyBitmap(pDC, pBitmap, x, y, w, h, sx, sy);
}

void CDisplayEngine::SetColorKeyRange(plat::Surface* pSurface)
{
    if (pSurface != nullptr)
        pSurface->SetColorKey(0, 1);
}

void CDisplayEngine::SetDibPalette(const uint8_t* pEntries) { m_Dib.SetPalette(pEntries); }

void CDisplayEngine::FadeInDibPalette(const uint8_t* pEntries, int nSteps)
{
    if (!m_Dib.IsCreated() || pEntries == nullptr)
        return;
    // The target palette is remembered so that a later FadeOutDibPalette starts from it.
    std::memcpy(m_Palette, pEntries, sizeof m_Palette);
    if (nSteps < 0) {
        // Set through black, and not shown.
        uint8_t black[256 * 4] = {};
        m_Dib.SetPalette(black);
        m_Dib.SetPalette(m_Palette);
        return;
    }
    RunPaletteFade(true, nSteps, true);
}

void CDisplayEngine::FadeOutDibPalette(int nSteps)
{
    if (!m_Dib.IsCreated())
        return;
    RunPaletteFade(false, nSteps, true);
}
