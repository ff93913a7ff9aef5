#pragma once
// The movie window: plays one movie file in the game window.  For the time
// of Run it takes over the window's procedure and runs its own message loop
// until the clip ends or the player stops it with Space, Esc or a mouse
// button; the game's main loop and window procedure see nothing meanwhile.
// Pictures are shown centred at their own size in the display mode the
// movie mode set (24 or 32 bits); when neither could be set the clip plays
// on without pictures.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/IMoviePlayer.h"
#include "platform/window/Window.h"

class CMovieWindow {
public:
    enum EState { STATE_STOPPED = 0, STATE_PAUSED = 1, STATE_RUNNING = 2 };

    CMovieWindow();
    virtual ~CMovieWindow();
    CMovieWindow(const CMovieWindow&) = delete;
    CMovieWindow& operator=(const CMovieWindow&) = delete;

    // Plays the file (host path) in the window; returns when playback ended.
    void Run(const std::string& path, plat::WindowHandle hwnd);
    // The procedure installed for the time of Run.
    static plat::LResult WndProc(plat::WindowHandle hwnd, uint32_t message, plat::WParam wParam, plat::LParam lParam);
    // Stops the clip and lets go of it; harmless twice.
    void CloseClip();

    int GetState() const { return m_nState; }
    bool IsAudioOnly() const { return m_bAudioOnly; }

    // Tests: called after every shown picture with the movie's clock.
    using FrameObserver = void (*)(const plat::MovieFrame& frame, int64_t clockMs, void* user);
    static void SetFrameObserver(FrameObserver observer, void* user);

    // Scan codes of the keys that stop a movie.
    static constexpr int SCAN_ESCAPE = 0x01;
    static constexpr int SCAN_SPACE = 0x39;
    // The loop's pause while no picture is due (milliseconds).
    static constexpr uint32_t IDLE_MS = 2;

private:
    bool OpenClip();
    void ShowFrame(const plat::MovieFrame& frame);

    int m_nState = STATE_STOPPED;
    plat::WindowHandle m_hWnd = nullptr;
    std::string m_strFile;
    bool m_bAudioOnly = false;
    std::unique_ptr<plat::IMoviePlayer> m_pPlayer;
};

// The movie window that is playing, or null.
extern CMovieWindow* g_pMovieWindow;
