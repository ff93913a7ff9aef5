#include "game/CMovieWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/RunFailure.h"
#include "game/IShellDevices.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/Clock.h"
#include "platform/host/TerminationSignal.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/MovieBackend.h"

CMovieWindow* g_pMovieWindow = nullptr;

namespace {

constexpr const char* kCaption = "PlayWnd Sample";
// What a clip that cannot be played reports, as any failed graph call would.
constexpr uint32_t kFailed = 0x80004005;

CMovieWindow::FrameObserver s_observer = nullptr;
void* s_observerUser = nullptr;

// A movie that could not be played is a damaged or missing part of the data
// set: the box is shown and the game goes on, but the run does not end as a
// success.
void ShowBox(const char* text)
{
    runfailure::Note();
    plat::MessageBox(nullptr, text, kCaption, plat::MB_OK);
}

void FailureBox(const char* call)
{
    char text[256];
    std::snprintf(text, sizeof text, "FAILED(hr=0x%x) in %s\n", kFailed, call);
    ShowBox(text);
}

}  // namespace

CMovieWindow::CMovieWindow() = default;
CMovieWindow::~CMovieWindow() { CloseClip(); }

void CMovieWindow::SetFrameObserver(FrameObserver observer, void* user)
{
    s_observer = observer;
    s_observerUser = user;
}

void CMovieWindow::Run(const std::string& path, plat::WindowHandle hwnd)
{
    m_strFile = path;
    const plat::WndProc saved = plat::Window::GetProc(hwnd);
    if (saved == nullptr || plat::Window::SetProc(hwnd, &CMovieWindow::WndProc) == nullptr)
        return;
    g_pMovieWindow = this;
    m_hWnd = hwnd;
    const bool cursor = plat::Window::IsCursorVisible();
    plat::Window::Show(hwnd);

    // Without a movie backend nothing plays, and the game goes on.
    if (!plat::MovieBackend::Initialize() || (m_pPlayer = plat::MovieBackend::Create()) == nullptr) {
        ShowBox("CoInitialize Failed!\r\n");
    } else if (!OpenClip()) {
        CloseClip();
    }

    // The movie's own loop.  Closing the window does nothing while a movie
    // plays; a quit request ends the movie and is handed on to the game's
    // loop afterwards, so it is never lost.
    bool quit = false;
    int quitCode = 0;
    while (m_nState != STATE_STOPPED) {
        // Ctrl-C or SIGTERM: the game's loop ends the program as soon as
        // it runs again.
        if (plat::TerminationSignal::Requested() != 0)
            break;
        plat::Msg msg;
        if (plat::MessageQueue::Peek(&msg, true)) {
            if (msg.message == plat::WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                break;
            }
            plat::MessageQueue::Dispatch(msg);
            continue;
        }
        if (const plat::MovieFrame* frame = m_pPlayer->Poll()) {
            const int64_t clock = m_pPlayer->ClockMs();
            ShowFrame(*frame);
            if (s_observer != nullptr)
                s_observer(*frame, clock, s_observerUser);
            continue;
        }
        // The end of the clip.
        if (m_pPlayer->Finished()) {
            m_nState = STATE_STOPPED;
            break;
        }
        plat::Clock::Sleep(IDLE_MS);
    }

    plat::Window::SetProc(hwnd, saved);
    plat::Window::SetCursorVisible(cursor);
    g_pMovieWindow = nullptr;
    CloseClip();
    if (quit)
        plat::MessageQueue::PostQuit(quitCode);
}

bool CMovieWindow::OpenClip()
{
    const int bpp = ShellDevices()->BitsPerPixel();
    const plat::PixelFormat format = bpp == 24 ? plat::PixelFormat::Rgb24 : plat::PixelFormat::Rgb32;
    std::string error;
    if (!m_pPlayer->Open(m_strFile, format, &error)) {
        std::fprintf(stderr, "Tavu: movie %s: %s\n", m_strFile.c_str(), error.c_str());
        FailureBox("m_pGB->RenderFile(wFile, NULL)");
        return false;
    }
    m_bAudioOnly = !m_pPlayer->HasVideo();
    m_pPlayer->Start();
    m_nState = STATE_RUNNING;
    // The window starts black; an audio-only clip leaves it so.
    ShowFrame(plat::MovieFrame{});
    return true;
}

void CMovieWindow::ShowFrame(const plat::MovieFrame& frame)
{
    IShellDevices* dev = ShellDevices();
    if (!dev->Lock())
        return;
    SSurfaceDesc* d = dev->GetMemoryPtr();
    const int bpp = dev->BitsPerPixel();
    const int outBytes = bpp / 8;
    // Pictures go only into a true-colour canvas; a display left in any
    // other mode shows nothing new.
    if (d != nullptr && d->pBits != nullptr && (bpp == 24 || bpp == 32)) {
        auto* base = static_cast<uint8_t*>(d->pBits);
        // Everything outside the picture is black.
        const int rowBytes = std::min(d->nPitch, d->nWidth * outBytes);
        for (int y = 0; y < d->nHeight; ++y)
            std::memset(base + static_cast<size_t>(y) * d->nPitch, 0, static_cast<size_t>(rowBytes));
        const int inBytes = frame.format == plat::PixelFormat::Rgb24 ? 3 : 4;
        const int canvasWidth = rowBytes / outBytes;
        if (frame.pixels != nullptr && frame.width > 0 && frame.height > 0) {
            // Centred at its own size, cut to the canvas.
            const int left = (canvasWidth - frame.width) / 2, top = (d->nHeight - frame.height) / 2;
            const int x0 = std::max(0, -left), y0 = std::max(0, -top);
            const int x1 = std::min(frame.width, canvasWidth - left), y1 = std::min(frame.height, d->nHeight - top);
            for (int y = y0; y < y1 && x0 < x1; ++y) {
                const uint8_t* in =
                    frame.pixels + static_cast<size_t>(y) * frame.pitch + static_cast<size_t>(x0) * inBytes;
                uint8_t* out =
                    base + static_cast<size_t>(y + top) * d->nPitch + static_cast<size_t>(x0 + left) * outBytes;
                if (inBytes == outBytes)
                    std::memcpy(out, in, static_cast<size_t>(x1 - x0) * outBytes);
                else
                    for (int x = 0; x < x1 - x0; ++x)
                        std::memcpy(out + x * outBytes, in + x * inBytes, 3);
            }
        }
    }
    dev->Unlock();
    dev->Flip();
}

void CMovieWindow::CloseClip()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->Close();
    m_pPlayer.reset();
    m_nState = STATE_STOPPED;
    m_bAudioOnly = true;
    m_strFile.clear();
}

plat::LResult CMovieWindow::WndProc(plat::WindowHandle hwnd, uint32_t message, plat::WParam wParam, plat::LParam lParam)
{
    switch (message) {
    case plat::WM_KEYDOWN: {
        const int scan = static_cast<int>((lParam >> 16) & 0xFF);
        if ((scan == SCAN_SPACE || scan == SCAN_ESCAPE) && g_pMovieWindow != nullptr)
            g_pMovieWindow->CloseClip();
        return 0;
    }
    case plat::WM_LBUTTONUP:
    case plat::WM_RBUTTONUP:
        if (g_pMovieWindow != nullptr)
            g_pMovieWindow->CloseClip();
        return 0;
    case plat::WM_DESTROY:
    case plat::WM_CLOSE:
        return 0;  // the window cannot be closed during a movie
    case plat::WM_SETCURSOR:
        plat::Window::SetCursorVisible(false);
        return 1;
    default:
        return plat::Window::DefWindowProc(hwnd, message, wParam, lParam);
    }
}
