#pragma once
// The one MP3 player object behind the Mp3Init ... Mp3Shutdown functions: the
// open file, the played range, the volume and the fields the game thread
// shares with the decoding thread.  Every shared field is an atomic; the
// stream and header are used by the decoding thread only while it runs.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/host/Thread.h"

class CMp3Stream;
class CMp3Header;
class CMp3Thread;
class IFileManager;

enum MP3_STATE : int {
    MP3_STATE_NOFILE = 0,
    MP3_STATE_STOPPED = 1,  // file open and not playing (opened or stopped)
    MP3_STATE_ENDED = 2,    // the decoding thread could not reposition the stream
    MP3_STATE_PLAYING = 3,
    MP3_STATE_PAUSED = 4,
};

// Output kinds.
constexpr int MP3_OUTPUT_WAVEOUT = 0;
constexpr int MP3_OUTPUT_DSOUND = 1;

constexpr uint32_t WM_MP3_NOTIFY = 0x0401;  // WM_USER + 1
constexpr uintptr_t MP3_NOTIFY_WRAP = 1;
constexpr uintptr_t MP3_NOTIFY_POSITION = 2;

class CMp3Player {
public:
    // How long a stop waits for the decoding thread (ms).
    static constexpr uint32_t STOP_TIMEOUT_MS = 30000;

    CMp3Player();
    virtual ~CMp3Player();
    CMp3Player(const CMp3Player&) = delete;
    CMp3Player& operator=(const CMp3Player&) = delete;

    // Builds the filters and the output and starts the decoding thread.
    bool StartPlayback();
    // Sets the stop flag, wakes the thread and joins it.  A thread that does
    // not end within STOP_TIMEOUT_MS is given up (never killed) and the
    // player is marked unusable.
    void StopThread();
    // Joins a decoding thread that has ended on its own.
    void JoinFinished();
    bool HasThread() const { return m_pThread != nullptr; }

    // Receiver of the notifications (the game passes none).
    using PostFn = void (*)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static void SetPoster(PostFn post) { s_pfnPost.store(post); }
    void Notify(uintptr_t wParam, intptr_t lParam) const;

    // Shared with the decoding thread.
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bPauseRequest{false};
    std::atomic<int> m_nSeekTarget{0};
    std::atomic<bool> m_bSeekRequest{false};
    std::atomic<int> m_nState{MP3_STATE_NOFILE};
    std::atomic<int> m_nCurrentFrame{-1};
    std::atomic<int> m_nVolume{0};
    // The playing output's mixer buffer (0 when none): the volume is applied
    // through it, never through the output object.
    std::atomic<plat::AudioBufferId> m_nOutputBuffer{0};
    // A decoding thread that would not stop was given up.
    std::atomic<bool> m_bUnusable{false};
    // Why the decoding thread gave the track up (state 2), written before
    // the state: the game thread, not the decoding thread, tells the user.
    // Null while playback goes on.
    std::atomic<const char*> m_pszDamage{nullptr};

    // Game thread only (the decoding thread reads them while it runs).
    std::unique_ptr<CMp3Stream> m_pStream;
    std::unique_ptr<CMp3Header> m_pHeader;
    plat::AudioDeviceId m_pDevice = 0;
    IFileManager* m_pFiles = nullptr;
    bool m_bGlobalFocus = false;
    void* m_hNotifyWindow = nullptr;
    int m_nChannelSelection = 0;
    bool m_bCustomScale = false;
    float m_fScale = 32768.0f;
    uint32_t m_nStartFrame = 0;
    uint32_t m_nEndFrame = 0;
    int m_nOutputKind = MP3_OUTPUT_DSOUND;
    // The open file's first header, as the game thread reads it while the
    // decoding thread owns the header object.
    float m_fMsPerFrame = 0.0f;
    int m_nFileLayer = -1;
    int m_nFileBitrate = -1;
    int m_nFileRate = -1;
    void TakeHeaderFields();

private:
    static std::atomic<PostFn> s_pfnPost;
    std::unique_ptr<CMp3Thread> m_pThread;
    plat::Thread m_thread;
};

extern CMp3Player* g_pMp3Player;
