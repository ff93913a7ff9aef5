/*
 * Base of the game's scenes. It allocates a scene-sized 16-bit image from the block pool, captures
 * the drawn scene into it, and fades it out or in by darkening a copy on screen step by step. It
 * also maps raw keyboard and joystick events to per-player command events using the game manager's
 * key configuration. Shared repeat counters, which Act advances, space out joystick moves.
 */
#include "game/CProcess.h"

#include "core/CMemory.h"
#include "display/CGMessage.h"
#include "display/CWaitTimer.h"
#include "display/SurfaceOps.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/IShellDevices.h"
#include "platform/window/ScanCodes.h"

IMPLEMENT_RTCLASS(CProcess, CObjChild)

int16_t g_nJoyRepeat[2] = {0, 0};

namespace {
// The counters only need to reach the repeat limit; stopping there keeps a
// long stretch without stick moves from wrapping them.
constexpr int16_t JOY_REPEAT_LIMIT = 5;
}  // namespace

namespace {
// Without a mission configuration the pixels are taken as 565.
bool Is565() { return g_pMissionCfg == nullptr || g_pMissionCfg->m_b565 != 0; }
}  // namespace

void* CProcess::operator new(std::size_t size) noexcept { return g_BlockMemory.ReceiveSafe(size); }

void CProcess::operator delete(void* p) noexcept { g_BlockMemory.ConferSafe(p); }

CProcess::CProcess()
{
    m_bImage565 = Is565() ? 1 : 0;
    m_Image.nPitch = SCENE_WIDTH * 2;
    m_Image.nWidth = SCENE_WIDTH;
    m_Image.nHeight = SCENE_HEIGHT;
    // Two bytes per pixel, matching the pitch set above.
    m_Image.pBits = g_BlockMemory.ReceiveSafe(static_cast<std::size_t>(SCENE_WIDTH) * SCENE_HEIGHT * 2);
    if (m_Image.pBits == nullptr) {
        // No picture: captures and fades then have nothing to work on.
        m_Image.nWidth = m_Image.nHeight = 0;
    }
}

void CProcess::Act()
{
    // Each call moves both counters toward the limit; TranslateInput lets a stick move through
    // only once its player's counter has reached it.
    for (int16_t& c : g_nJoyRepeat)
        if (c < JOY_REPEAT_LIMIT)
            ++c;
}

bool CProcess::ChangeProcess(SClassRecord* record)
{
    g_GameProc.ChangeProcess(record);
    return true;
}

namespace {

// The base drawing of every frame: the text queue.  (The debug overlay of
// map name and frame rates is kept off: nothing switches it on.)
void DrawBase() { ShellDevices()->FlushText(); }
}  // namespace

void CProcess::Draw(int) { DrawBase(); }

void CProcess::Present()
{
    DrawBase();
    ShellDevices()->Flip();
}

bool CProcess::CaptureScene(bool drawFirst, SSurfaceDesc* target)
{
    IShellDevices* dev = ShellDevices();
    if (!dev->Lock())
        return false;
    SSurfaceDesc* canvas = dev->GetMemoryPtr();
    if (canvas == nullptr) {
        dev->Unlock();
        return false;
    }
    if (drawFirst) {
        // Draw is virtual, so the scene draws itself straight into the locked surface; the canvas
        // globals are cleared again before unlocking.
        g_pCanvas = static_cast<uint16_t*>(canvas->pBits);
        g_nCanvasPitch = canvas->nPitch;
        Draw(0);
        g_pCanvas = nullptr;
        g_nCanvasPitch = 0;
    }
    SSurfaceDesc* dst = target != nullptr ? target : &m_Image;
    if (dst->pBits != nullptr)
        CopySurface(dst, 0, 0, canvas, nullptr, nullptr);
    if (dst == &m_Image)
        m_bImage565 = Is565() ? 1 : 0;
    dev->Unlock();
    return true;
}

void CProcess::ShowLevel(int level)
{
    IShellDevices* dev = ShellDevices();
    if (!dev->Lock())
        return;
    if (SSurfaceDesc* canvas = dev->GetMemoryPtr()) {
        if (m_Image.pBits != nullptr)
            CopySurface(canvas, 0, 0, &m_Image, nullptr, nullptr);
        SSurfaceDesc shown = *canvas;
        // Only the area both surfaces cover is darkened, so an image of 0 by 0 darkens nothing.
        shown.nWidth = m_Image.nWidth < canvas->nWidth ? m_Image.nWidth : canvas->nWidth;
        shown.nHeight = m_Image.nHeight < canvas->nHeight ? m_Image.nHeight : canvas->nHeight;
        DarkenSurface(&shown, static_cast<unsigned>(level), Is565() ? 1 : 0);
    }
    dev->Unlock();
    Present();
}

int CProcess::FadeOut(int stepMs, int from, int to)
{
    ShellDevices()->WaveAct();
    // Levels are clamped to 0..16, and a start below the end shrinks the fade to one step at from.
    // Example: 16 to 0 at 100 ms shows 17 levels over about 1.7 s.
    if (to < 0)
        to = 0;
    if (from > 16)
        from = 16;
    if (from < to)
        to = from;
    for (int level = from; level >= to; --level) {
        CWaitTimer wait;
        // The timer starts before each level is shown and is waited on afterwards, with a negative
        // step counted as 0.
        wait.Start(static_cast<uint32_t>(stepMs < 0 ? 0 : stepMs));
        ShowLevel(level);
        wait.Wait();
    }
    return to;
}

int CProcess::FadeIn(int stepMs, int from, int to)
{
    ShellDevices()->WaveAct();
    if (from < 0)
        from = 0;
    if (to > 16)
        to = 16;
    // A start above the end gives a single step at from.
    if (from > to)
        to = from;
    for (int level = from; level <= to; ++level) {
        CWaitTimer wait;
        wait.Start(static_cast<uint32_t>(stepMs < 0 ? 0 : stepMs));
        ShowLevel(level);
        wait.Wait();
    }
    return to;
}

void CProcess::GetInputCommand(SInputEvent& out, bool translate, bool enterIsConfirm)
{
    out = SInputEvent{};
    if (g_pMessage != nullptr)
        g_pMessage->GetEvent(&out, 0, 0);
    if (translate)
        out = TranslateInput(out, enterIsConfirm);
}

namespace {
SInputEvent Command(SInputEvent e, int player, int button)
{
    e.byKind = IE_COMMAND;
    // Player 0 gets code 0 and player 1 code 2; the scenes halve the code back to the player
    // index.
    e.wCode = static_cast<uint16_t>(player == 0 ? 0 : 2);
    e.nValue = button;
    return e;
}
}  // namespace

SInputEvent CProcess::TranslateInput(SInputEvent e, bool enterIsConfirm)
{
    if (enterIsConfirm && e.byKind == IE_KEYBOARD && e.wCode == 1 && e.nValue == SCAN_ENTER)
        return Command(e, 0, BTN_A);
    if (g_pGameManager == nullptr)
        return e;
    int joystickPlayers = 0;
    for (int p = 0; p < 2; ++p) {
        const SKeyConfig& k = g_pGameManager->m_KeyConfig[p];
        if (k.bKeyboard) {
            if (e.byKind != IE_KEYBOARD || e.wCode != 1)
                continue;
            // Player 0 is tried first, so a key bound for both players goes to player 0; the
            // matching index into dwKey is the button.
            for (int b = 0; b < BTN_COUNT; ++b)
                if (e.nValue == static_cast<intptr_t>(k.dwKey[b]))
                    return Command(e, p, b);
            continue;
        }
        // Joystick players: the first is served by joystick 1 (move 0,
        // button 1), the second by joystick 2 (move 3, button 4).
        const int joystick = joystickPlayers++;
        if (e.byKind != IE_JOYSTICK || joystick > 1)
            continue;
        const int move = joystick == 0 ? 0 : 3;
        const int press = joystick == 0 ? 1 : 4;
        if (e.wCode == move) {
            // An event that comes too soon after the last move is dropped as IE_NONE.
            if (g_nJoyRepeat[p] < JOY_REPEAT_LIMIT) {
                e.byKind = IE_NONE;
                return e;
            }
            g_nJoyRepeat[p] = 0;
            int button = static_cast<int>(e.nValue);
            if (e.nX < 0)
                button = BTN_LEFT;
            else if (e.nX > 0)
                button = BTN_RIGHT;
            // The vertical tests come last, so a diagonal becomes up or down; with no direction,
            // the event's own value is passed on as the button.
            if (e.nY < 0)
                button = BTN_UP;
            else if (e.nY > 0)
                button = BTN_DOWN;
            return Command(e, p, button);
        }
        if (e.wCode == press) {
            if (e.nValue == static_cast<intptr_t>(k.dwJoyA))
                return Command(e, p, BTN_A);
            if (e.nValue == static_cast<intptr_t>(k.dwJoyB))
                return Command(e, p, BTN_B);
            // Other joystick buttons pass through untranslated.
            return e;
        }
    }
    return e;
}
