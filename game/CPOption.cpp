/*
 * Runs the options screen. Init copies difficulty, music, effects and each player's input kind
 * from the game manager into its own fields. Act drains queued input and hands each command to
 * OnCommand, which either moves the row cursor or changes the value on the current row. Draw
 * lights the current choice of every setting. Leave runs only on A or B on the exit row: it writes
 * the fields back, fades the captured screen out and switches to the main page.
 */
#include "game/CPOption.h"

#include "display/CGMessage.h"
#include "game/CGGameManager.h"
#include "game/IShellDevices.h"
#include "game/SceneSprites.h"

IMPLEMENT_RTCLASS(CPOption, CProcess)

namespace {

// A picture to place: the animation and sequence of its plain form, and its position. The
// highlighted form is always the next sequence.
struct SPlace {
    uint16_t anim, seq;
    float x, y;
};
// Row labels 0 to 5 and the joystick header.
constexpr SPlace kLabel[6] = {{1, 0, 205, 135}, {2, 0, 205, 212}, {3, 0, 205, 282},
                              {4, 2, 96, 389},  {4, 8, 96, 422},  {5, 0, 569, 461}};
constexpr SPlace kJoystickHeader = {4, 0, 205, 353};
constexpr SPlace kDifficulty[3] = {{1, 2, 137, 170}, {1, 4, 194, 170}, {1, 6, 260, 170}};
constexpr SPlace kMusic[2] = {{2, 2, 182, 243}, {2, 4, 232, 243}};
constexpr SPlace kEffects[2] = {{3, 2, 182, 313}, {3, 4, 232, 313}};
constexpr SPlace kInput[2][2] = {{{4, 4, 158, 391}, {4, 6, 258, 392}}, {{4, 10, 158, 421}, {4, 12, 258, 424}}};

void Picture(const SPlace& p, bool current)
{
    scene::DrawPicture(p.anim, static_cast<uint16_t>(p.seq + (current ? 1 : 0)), p.x, p.y);
}

}  // namespace

bool CPOption::Init()
{
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    scene::PlayBgm("Bgm\\B-3.mp3");
    scene::LoadSet("SPR\\EIF\\Option.spr");
    if (const CGGameManager* gm = g_pGameManager) {
        m_nDifficulty = gm->m_nDifficulty;
        m_bEffectOff = gm->m_bEffectOff;
        m_bMusicOff = gm->m_bMusicOff;
        // m_bJoystick holds the inverse of the manager's keyboard flag, so 1 means joystick; Leave
        // converts it back.
        for (int p = 0; p < 2; ++p)
            m_bJoystick[p] = gm->m_KeyConfig[p].bKeyboard == 0 ? 1 : 0;
    }
    return true;
}

void CPOption::Act()
{
    SInputEvent e;
    // Once Leave has run, any events still queued stay unread.
    while (!m_bLeaving && scene::NextInput(e))
        if (e.byKind == IE_COMMAND)
            OnCommand(static_cast<int>(e.nValue));
}

void CPOption::OnCommand(int button)
{
    switch (button) {
    case BTN_UP:
        scene::PlayEffect(46);
        if (m_nRow > ROW_DIFFICULTY)
            --m_nRow;
        return;
    case BTN_DOWN:
        scene::PlayEffect(46);
        if (m_nRow < ROW_EXIT)
            ++m_nRow;
        return;
    case BTN_LEFT:
    case BTN_RIGHT: {
        scene::PlayEffect(46);
        const bool right = button == BTN_RIGHT;
        switch (m_nRow) {
        // Difficulty stays within 0..2, one value for each picture in kDifficulty; pressing past
        // either end changes nothing.
        case ROW_DIFFICULTY:
            if (!right && m_nDifficulty > 0)
                --m_nDifficulty;
            else if (right && m_nDifficulty < 2)
                ++m_nDifficulty;
            break;
        case ROW_MUSIC:
            // The music switch takes effect at once.
            m_bMusicOff = right ? 1 : 0;
            // Right switches music off (m_bMusicOff 1) and left switches it on, so the device gets
            // the opposite of right.
            ShellDevices()->EnableBgm(!right);
            break;
        case ROW_EFFECTS:
            m_bEffectOff = right ? 1 : 0;
            break;
        case ROW_PLAYER1:
        case ROW_PLAYER2:
            // The two player rows are adjacent, so subtracting ROW_PLAYER1 gives player index 0 or
            // 1; right picks the joystick.
            m_bJoystick[m_nRow - ROW_PLAYER1] = right ? 1 : 0;
            break;
        default:
            break;
        }
        return;
    }
    case BTN_A:
    case BTN_B:
        scene::PlayEffect(47);
        if (m_nRow == ROW_EXIT)
            Leave();
        return;
    default:
        return;
    }
}

void CPOption::Leave()
{
    scene::PlayEffect(2);
    m_bLeaving = true;
    if (CGGameManager* gm = g_pGameManager) {
        gm->m_nDifficulty = m_nDifficulty;
        gm->m_bEffectOff = m_bEffectOff;
        gm->m_bMusicOff = m_bMusicOff;
        for (int p = 0; p < 2; ++p)
            gm->m_KeyConfig[p].bKeyboard = m_bJoystick[p] == 0 ? 1 : 0;
    }
    CaptureScene(true);
    // Fades the scene just captured from level 16 down to 0 in 100 ms steps before the process
    // changes.
    FadeOut(100, 16, 0);
    ChangeProcess(scene::SceneRecord("CPMainPage"));
}

void CPOption::Draw(int)
{
    scene::DrawPicture(0, 0, 320, 240);
    for (int r = 0; r < 6; ++r)
        Picture(kLabel[r], r == m_nRow);
    // The joystick header lights up on either player row.
    Picture(kJoystickHeader, m_nRow == ROW_PLAYER1 || m_nRow == ROW_PLAYER2);
    for (int d = 0; d < 3; ++d)
        Picture(kDifficulty[d], d == m_nDifficulty);
    // For each two-way setting the picture at the stored value is lit: index 0 is music or effects
    // on, or keyboard input; index 1 is off, or joystick.
    for (int v = 0; v < 2; ++v) {
        Picture(kMusic[v], v == m_bMusicOff);
        Picture(kEffects[v], v == m_bEffectOff);
        Picture(kInput[0][v], v == m_bJoystick[0]);
        Picture(kInput[1][v], v == m_bJoystick[1]);
    }
}
