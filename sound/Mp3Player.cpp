/*
 * Drives the one CMp3Player kept in g_pMp3Player through free functions called on the game thread.
 * Mp3Init must come first; Mp3Open then moves the player from NOFILE to STOPPED, Mp3Play starts
 * decoding, and Mp3Stop, Mp3Close and Mp3Shutdown step back down. ENDED is never set here, but
 * several functions accept it. Requests to a running thread go through flags such as m_bStop,
 * m_bPauseRequest and m_bSeekRequest. Most entry points clear g_nMp3Error first and, on refusal,
 * set a code through Fail and return false.
 */
#include "sound/Mp3Player.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

#include "sound/CMp3Header.h"
#include "sound/CMp3OpenError.h"
#include "sound/CMp3Stream.h"

// -1 while no file is open.
int g_nMp3Length = -1;

namespace {

void ShutdownAtExit() { Mp3Shutdown(); }

CMp3Player* Player() { return g_pMp3Player; }

bool Fail(int code)
{
    g_nMp3Error = code;
    return false;
}

bool HasFile(const CMp3Player* p) { return p != nullptr && p->m_pStream && p->m_pHeader; }

float MsPerFrame(const CMp3Player* p) { return p->m_fMsPerFrame; }

// Truncates ms / msPerFrame: 1000 ms at 26.0 ms a frame is frame 38; a non-positive frame time
// gives frame 0.
uint32_t FrameOf(uint32_t ms, float msPerFrame)
{
    if (msPerFrame <= 0.0f)
        return 0;
    return static_cast<uint32_t>(static_cast<float>(ms) / msPerFrame);
}

// The stream and header while a given-up decoding thread may still use them
// are never freed.
void DropFile(CMp3Player* p)
{
    if (p->m_bUnusable.load()) {
        (void)p->m_pHeader.release();
        (void)p->m_pStream.release();
    } else {
        p->m_pHeader.reset();
        p->m_pStream.reset();
    }
    // The damage text goes with the file, so no later file reports it.
    p->m_pszDamage = nullptr;
    p->TakeHeaderFields();
}

}  // namespace

bool Mp3Init(void* notifyWindow, plat::AudioDeviceId device, IFileManager* files, bool globalFocus)
{
    g_nMp3Error = MP3_ERROR_NONE;
    // A second Init is refused while a player exists; the fields are all set before the player is
    // published in g_pMp3Player.
    if (g_pMp3Player != nullptr)
        return Fail(MP3_ERROR_STATE);
    CMp3Player* p = new (std::nothrow) CMp3Player;
    if (p == nullptr)
        return Fail(MP3_ERROR_EXCEPTION);
    p->m_nState = MP3_STATE_NOFILE;
    p->m_nVolume = 0;
    p->m_nCurrentFrame = -1;
    p->m_nOutputKind = MP3_OUTPUT_DSOUND;
    p->m_fScale = 32768.0f;
    p->m_hNotifyWindow = notifyWindow;
    p->m_pDevice = device;
    p->m_pFiles = files;
    p->m_bGlobalFocus = globalFocus;
    g_pMp3Player = p;
    g_nMp3Length = -1;
    // The program can always end while music plays: the thread is stopped
    // and joined before the static objects go away.
    static bool s_registered = false;
    // s_registered keeps the exit handler to one registration even when Shutdown and Init repeat.
    if (!s_registered) {
        s_registered = true;
        std::atexit(&ShutdownAtExit);
    }
    return true;
}

bool Mp3Open(const char* name)
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr)
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    if (s != MP3_STATE_NOFILE && s != MP3_STATE_STOPPED)
        return Fail(MP3_ERROR_STATE);
    if (name == nullptr || p->m_pFiles == nullptr)
        return Fail(MP3_ERROR_FILE);
    // The previous file is dropped before the new one is read, so any failure below leaves state
    // NOFILE with no file.
    p->JoinFinished();
    DropFile(p);
    try {
        auto stream = std::make_unique<CMp3Stream>(name, p->m_pFiles);
        auto header = std::make_unique<CMp3Header>();
        uint16_t* crc = nullptr;
        if (!header->Read(*stream, &crc)) {
            p->m_nState = MP3_STATE_NOFILE;
            return Fail(MP3_ERROR_FILE);
        }
        long double len = header->GetLength(*stream);
        p->m_pStream = std::move(stream);
        p->m_pHeader = std::move(header);
        p->TakeHeaderFields();
        // A length that is not positive or does not fit an int is stored as 0.
        g_nMp3Length = len > 0 && len < 2147483647.0L ? static_cast<int>(len) : 0;
    } catch (const CMp3OpenError&) {
        p->m_nState = MP3_STATE_NOFILE;
        return Fail(MP3_ERROR_FILE);
    } catch (const std::exception&) {
        p->m_nState = MP3_STATE_NOFILE;
        return Fail(MP3_ERROR_EXCEPTION);
    }
    p->m_nStartFrame = 0;
    p->m_nCurrentFrame = p->m_pStream->GetFrameIndex();
    p->m_nState = MP3_STATE_STOPPED;
    return true;
}

bool Mp3Play(uint32_t fromMs, uint32_t toMs)
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr)
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    if ((s != MP3_STATE_STOPPED && s != MP3_STATE_ENDED) || !HasFile(p))
        return Fail(MP3_ERROR_STATE);
    if (p->m_bUnusable.load())
        return Fail(MP3_ERROR_OUTPUT);
    p->JoinFinished();
    p->m_bStop = false;
    p->m_bPauseRequest = false;
    p->m_bSeekRequest = false;
    uint32_t length = g_nMp3Length > 0 ? static_cast<uint32_t>(g_nMp3Length) : 0;
    float ms = MsPerFrame(p);
    // The start frame changes only for a fromMs that is positive, below toMs and below the length;
    // otherwise the earlier start stays. A toMs of 0 or past the end plays to the end. With length
    // 180000 and 26.0 ms a frame, Play(30000, 60000) gives frames 1153 to 2307.
    if (fromMs > 0 && fromMs < toMs && fromMs < length)
        p->m_nStartFrame = FrameOf(fromMs, ms);
    uint32_t to = toMs == 0 || toMs > length ? length : toMs;
    p->m_nEndFrame = FrameOf(to, ms);
    return p->StartPlayback();
}

bool Mp3Stop()
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr)
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    if (s != MP3_STATE_ENDED && s != MP3_STATE_PLAYING && s != MP3_STATE_PAUSED)
        return Fail(MP3_ERROR_STATE);
    // ENDED needs only the finished thread joined; a running thread is told to stop first.
    if (s == MP3_STATE_ENDED) {
        p->JoinFinished();
        p->m_nState = MP3_STATE_STOPPED;
        return true;
    }
    p->m_bStop = true;
    if (p->m_nState.load() == MP3_STATE_PAUSED) {
        // The thread sees the stop flag before anything else and ends.
        p->m_bPauseRequest = true;
    }
    p->StopThread();
    p->m_bPauseRequest = false;
    p->m_nState = MP3_STATE_STOPPED;
    return true;
}

bool Mp3Close()
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr || p->m_nState.load() == MP3_STATE_NOFILE)
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    // A thread that may be running is stopped before the file is dropped.
    if (s == MP3_STATE_ENDED || s == MP3_STATE_PLAYING || s == MP3_STATE_PAUSED)
        Mp3Stop();
    p->JoinFinished();
    DropFile(p);
    g_nMp3Length = -1;
    p->m_nCurrentFrame = -1;
    p->m_nState = MP3_STATE_NOFILE;
    // Cleared last so that a code from the inner Mp3Stop does not outlast a successful close.
    g_nMp3Error = MP3_ERROR_NONE;
    return true;
}

bool Mp3Shutdown()
{
    CMp3Player* p = Player();
    if (p == nullptr)
        return true;
    if (p->m_nState.load() != MP3_STATE_NOFILE)
        Mp3Close();
    p->StopThread();
    g_pMp3Player = nullptr;
    // No error is reset here, and a missing player counts as done. A player marked unusable is not
    // deleted, just as DropFile keeps the stream and header.
    if (!p->m_bUnusable.load())
        delete p;
    return true;
}

bool Mp3Replay()
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr)
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    if ((s != MP3_STATE_STOPPED && s != MP3_STATE_ENDED) || !p->m_pStream)
        return Fail(MP3_ERROR_STATE);
    p->JoinFinished();
    // The stream is rewound and its first header read again; the stored frames are then turned
    // back into ms for Mp3Play: frame 1153 at 26.0 ms is 29978 ms, which FrameOf maps back to
    // 1153.
    try {
        auto header = std::make_unique<CMp3Header>();
        if (!p->m_pStream->Rewind())
            return Fail(MP3_ERROR_FILE);
        uint16_t* crc = nullptr;
        if (!header->Read(*p->m_pStream, &crc))
            return Fail(MP3_ERROR_FILE);
        p->m_pHeader = std::move(header);
        p->TakeHeaderFields();
    } catch (const std::exception&) {
        return Fail(MP3_ERROR_EXCEPTION);
    }
    // STOPPED is set so that Mp3Play accepts the call.
    p->m_nState = MP3_STATE_STOPPED;
    float ms = MsPerFrame(p);
    return Mp3Play(static_cast<uint32_t>(static_cast<float>(p->m_nStartFrame) * ms),
                   static_cast<uint32_t>(static_cast<float>(p->m_nEndFrame) * ms));
}

bool Mp3Seek(uint32_t ms)
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr)
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    if (s != MP3_STATE_PLAYING && s != MP3_STATE_PAUSED)
        return Fail(MP3_ERROR_STATE);
    // A time past the length is refused without an error code.
    if (g_nMp3Length < 0 || ms > static_cast<uint32_t>(g_nMp3Length))
        return false;
    // The target is stored before the request flag is raised.
    p->m_nSeekTarget = static_cast<int>(FrameOf(ms, MsPerFrame(p)));
    p->m_bSeekRequest = true;
    return true;
}

bool Mp3Pause(bool resume)
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr || !p->HasThread())
        return Fail(MP3_ERROR_STATE);
    int s = p->m_nState.load();
    // A request is raised only when it would change the state; pausing while already paused
    // succeeds and does nothing.
    if ((s == MP3_STATE_PLAYING && !resume) || (s == MP3_STATE_PAUSED && resume))
        p->m_bPauseRequest = true;
    return true;
}

void Mp3SetVolume(int volume)
{
    CMp3Player* p = Player();
    if (p == nullptr)
        return;
    // The volume is kept even when nothing plays.
    p->m_nVolume = volume;
    int s = p->m_nState.load();
    if (s == MP3_STATE_PLAYING || s == MP3_STATE_PAUSED) {
        // Through the mixer's handle, which is refused harmlessly once the
        // output has gone.
        if (plat::AudioBufferId b = p->m_nOutputBuffer.load())
            plat::AudioMixer::Get().SetVolume(b, volume);
    }
}

int Mp3GetVolume()
{
    CMp3Player* p = Player();
    return p == nullptr ? -1 : p->m_nVolume.load();
}

int Mp3GetLength() { return g_nMp3Length; }

int Mp3GetState()
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr) {
        g_nMp3Error = MP3_ERROR_STATE;
        return -1;
    }
    return p->m_nState.load();
}

// exchange reads and clears in one step, so a second call returns MP3_ERROR_NONE.
int Mp3GetLastError() { return g_nMp3Error.exchange(MP3_ERROR_NONE); }

const char* Mp3GetDamage()
{
    CMp3Player* p = Player();
    return p != nullptr && p->m_nState.load() == MP3_STATE_ENDED ? p->m_pszDamage.load() : nullptr;
}

namespace {
// Reads the given int field of the player through a member pointer; -1 with MP3_ERROR_STATE when
// no file is open.
int FileField(int CMp3Player::*field)
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (!HasFile(p)) {
        g_nMp3Error = MP3_ERROR_STATE;
        return -1;
    }
    return p->*field;
}
}  // namespace

int Mp3GetLayer() { return FileField(&CMp3Player::m_nFileLayer); }
int Mp3GetBitrate() { return FileField(&CMp3Player::m_nFileBitrate); }
int Mp3GetSampleRate() { return FileField(&CMp3Player::m_nFileRate); }

int Mp3GetPosition()
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (!HasFile(p)) {
        g_nMp3Error = MP3_ERROR_STATE;
        return -1;
    }
    // Current frame times ms per frame: frame 100 at 26.0 ms is 2600.
    return static_cast<int>(static_cast<float>(p->m_nCurrentFrame.load()) * MsPerFrame(p));
}

// Succeeds whenever a player exists.
bool Mp3IsSeekable()
{
    g_nMp3Error = MP3_ERROR_NONE;
    if (Player() == nullptr)
        return Fail(MP3_ERROR_STATE);
    return true;
}

void Mp3ClearEnd()
{
    g_nMp3Error = MP3_ERROR_NONE;
    CMp3Player* p = Player();
    if (p == nullptr) {
        g_nMp3Error = MP3_ERROR_STATE;
        return;
    }
    // Other states are left as they are, without an error.
    if (p->m_nState.load() == MP3_STATE_ENDED) {
        p->JoinFinished();
        p->m_nState = MP3_STATE_STOPPED;
    }
}
