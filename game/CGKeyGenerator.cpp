/*
 * Turns each player's button reports into commands. A fresh press is tested against the other
 * buttons' states and the short press history, and is recorded only when it makes no command.
 * Recognised and the run path empty the history and restart the tick count, so every command
 * begins a new sequence.
 */
#include "game/CGKeyGenerator.h"

#include "game/CGGameManager.h"

IMPLEMENT_RTCLASS(CGKeyGenerator, CGObj)

void CGKeyGenerator::Clear()
{
    for (int p = 0; p < PLAYERS; ++p) {
        // The history entries are not wiped; a zero count is enough to make them unreachable.
        for (SButtonState& b : m_Button[p])
            b = SButtonState{};
        m_nCount[p] = 0;
        m_nTick[p] = 0;
    }
}

uint32_t CGKeyGenerator::Recognised(int p, uint32_t command)
{
    ClearHistory(p);
    m_nTick[p] = 0;
    return command;
}

void CGKeyGenerator::Record(int p, uint32_t button, uint8_t pressed)
{
    m_Button[p][button].m_bDown = 1;
    m_History[p][m_nCount[p]++] = SKeyPress{pressed, m_nTick[p], button};
    m_nTick[p] = 0;
}

uint32_t CGKeyGenerator::PushKey(int16_t player, uint32_t button, uint8_t pressed)
{
    if (player < 0 || player >= PLAYERS || button >= BUTTONS)
        return CMD_NONE;
    const int p = player;
    SButtonState& state = m_Button[p][button];
    // This is counted before the checks, so the gap tested below includes this report. At six
    // reports a step, RUN_TICKS is about five steps.
    ++m_nTick[p];

    uint32_t command = CMD_NONE;
    if (pressed == 0) {
        state = SButtonState{};
    } else if (state.m_bDown) {
        ++state.m_nHeld;
    } else {
        // A new press.  One that makes a command is not marked down: still
        // held at the next step, it counts as a new press then.
        bool record = true;
        const SButtonState& a = m_Button[p][BTN_A];
        const SButtonState& b = m_Button[p][BTN_B];
        if (button <= BTN_DOWN) {
            const SKeyPress* last = Newest(p);
            if (last != nullptr && last->m_nButton == button) {
                // The history is emptied either way, so a slow second press becomes the first
                // entry of a new history when it is recorded below.
                const bool quick = m_nTick[p] <= RUN_TICKS;
                ClearHistory(p);
                m_nTick[p] = 0;
                if (quick) {
                    command = CMD_RUN;
                    record = false;
                }
            }
        } else if (button == BTN_A) {
            // B is reported before A each step, so a B pressed in this same step still has m_nHeld
            // 0. A B pressed one step before A also still has m_nHeld 0.
            if (b.m_bDown && b.m_nHeld == 0) {
                command = Recognised(p, CMD_ATTACK_CA);
                record = false;
            }
        } else if (a.m_bDown) {
            if (a.m_nHeld == 0) {
                command = Recognised(p, CMD_ATTACK_CA);
                record = false;
            }
        } else if (m_nCount[p] == 2 && m_History[p][0].m_nButton == BTN_DOWN &&
                   m_History[p][1].m_nTicks < SPECIAL_TICKS) {
            const uint32_t second = m_History[p][1].m_nButton;
            if (second == BTN_UP || second == BTN_LEFT || second == BTN_RIGHT) {
                command = Recognised(p, second == BTN_UP ? CMD_ATTACK_S1 : CMD_ATTACK_S2);
                record = false;
            }
        }
        if (record)
            Record(p, button, pressed);
    }

    // At most two presses are kept between calls; the oldest is dropped first.
    while (m_nCount[p] >= HISTORY) {
        for (int i = 1; i < m_nCount[p]; ++i)
            m_History[p][i - 1] = m_History[p][i];
        --m_nCount[p];
    }
    return command;
}
