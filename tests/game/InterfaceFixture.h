#pragma once
// The interface harness: a started mission on a memory pack with the test
// fighter set for both heroes and a small interface set, a real window and
// message loop, and a recorder of what the interface draws.  Listening
// heroes and struck targets stand in for the stage's units.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "display/CGMessage.h"
#include "display/SInputState.h"
#include "entities/CGEntityManager.h"
#include "entities/units/CIUnit.h"
#include "game/CGEvent.h"
#include "game/CGInterface.h"
#include "game/CPMission.h"
#include "platform/window/Window.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/pack/CBytesFileManager.h"

// The interface set for these tests: every animation 0..24 with 24
// sequences of one frame, a one-pixel picture at the drawing point whose
// colour tells the animation; the bar column's damage sequence has its own
// colour; the menu's opening runs 4 frames and its closing 3.
constexpr int MENU_OPENING_FRAMES = 4;
constexpr int MENU_CLOSING_FRAMES = 3;
inline const uint16_t kHighlight = CRlePicture::Rgb(255, 255, 0);
inline uint16_t AnimColour(int anim) { return CRlePicture::Rgb(8 + anim * 8, 40, 200 - anim * 6); }
std::vector<uint8_t> InterfaceSet();

// What the interface drew, in order (CGInterface::SetDrawRecorder).
struct SDrawn {
    int slot;
    uint16_t anim, seq;
    float x, y;
};
extern std::vector<SDrawn> g_drawn;
void Record(int slot, uint16_t anim, uint16_t seq, float x, float y);

// What each hero stand-in was told, by player.
extern std::vector<SMessage> g_told[2];
extern int g_heroSteps;

// A hero that only listens: it records its messages and counts its steps.
class CListeningHero : public CIUnit {
    DECLARE_RTCLASS(CListeningHero)

public:
    CListeningHero()
    {
        m_dwFlags |= EF_PLAYER;
        EnterList(&CStage::m_PlayerList, false);
    }
    ~CListeningHero() override { LeaveList(&CStage::m_PlayerList); }
    void Act() override { ++g_heroSteps; }
    void OnMessage(SMessage* m) override { g_told[m_nPlayer].push_back(*m); }
    int m_nPlayer = 0;
};

// A stage script that counts the skip requests it is given.
extern int g_skips;
class CSkipEvent : public CGEvent {
    DECLARE_RTCLASS(CSkipEvent)

public:
    void OnMessage(SMessage* m) override { g_skips += m->m_nMsg == MSG_KEY_DOWN; }
};
CGEvent* MakeSkipEvent(int);

// A struck unit of any kind.
class CTarget : public CIUnit {
    DECLARE_RTCLASS(CTarget)

public:
    void Act() override {}
    void OnMessage(SMessage*) override {}
};

class Interface : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Delivers the window messages waiting.
    void Pump();
    // Logic steps through the main loop: input delivered, then the scene.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            Pump();
            g_GameProc.OnIdle();
            clock->Advance(40);
        }
    }
    // The mission on the stage, started through the process switch.
    CPMission* Start(int stage, bool onePlayer, bool scripted = false);
    // Listening heroes in place of the players the mission created.
    void Listen(CGInterface* hud, int players);
    CTarget* Target(uint32_t type, uint32_t flags, int life, int full);
    // A player's blow on a struck unit, as the interface is told of it.
    static void Confirm(CGInterface* hud, uint16_t player, CIEntity* struck, int16_t damage);
    // A key press as the window procedure queues it.
    static void Key(uint32_t scan);
    // The recorded pictures of a slot (of one sequence at one height).
    static std::vector<SDrawn> Drawn(int slot);
    static std::vector<SDrawn> Drawn(int slot, uint16_t seq, float y);
    // The x range [first, last] of the pictures (by drawing order).
    static std::pair<float, float> Span(const std::vector<SDrawn>& v)
    {
        return v.empty() ? std::pair<float, float>{-1, -1} : std::pair<float, float>{v.front().x, v.back().x};
    }
    // The times the effect was played.
    int Count(int effect) const
    {
        return static_cast<int>(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), effect));
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    CGMessage* savedMessage = nullptr;
    plat::WindowHandle hwnd = nullptr;
};
