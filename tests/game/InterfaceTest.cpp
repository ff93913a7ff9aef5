#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "display/CGMessage.h"
#include "display/SInputState.h"
#include "entities/CGEntityManager.h"
#include "entities/heroes/CIPlayer.h"
#include "entities/units/CIUnit.h"
#include "game/CGEvent.h"
#include "game/CGInterface.h"
#include "game/CPGameOver.h"
#include "game/CPMainPage.h"
#include "game/CPMission.h"
#include "game/WinMain.h"
#include "platform/InputTranslator.h"
#include "platform/Joystick.h"
#include "platform/KeyboardDevice.h"
#include "platform/MessageQueue.h"
#include "platform/ScriptedInput.h"
#include "platform/Window.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/CBytesFileManager.h"
#include "tools/lib/CInterfaceSetMaker.h"
#include "tools/lib/CSprBuilder.h"
#include "tools/lib/CTestFighterSet.h"
#include "tools/lib/ParamDataModule.h"

namespace {

// The interface set for these tests: every animation 0..24 with 24
// sequences of one frame, a one-pixel picture at the drawing point whose
// colour tells the animation; the bar column's damage sequence has its own
// colour; the menu's opening runs 4 frames and its closing 3.
constexpr int MENU_OPENING_FRAMES = 4;
constexpr int MENU_CLOSING_FRAMES = 3;
const uint16_t kHighlight = CRlePicture::Rgb(255, 255, 0);
uint16_t AnimColour(int anim) { return CRlePicture::Rgb(8 + anim * 8, 40, 200 - anim * 6); }

std::vector<uint8_t> InterfaceSet()
{
    CSprBuilder b;
    b.header2 = CGInterface::SET;
    for (int a = 0; a < 26; ++a) {
        CRlePicture p(1, 1);
        p.FillRect(0, 0, 1, 1, a < 25 ? AnimColour(a) : kHighlight);
        b.AddImage(p, 0, 0);
    }
    for (int a = 0; a < 25; ++a) {
        CSprBuilder::Anim anim;
        anim.name = "Hud" + std::to_string(a);
        for (int s = 0; s < 24; ++s) {
            CSprBuilder::Seq seq;
            int frames = 1;
            if (a == 22 && s == 0)
                frames = MENU_OPENING_FRAMES;
            if (a == 22 && s == 8)
                frames = MENU_CLOSING_FRAMES;
            for (int f = 0; f < frames; ++f) {
                CSprBuilder::Frame fr;
                fr.pieces.push_back({static_cast<int16_t>(a == 3 && s == 2 ? 25 : a), 0});
                seq.frames.push_back(fr);
            }
            anim.seqs.push_back(seq);
        }
        b.anims.push_back(anim);
    }
    return b.Build();
}

struct SDrawn {
    int slot;
    uint16_t anim, seq;
    float x, y;
};
std::vector<SDrawn> g_drawn;
void Record(int slot, uint16_t anim, uint16_t seq, float x, float y) { g_drawn.push_back({slot, anim, seq, x, y}); }

// What each hero stand-in was told, by player.
std::vector<SMessage> g_told[2];
int g_heroSteps = 0;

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
IMPLEMENT_RTCLASS(CListeningHero, CIUnit)

// A stage script that counts the skip requests it is given.
int g_skips = 0;
class CSkipEvent : public CGEvent {
    DECLARE_RTCLASS(CSkipEvent)

public:
    void OnMessage(SMessage* m) override { g_skips += m->m_nMsg == MSG_KEY_DOWN; }
};
IMPLEMENT_RTCLASS(CSkipEvent, CGEvent)
CGEvent* MakeSkipEvent(int) { return static_cast<CGEvent*>(CSkipEvent::classCSkipEvent.CreateObject()); }

// A struck unit of any kind.
class CTarget : public CIUnit {
    DECLARE_RTCLASS(CTarget)

public:
    void Act() override {}
    void OnMessage(SMessage*) override {}
};
IMPLEMENT_RTCLASS(CTarget, CIUnit)

class Interface : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        plat::ScriptedInput::Reset();
        plat::ScriptedInput::Install({});
        plat::Joystick::Reset();
        plat::MessageQueue::Clear();
        plat::InputTranslator::ReleaseAllKeys();
        plat::KeyboardDevice::ClearFailures();
        const std::string params = MakeParamText(1);
        pack.Put("Param2.txt", std::vector<uint8_t>(params.begin(), params.end()));
        for (const char* f : {"Spr\\Player\\Brask.spr", "Spr\\Player\\Velmaron.spr"})
            pack.Put(f, CTestFighterSet{}.Build());
        pack.Put("Spr\\IIF\\Iif.spr", InterfaceSet());
        savedPack = MakeStageServices(&pack);
        savedMessage = g_pMessage;
        g_pMessage = &g_Message;
        g_InputState.Reset();
        hwnd = plat::Window::Create("Tavu", plat::WS_CAPTION, 0, 0, 640, 480, &WndProc);
        ASSERT_NE(hwnd, nullptr);
        plat::Window::Show(hwnd);
        g_GameProc.SetHwnd(hwnd);
        Pump();
        g_Message.ClearEvents();
        for (int i = 0; i < 2; ++i) {
            g_pMissionCfg->m_Player[i].m_nType = i + 1;
            g_pMissionCfg->ResetPlayerInfo(i);
            g_pMissionCfg->m_Player[i].m_nLife = 300;
            g_pMissionCfg->m_Player[i].m_nMaxLife = 300;
            g_told[i].clear();
        }
        g_drawn.clear();
        g_heroSteps = 0;
        CGInterface::SetDrawRecorder(&Record);
    }
    void TearDown() override
    {
        CPMission::SetEventMaker(nullptr);
        CGInterface::SetDrawRecorder(nullptr);
        ShellTest::TearDown();
        g_GameProc.SetHwnd(nullptr);
        plat::Window::Destroy(hwnd);
        plat::MessageQueue::Clear();
        plat::ScriptedInput::Reset();
        plat::InputTranslator::ReleaseAllKeys();
        plat::Joystick::Reset();
        plat::KeyboardDevice::ClearFailures();
        g_InputState.Reset();
        g_pPackFile = savedPack;
        g_pMessage = savedMessage;
        ResetUnitParams();
    }
    void Pump()
    {
        while (plat::MessageQueue::Peek(nullptr, false)) {
            plat::Msg m;
            if (!plat::MessageQueue::Get(m))
                break;
            plat::MessageQueue::Dispatch(m);
        }
    }
    // Logic steps through the main loop: input delivered, then the scene.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            Pump();
            g_GameProc.OnIdle();
            clock->Advance(40);
        }
    }
    CPMission* Start(int stage, bool onePlayer, bool scripted = false)
    {
        g_pMissionCfg->m_nStage = static_cast<int16_t>(stage);
        g_pMissionCfg->m_bOnePlayer = onePlayer ? 1 : 0;
        if (!scripted)
            CPMission::SetEventMaker(&NoStageScript);  // these tests drive the freeze themselves
        g_GameProc.ChangeProcess(&CPMission::classCPMission);
        g_GameProc.SwitchProcess();
        return g_pMission;
    }
    // Listening heroes in place of the players the mission created.
    void Listen(CGInterface* hud, int players)
    {
        for (int p = 0; p < players; ++p) {
            auto* h =
                static_cast<CListeningHero*>(g_pEntityManager->CreateEntity(&CListeningHero::classCListeningHero, 0));
            ASSERT_NE(h, nullptr);
            h->m_nPlayer = p;
            hud->m_hPlayer[p] = h->m_nId;
        }
    }
    CTarget* Target(uint32_t type, uint32_t flags, int life, int full)
    {
        auto* t = static_cast<CTarget*>(g_pEntityManager->CreateEntity(&CTarget::classCTarget, 0));
        t->SetType(type);
        t->m_dwFlags |= EF_ACTOR | flags;
        t->m_Param.m_nHP = life;
        t->m_nMaxHP = full;
        return t;
    }
    static void Confirm(CGInterface* hud, uint16_t player, CIEntity* struck, int16_t damage)
    {
        SMessage m{};
        m.m_nMsg = MSG_HIT_CONFIRM;
        m.m_wArg = player;
        m.m_pSender = struck;
        m.m_nValue = damage;
        hud->OnMessage(&m);
    }
    static void Key(uint32_t scan)
    {
        SInputEvent e;
        e.byKind = IE_KEYBOARD;
        e.wCode = 1;
        e.nValue = static_cast<intptr_t>(scan);
        g_Message.PostEvent(e);
    }
    static std::vector<SDrawn> Drawn(int slot)
    {
        std::vector<SDrawn> v;
        for (const SDrawn& d : g_drawn)
            if (d.slot == slot)
                v.push_back(d);
        return v;
    }
    static std::vector<SDrawn> Drawn(int slot, uint16_t seq, float y)
    {
        std::vector<SDrawn> v;
        for (const SDrawn& d : g_drawn)
            if (d.slot == slot && d.seq == seq && d.y == y)
                v.push_back(d);
        return v;
    }
    // The x range [first, last] of the pictures (by drawing order).
    static std::pair<float, float> Span(const std::vector<SDrawn>& v)
    {
        return v.empty() ? std::pair<float, float>{-1, -1} : std::pair<float, float>{v.front().x, v.back().x};
    }
    int Count(int effect) const
    {
        return static_cast<int>(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), effect));
    }

    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
    CGMessage* savedMessage = nullptr;
    plat::WindowHandle hwnd = nullptr;
};

// ---------------------------------------------------------------------------
// Keys.

// Each player's six buttons, pressed one after another (400 ms apart, held
// 200 ms) by scripted input through the real window and message loop: player
// 0 in order, player 1 in reverse order at the same time.  Each hero gets
// its own buttons, in its own order, as key messages with the pressed flag
// and in its held-key bytes.
TEST_F(Interface, BothPlayersButtonsReachTheirHeroesOnKeyboardAndJoystick)
{
    const char* p0Keys[6] = {"0x4B", "0x4D", "0x48", "0x50", "0x34", "0x35"};  // keypad, full stop, slash
    const char* p0Arrows[6] = {"LEFT", "RIGHT", "UP", "DOWN", "0x34", "0x35"};
    const char* p1Keys[6] = {"G", "J", "Y", "H", "Z", "X"};
    struct Case {
        const char* name;
        const char* const* keys0;  // null: joystick
        const char* const* keys1;
        bool device;
    } cases[] = {
        {"keyboard device", p0Keys, p1Keys, true},
        {"arrows stand in for the keypad", p0Arrows, p1Keys, true},
        {"window key table", p0Keys, p1Keys, false},
        {"arrows on the key table", p0Arrows, p1Keys, false},
        {"player 0 on joystick 1", nullptr, p1Keys, true},
        {"player 1 alone on a joystick reads joystick 1", p0Keys, nullptr, true},
        {"both on joysticks", nullptr, nullptr, true},
    };
    const char* stick[4] = {"left", "right", "up", "down"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_told[0].clear();
        g_told[1].clear();
        g_pGameManager->SetDefaultKey();
        g_pGameManager->m_KeyConfig[0].bKeyboard = c.keys0 != nullptr;
        g_pGameManager->m_KeyConfig[1].bKeyboard = c.keys1 != nullptr;
        plat::KeyboardDevice::ClearFailures();
        if (!c.device)
            plat::KeyboardDevice::InjectFailure(plat::KeyboardCall::CreateInput, plat::E_FAIL);
        CPMission* m = Start(3, false);
        ASSERT_NE(m, nullptr);
        CGInterface* hud = m->Interface();
        EXPECT_EQ(hud->m_bKeyDevice, c.device ? 1 : 0);
        Listen(hud, 2);
        m->m_bFreeze = 0;
        std::string script;
        int joystick = 0;
        for (int p = 0; p < 2; ++p) {
            const char* const* keys = p == 0 ? c.keys0 : c.keys1;
            const int joy = keys == nullptr ? ++joystick : 0;
            if (joy != 0) {
                plat::Joystick::Attach(joy - 1, true);
                ASSERT_TRUE(plat::Joystick::SetCapture(hwnd, joy - 1, 10, false));
            }
            for (int i = 0; i < 6; ++i) {
                const int b = p == 0 ? i : 5 - i;
                const std::string at = std::to_string(i * 400 + 100), up = std::to_string(i * 400 + 300);
                const std::string j = std::to_string(joy);
                if (keys != nullptr) {
                    script += at + " key " + keys[b] + " down\n" + up + " key " + keys[b] + " up\n";
                } else if (b < 4) {
                    script += at + " joy " + j + " stick " + stick[b] + "\n" + up + " joy " + j + " stick centre\n";
                } else {
                    const std::string n = b == BTN_A ? "1" : "0";  // the default A 1, B 0
                    script +=
                        at + " joy " + j + " button " + n + " down\n" + up + " joy " + j + " button " + n + " up\n";
                }
            }
        }
        std::vector<plat::ScriptedEvent> events;
        std::string error;
        ASSERT_TRUE(plat::ScriptedInput::Parse(script, events, error)) << error;
        plat::ScriptedInput::Install(std::move(events));
        std::vector<int> held[2];
        for (int step = 0; step < 70; ++step) {
            Steps(1);
            ASSERT_EQ(g_pMission, m);
            for (int p = 0; p < 2; ++p) {
                auto* h = static_cast<CIUnit*>(g_pEntityManager->GetEntity(hud->m_hPlayer[p]));
                for (int b = 0; b < 6; ++b)
                    if (h->m_bKeyDown[b] && (held[p].empty() || held[p].back() != b))
                        held[p].push_back(b);
            }
        }
        EXPECT_EQ(plat::ScriptedInput::Pending(), 0u);
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p);
            std::vector<int> pressed;
            for (const SMessage& msg : g_told[p]) {
                EXPECT_GE(msg.m_nMsg, MSG_KEY_LEFT);  // no command from these presses
                EXPECT_LE(msg.m_nMsg, MSG_KEY_B);
                const int b = msg.m_nMsg - MSG_KEY;
                if (msg.m_wArg == 1 && (pressed.empty() || pressed.back() != b))
                    pressed.push_back(b);
            }
            const std::vector<int> order =
                p == 0 ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{5, 4, 3, 2, 1, 0};
            EXPECT_EQ(pressed, order);
            EXPECT_EQ(held[p], order);
        }
        g_GameProc.ReleaseProcess();
        plat::Joystick::Reset();
        g_InputState.Reset();
    }
}

// The real hero under scripted keys through the window and message loop:
// it drops in, walks right on keypad 6, runs on a double tap, jumps on A,
// attacks on B and pays the command attack on A and B together.
TEST_F(Interface, TheHeroWalksRunsJumpsAndAttacksFromTheKeyboard)
{
    CPMission* m = Start(3, true);
    ASSERT_NE(m, nullptr);
    m->m_bFreeze = 0;
    CGInterface* hud = m->Interface();
    auto hero = [&] { return static_cast<CIPlayer*>(g_pEntityManager->GetEntity(hud->m_hPlayer[0])); };
    ASSERT_NE(hero(), nullptr);
    ASSERT_TRUE(hero()->GetClass()->IsKindOf(&CIPlayer::classCIPlayer));
    const char* script =
        "1000 key 0x4D down\n1400 key 0x4D up\n"                                         // walk
        "2000 key 0x4D down\n2080 key 0x4D up\n2160 key 0x4D down\n2600 key 0x4D up\n"   // run
        "3000 key 0x34 down\n3080 key 0x34 up\n"                                         // jump
        "4500 key 0x35 down\n4580 key 0x35 up\n"                                         // attack
        "5500 key 0x34 down\n5500 key 0x35 down\n5600 key 0x34 up\n5600 key 0x35 up\n";  // command attack
    std::vector<plat::ScriptedEvent> events;
    std::string error;
    ASSERT_TRUE(plat::ScriptedInput::Parse(script, events, error)) << error;
    plat::ScriptedInput::Install(std::move(events));
    std::vector<int> states;
    float walkedTo = 0, ranTo = 0;
    bool ran = false;
    for (int step = 0; step < 170; ++step) {
        Steps(1);
        CIPlayer* h = hero();
        ASSERT_NE(h, nullptr);
        if (states.empty() || states.back() != h->m_nState)
            states.push_back(h->m_nState);
        ran |= h->m_bRunning != 0;
        if (step == 45)
            walkedTo = h->m_fX;
        if (step == 72)
            ranTo = h->m_fX;
    }
    EXPECT_EQ(plat::ScriptedInput::Pending(), 0u);
    const std::vector<int> expected = {MSG_APPEAR, MSG_STAND,                            // drops in
                                       MSG_MOVE,   MSG_STAND,                            // walks
                                       MSG_MOVE,   MSG_STAND, MSG_MOVE,      MSG_STAND,  // taps, then runs
                                       MSG_JUMP,   MSG_STAND, MSG_ATTACK_N1, MSG_STAND, MSG_ATTACK_CA, MSG_STAND};
    EXPECT_EQ(states, expected);
    EXPECT_TRUE(ran);
    EXPECT_GT(walkedTo, 50.0f);
    EXPECT_GT(ranTo - walkedTo, walkedTo - 50.0f);  // running covers more ground
    EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nLife, 300 - 30);
    EXPECT_EQ(hero()->m_Param.m_nHP, 300 - 30);
}

// Held A is sent once; a paused or frozen stage reads no buttons at all; a
// hero that is gone gets nothing while the recogniser still runs.
TEST_F(Interface, HeldButtonsPauseFreezeAndAbsentHeroes)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    plat::HostEvent k;
    k.kind = plat::HostEvent::Key;
    k.key = plat::InputTranslator::FindKeyByDik(0x34)->hid;  // player 0's A
    k.down = true;
    plat::InputTranslator::Deliver(k);
    Steps(5);
    auto a = [] {
        int n = 0;
        for (const SMessage& msg : g_told[0])
            n += msg.m_nMsg == MSG_KEY_A && msg.m_wArg == 1;
        return n;
    };
    EXPECT_EQ(a(), 1);
    g_told[0].clear();
    for (uint8_t* flag : {&m->m_bFreeze, &m->m_bPause}) {
        *flag = 1;
        m->Act();
        EXPECT_TRUE(g_told[0].empty());
        *flag = 0;
    }
    hud->m_hPlayer[0] = 0;
    m->Act();
    EXPECT_TRUE(g_told[0].empty());
    EXPECT_EQ(hud->m_Input.m_bLastKey[0][BTN_A], 1);
}

// ---------------------------------------------------------------------------
// Panels, bars and numbers.

TEST_F(Interface, StatusPanelShowsPortraitLivesBarsAndScore)
{
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    SPlayerInfo& p0 = g_pMissionCfg->m_Player[0];
    p0.m_nLife = 150;
    p0.m_nMaxLife = 300;
    p0.m_nDamageShown = 30;
    p0.m_nGauge = 50;
    p0.m_nScore = 1234;
    p0.m_nLives = 3;
    p0.m_nFace = 1;
    g_pMissionCfg->m_Player[1].m_bAbsent = 1;
    hud->Draw(0);
    auto at = [](int slot) {
        std::vector<SDrawn> v = Drawn(slot);
        return v.empty() ? std::vector<float>{} : std::vector<float>{v[0].x, v[0].y, static_cast<float>(v[0].seq)};
    };
    EXPECT_EQ(at(2), (std::vector<float>{143, 40, 0}));
    EXPECT_EQ(at(3), (std::vector<float>{103, 28, 0}));
    EXPECT_EQ(at(5), (std::vector<float>{42, 41, 0}));  // hurt face of hero type 1
    EXPECT_TRUE(Drawn(4).empty());
    EXPECT_EQ(at(11), (std::vector<float>{143, 40, 0}));
    // Lives: the label, then the count 19 pixels to the right.
    ASSERT_EQ(Drawn(10).size(), 2u);
    EXPECT_EQ(Drawn(10)[0].seq, 10);
    EXPECT_EQ(Drawn(10)[1].seq, 3);
    EXPECT_EQ(Drawn(10)[1].x, 173.0f);
    // Life 150 of 300: 100 empty columns from 265 leftwards, the cap at 166,
    // then 30 * 200 / 300 = 20 highlight columns from 166 rightwards.
    EXPECT_EQ(Drawn(12, 0, 48).size(), 99u);
    EXPECT_EQ(Span(Drawn(12, 0, 48)), (std::pair<float, float>{265, 167}));
    ASSERT_EQ(Drawn(13).size(), 1u);
    EXPECT_EQ(Drawn(13)[0].x, 166.0f);
    EXPECT_EQ(Span(Drawn(12, 2, 48)), (std::pair<float, float>{166, 185}));
    EXPECT_EQ(Drawn(12, 2, 48).size(), 20u);
    // Gauge 50 of 100.
    EXPECT_EQ(Drawn(14).size(), 99u);
    EXPECT_EQ(Drawn(15)[0].x, 166.0f);
    // Score, last digit first, 12 pixels apart.
    std::vector<float> digits;
    for (const SDrawn& d : Drawn(22))
        digits.insert(digits.end(), {static_cast<float>(d.seq), d.x});
    EXPECT_EQ(digits, (std::vector<float>{4, 260, 3, 248, 2, 236, 1, 224}));
    // Player 1 is out of lives: its panel alone, 343 pixels to the right.
    ASSERT_EQ(Drawn(32).size(), 1u);
    EXPECT_EQ(Drawn(32)[0].x, 486.0f);

    // The same pictures reach the canvas at their points.
    std::vector<uint16_t> canvas(640 * 480, 0);
    g_pCanvas = canvas.data();
    g_nCanvasPitch = 1280;
    hud->Draw(0);
    g_pCanvas = nullptr;
    auto px = [&](int x, int y) { return canvas[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_EQ(px(265, 48), AnimColour(3));
    EXPECT_EQ(px(186, 48), AnimColour(3));
    EXPECT_EQ(px(166, 48), kHighlight);
    EXPECT_EQ(px(185, 48), kHighlight);
    EXPECT_EQ(px(165, 48), 0);  // filled: the panel's own picture (none here)
    EXPECT_EQ(px(224, 29), AnimColour(9));
}

// Edge values of the player's bar and score.
TEST_F(Interface, BarsAndScoresAtTheirLimits)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    struct Case {
        int life, full, damage, score;
        size_t empty;  // slot 12 sequence 0 columns
        size_t caps, lit;
        std::vector<uint16_t> digits;
    } cases[] = {
        {0, 300, 50, 0, 200, 0, 33, {0}},       // no life: all empty, no cap
        {300, 300, 50, 7, 0, 0, 0, {7}},        // full: no highlight
        {120, 0, 10, 100, 0, 0, 0, {0, 0, 1}},  // no full life: no bar at all
        {400, 300, 0, -56, 0, 0, 0, {6, 5}},    // above full; a negative score shows its digits
        {1, 300, 0, INT32_MIN, 199, 1, 0, {8, 4, 6, 3, 8, 4, 7, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life * 1000 + c.full);
        SPlayerInfo& p = g_pMissionCfg->m_Player[0];
        p.m_nLife = static_cast<uint16_t>(c.life);
        p.m_nMaxLife = static_cast<uint16_t>(c.full);
        p.m_nDamageShown = static_cast<int16_t>(c.damage);
        p.m_nScore = c.score;
        g_drawn.clear();
        hud->Draw(0);
        EXPECT_EQ(Drawn(12, 0, 48).size(), c.empty);
        EXPECT_EQ(Drawn(13).size(), c.caps);
        EXPECT_EQ(Drawn(12, 2, 48).size(), c.lit);
        std::vector<uint16_t> digits;
        for (const SDrawn& d : Drawn(22))
            digits.push_back(d.seq);
        EXPECT_EQ(digits, c.digits);
        EXPECT_TRUE(Drawn(32).empty());
        for (const SDrawn& d : g_drawn)
            EXPECT_LT(d.x, 343.0f);  // one player: nothing of player 1
    }
}

TEST_F(Interface, StruckEnemyPanelAndHitCounter)
{
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    CTarget* thug = Target(10, EF_ENEMY | EF_COMMON, 70, 100);
    Confirm(hud, 0, thug, 30);
    const SHitDisplay& h = hud->m_Hit[0];
    EXPECT_TRUE(h.m_bShown);
    EXPECT_EQ(h.m_nLife, 70);
    EXPECT_EQ(h.m_nMaxLife, 100);
    EXPECT_EQ(h.m_nTimer, 75);
    EXPECT_EQ(h.m_nCombo, 1);
    EXPECT_EQ(h.m_nComboTimer, 5);
    hud->Draw(0);
    EXPECT_EQ(Drawn(16).size(), 1u);
    ASSERT_EQ(Drawn(9).size(), 1u);
    EXPECT_EQ(Drawn(9)[0].seq, 7);
    ASSERT_EQ(Drawn(25).size(), 1u);
    EXPECT_EQ(Drawn(25)[0].seq, 7);
    // 70 of 100 over 160 columns: 48 empty from 225, the cap at 178, then
    // 30 * 160 / 100 highlight columns from 178.
    EXPECT_EQ(Span(Drawn(18, 0, 113)), (std::pair<float, float>{225, 179}));
    ASSERT_EQ(Drawn(17).size(), 1u);
    EXPECT_EQ(Drawn(17)[0].x, 178.0f);
    EXPECT_EQ(Span(Drawn(18, 2, 113)), (std::pair<float, float>{178, 225}));
    // The counter slides in from x -50: "1", then its label 60 further.
    std::vector<SDrawn> counter = Drawn(21);
    ASSERT_EQ(counter.size(), 2u);
    EXPECT_EQ(counter[0].seq, 1);
    EXPECT_EQ(counter[0].x, -50.0f);
    EXPECT_EQ(counter[1].seq, 10);
    EXPECT_EQ(counter[1].x, 10.0f);

    // Player 1's blows on a middle enemy: its own panel, 343 to the right.
    CTarget* middle = Target(19, EF_ENEMY | EF_MIDDLE, 10, 0);
    Confirm(hud, 1, middle, 5);
    EXPECT_TRUE(hud->m_Hit[1].m_bMiddle);
    EXPECT_EQ(hud->m_Hit[1].m_nPortrait, 8);
    g_drawn.clear();
    hud->Draw(0);
    ASSERT_EQ(Drawn(24).size(), 1u);
    EXPECT_EQ(Drawn(24)[0].x, 446.0f);
    EXPECT_TRUE(Drawn(18, 0, 113).size() == 47u);  // player 0's bar only: no full life, no bar for player 1
    EXPECT_EQ(Drawn(17).size(), 1u);

    // A boss or a hero raises no panel; a boss not even the counter; an
    // unlisted type keeps the pictures; a player index past 1 is ignored.
    CTarget* boss = Target(30, EF_ENEMY | EF_BOSS, 500, 500);
    CTarget* hero = Target(2, EF_PLAYER, 500, 500);
    CTarget* other = Target(25, EF_ENEMY | EF_COMMON, 5, 50);
    const SHitDisplay before = hud->m_Hit[0];
    Confirm(hud, 0, boss, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nCombo, 1);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 70);
    Confirm(hud, 0, hero, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nCombo, 2);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 70);
    Confirm(hud, 0, other, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 5);
    EXPECT_EQ(hud->m_Hit[0].m_nPortrait, before.m_nPortrait);
    EXPECT_EQ(hud->m_Hit[0].m_nName, before.m_nName);
    // A killing blow leaves the life below 0: an empty bar, no cap.
    CTarget* dead = Target(4, EF_ENEMY | EF_COMMON, -5, 50);
    Confirm(hud, 0, dead, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 0);
    g_drawn.clear();
    hud->Draw(0);
    EXPECT_EQ(Drawn(18, 0, 113).size(), 160u);
    EXPECT_TRUE(Drawn(17).empty());
    const SHitDisplay kept[2] = {hud->m_Hit[0], hud->m_Hit[1]};
    // Nothing of the interface changes: the slot one past the last would lie
    // on the boss gauges.
    std::vector<unsigned char> whole(sizeof(CGInterface));
    std::memcpy(whole.data(), static_cast<const void*>(hud), whole.size());
    Confirm(hud, 2, thug, 9);
    Confirm(hud, 0xFFFF, thug, 9);
    Confirm(hud, 0, nullptr, 9);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(std::memcmp(&hud->m_Hit[p], &kept[p], sizeof(SHitDisplay)), 0);
    EXPECT_EQ(std::memcmp(whole.data(), static_cast<const void*>(hud), whole.size()), 0);
}

// The counter's phases: 5 steps sliding in, 25 shown, 5 sliding out; the
// panel stays 75 steps.
TEST_F(Interface, HitCounterPhasesAndPanelTimeOnTheLogicSteps)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Confirm(hud, 0, Target(3, EF_ENEMY | EF_COMMON, 10, 20), 1);
    const SHitDisplay& h = hud->m_Hit[0];
    int phase1 = -1, phase2 = -1, gone = -1, hidden = -1;
    for (int step = 1; step <= 80; ++step) {
        hud->Act();
        if (phase1 < 0 && h.m_nComboState == 1)
            phase1 = step;
        if (phase2 < 0 && h.m_nComboState == 2)
            phase2 = step;
        if (gone < 0 && h.m_nCombo == 0)
            gone = step;
        if (hidden < 0 && !h.m_bShown)
            hidden = step;
    }
    EXPECT_EQ(phase1, 6);
    EXPECT_EQ(phase2, 32);
    EXPECT_EQ(gone, 38);
    EXPECT_EQ(hidden, 75);
}

TEST_F(Interface, BossGaugesOnOneAndTwoBossStages)
{
    struct Case {
        int stage;
        int gauge;
        int16_t life, full, damage;
        size_t empty, lit;
        float right;
    } cases[] = {
        {5, 0, 250, 500, 100, 249, 100, 590},  // one boss: 500 columns
        {5, 0, 250, 0, 100, 0, 0, 590},        // no full life: no bar
        {20, 1, 50, 200, 20, 149, 20, 265},    // two bosses: 200 columns, left
        {20, 2, 50, 200, 20, 149, 20, 608},    // right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 10 + c.gauge);
        CPMission* m = Start(c.stage, true);
        CGInterface* hud = m->Interface();
        SBossGauge& g = hud->m_BossGauge[c.gauge];
        g = SBossGauge{1, 2, 3, c.life, c.full, c.damage};
        g_drawn.clear();
        hud->Draw(0);
        const bool two = c.gauge != 0;
        const int column = two ? 45 : 12;
        const float y = two ? 455.0f : 454.0f;
        EXPECT_EQ(Drawn(column, 0, y).size(), c.empty);
        EXPECT_EQ(Drawn(column, 2, y).size(), c.lit);
        if (c.empty > 0) {
            EXPECT_EQ(Drawn(column, 0, y).front().x, c.right);
        }
        ASSERT_EQ(Drawn(two ? 44 : 19).size(), 1u);
        ASSERT_EQ(Drawn(two ? 49 : 8).size(), 1u);
        EXPECT_EQ(Drawn(two ? 49 : 8)[0].seq, 2);
        // Two per step while above 0.
        hud->Act();
        EXPECT_EQ(g.m_nDamage, c.damage - 2);
        g_GameProc.ReleaseProcess();
    }
}

namespace {

// What a drawing leaves in rows top to bottom of the screen (nothing is
// drawn outside them): each pixel's colour, or -1 where it drew nothing
// (two canvases of different ground agree only where it drew).
struct SPainted {
    int top = 0;
    std::vector<int> px;
    int At(int x, int y) const
    {
        return y < top || y >= top + static_cast<int>(px.size() / 640) ? -1 : px[(y - top) * 640 + x];
    }
};
SPainted Painted(const std::function<void()>& draw, int top = 0, int bottom = 479)
{
    top = std::clamp(top, 0, 479);
    bottom = std::clamp(bottom, top, 479);
    const size_t n = static_cast<size_t>(bottom + 1) * 640;
    std::vector<uint16_t> grounds[2] = {std::vector<uint16_t>(n, 0), std::vector<uint16_t>(n, 0xFFFF)};
    const plat::Rect clip = g_rcClip;
    g_rcClip = {0, top, 639, bottom};
    for (std::vector<uint16_t>& c : grounds) {
        g_pCanvas = c.data();
        g_nCanvasPitch = 1280;
        draw();
    }
    g_pCanvas = nullptr;
    g_rcClip = clip;
    SPainted out{top, std::vector<int>(n - static_cast<size_t>(top) * 640)};
    for (size_t i = 0; i < out.px.size(); ++i) {
        const size_t at = static_cast<size_t>(top) * 640 + i;
        out.px[i] = grounds[0][at] == grounds[1][at] ? grounds[0][at] : -1;
    }
    return out;
}

}  // namespace

// With the generated interface set, every name shows whole: nothing drawn
// after it covers any of its pixels (not the portrait, not the lives), it
// touches no portrait, and it lies on its own panel.  The player's plate of
// "VELMARON" once ran under the portrait and lost its first letter.
TEST_F(Interface, EveryNameShowsWholeOnItsPanelBesideItsPortrait)
{
    // The resident sets read afresh, the generated interface set among them.
    pack.Put("Spr\\IIF\\Iif.spr", CInterfaceSetMaker::Make());
    delete g_pSprManager;
    ASSERT_NE(new CGSprManager, nullptr);
    g_pSprManager->ResetSprList();
    g_pSprManager->Init();
    // Name slot: the panels and the portraits of its display.
    struct SPlate {
        int name;
        std::vector<int> panels, portraits;
    };
    const SPlate plates[] = {
        {3, {2}, {4, 5, 6, 7}}, {23, {19}, {8}}, {48, {44}, {49}}, {24, {16}, {9}}, {25, {16}, {9}}};
    std::set<std::pair<int, int>> names;  // slot and sequence
    auto check = [&](CGInterface* hud, const std::string& what) {
        SCOPED_TRACE(what);
        g_drawn.clear();
        hud->Draw(0);  // no canvas yet: the pictures and their places only
        const std::vector<SDrawn> drawn = g_drawn;
        CGInterface::SetDrawRecorder(nullptr);
        const SPainted whole = Painted([&] { hud->Draw(0); });
        // One picture alone, in the rows about a name.
        auto alone = [&](const SDrawn& d, int y) {
            CSprAni ani = hud->m_Slot[d.slot].m_Ani;
            if (ani.m_nSeq != d.seq)
                ani.SetSequence(d.seq, 0);
            return Painted([&] { g_pSprManager->DrawSprite(&ani, d.x, d.y, SPR_DRAW_NORMAL, 0, 0, 0, true); }, y - 40,
                           y + 40);
        };
        for (const SPlate& plate : plates)
            for (const SDrawn& d : drawn) {
                if (d.slot != plate.name)
                    continue;
                SCOPED_TRACE("slot " + std::to_string(d.slot) + " sequence " + std::to_string(d.seq) + " at " +
                             std::to_string(static_cast<int>(d.x)));
                const int y = static_cast<int>(d.y);
                const SPainted name = alone(d, y);
                std::vector<SPainted> panels, portraits;
                for (const SDrawn& o : drawn) {
                    if (std::find(plate.panels.begin(), plate.panels.end(), o.slot) != plate.panels.end())
                        panels.push_back(alone(o, y));
                    if (std::find(plate.portraits.begin(), plate.portraits.end(), o.slot) != plate.portraits.end())
                        portraits.push_back(alone(o, y));
                }
                auto on = [](const std::vector<SPainted>& pictures, int x, int y) {
                    return std::any_of(pictures.begin(), pictures.end(),
                                       [&](const SPainted& p) { return p.At(x, y) >= 0; });
                };
                int shown = 0, covered = 0, off = 0, under = 0;
                for (int py = name.top; py < name.top + static_cast<int>(name.px.size() / 640); ++py)
                    for (int px = 0; px < 640; ++px) {
                        const int c = name.At(px, py);
                        if (c < 0)
                            continue;
                        ++shown;
                        covered += whole.At(px, py) != c;
                        off += !on(panels, px, py);
                        under += on(portraits, px, py);
                    }
                EXPECT_GT(shown, 100);
                EXPECT_EQ(covered, 0);
                EXPECT_EQ(under, 0);
                EXPECT_EQ(off, 0);
                names.insert({d.slot, d.seq});
            }
        CGInterface::SetDrawRecorder(&Record);
    };
    // The players' plates, each hero on either side, with every face (the
    // boost's portrait is the widest).
    {
        CPMission* m = Start(3, false);
        CGInterface* hud = m->Interface();
        for (int first : {1, 2})
            for (uint16_t face : {0, 1, 2}) {
                for (int p = 0; p < 2; ++p) {
                    g_pMissionCfg->m_Player[p].m_nType = p == 0 ? first : 3 - first;
                    g_pMissionCfg->m_Player[p].m_nFace = face;
                }
                check(hud, "heroes " + std::to_string(first) + " face " + std::to_string(face));
            }
        // The struck enemies' names, every middle and common one: player
        // 0's panel shows one, player 1's the next.
        for (uint8_t middle : {1, 0})
            for (uint16_t seq = 0; seq < (middle ? 4 : 19); seq += 2) {
                for (uint16_t p = 0; p < 2; ++p) {
                    SHitDisplay& h = hud->m_Hit[p];
                    h.m_bShown = 1;
                    h.m_bMiddle = middle;
                    h.m_nName = static_cast<uint16_t>(std::min(seq + p, middle ? 3 : 18));
                    h.m_nPortrait = static_cast<uint16_t>(h.m_nName % 9);
                    h.m_nLife = h.m_nMaxLife = 100;
                }
                check(hud, (middle ? "middle " : "common ") + std::to_string(seq));
            }
        g_GameProc.ReleaseProcess();
    }
    // The bosses' names under one gauge and under two (there the left one
    // shows a name, the right one the next).
    for (int stage : {5, 20}) {
        CPMission* m = Start(stage, true);
        CGInterface* hud = m->Interface();
        for (int seq = 0; seq < 9; seq += stage == 5 ? 1 : 2) {
            for (int g = stage == 5 ? 0 : 1; g <= (stage == 5 ? 0 : 2); ++g) {
                const auto s = static_cast<int16_t>(std::min(seq + std::max(g - 1, 0), 8));
                hud->m_BossGauge[g] = SBossGauge{1, s, s, 100, 100, 0};
            }
            check(hud, "stage " + std::to_string(stage) + " boss " + std::to_string(seq));
        }
        g_GameProc.ReleaseProcess();
    }
    // Every name of every list: 2 plates, 9 bosses twice, 4 middle, 19 common.
    EXPECT_EQ(names.size(), 2u + 9 + 9 + 4 + 19);
}

TEST_F(Interface, FullGaugeStartsABoostOf250StepsShownByTheBoostPortrait)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    SPlayerInfo& p = g_pMissionCfg->m_Player[0];
    p.m_nGauge = 100;
    p.m_nDamageShown = 1000;
    int steps = 0;
    hud->Act();
    ASSERT_TRUE(p.m_bBoost);
    while (p.m_bBoost && steps < 1000) {
        hud->Act();
        ++steps;
        if (steps == 125) {
            EXPECT_EQ(p.m_nGauge, 50);
            EXPECT_EQ(p.m_nFace, 2);
            g_drawn.clear();
            hud->Draw(0);
            EXPECT_EQ(Drawn(6).size(), 1u);
            EXPECT_TRUE(Drawn(5).empty());
        }
    }
    EXPECT_EQ(steps, 250);
    EXPECT_EQ(p.m_nGauge, 0);
}

// ---------------------------------------------------------------------------
// Pause menu.

TEST_F(Interface, PauseMenuFreezesTheStageAndReturnsToTheTitle)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    Key(80);  // player 0's down during play: the menu will open on item 1
    Key(1);
    m->Act();
    EXPECT_TRUE(hud->m_bMenu);
    EXPECT_TRUE(m->m_bPause);
    EXPECT_EQ(hud->m_nMenuItem, 1);
    EXPECT_EQ(Count(1), 0);  // no sound while closed
    EXPECT_EQ(Count(2), 1);
    int steps = 1;  // the step that opened it plays the first frame
    const int heroSteps = g_heroSteps;
    while (!hud->m_bMenuReady && steps < 100) {
        m->Act();
        ++steps;
    }
    EXPECT_EQ(steps, MENU_OPENING_FRAMES);
    EXPECT_EQ(g_heroSteps, heroSteps);  // frozen while paused
    g_drawn.clear();
    hud->DrawMenu();
    EXPECT_EQ(Drawn(40).size(), 1u);
    ASSERT_EQ(Drawn(38).size(), 1u);
    EXPECT_EQ(Drawn(38)[0].seq, 2);
    EXPECT_EQ(Drawn(39)[0].seq, 6);
    Key(72);  // up
    m->Act();
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(hud->m_Slot[38].m_Ani.m_nSeq, 3);
    Key(80);
    Key(28);  // Enter confirms item 1
    m->Act();
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
}

// The picture darkens one level a step from the step that opens the pause,
// each level shown once, down to 10; a second pause starts again at 15.
TEST_F(Interface, PausedPictureDimsOneLevelAStep)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    for (int pause = 0; pause < 2; ++pause) {
        SCOPED_TRACE(pause);
        m->m_nDim = 12;  // whatever an earlier pause left
        Key(1);
        std::vector<int> dims;
        for (int i = 0; i < 8; ++i) {
            m->Act();
            dims.push_back(m->m_nDim);
        }
        EXPECT_TRUE(m->m_bPause);
        EXPECT_EQ(dims, (std::vector<int>{15, 14, 13, 12, 11, 10, 10, 10}));
        Key(1);  // closed again
        for (int i = 0; i < 100 && m->m_bPause; ++i)
            m->Act();
        ASSERT_FALSE(m->m_bPause);
    }
}

TEST_F(Interface, ClosingTheMenuResumesTheStage)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Listen(hud, 1);
    m->m_bFreeze = 0;
    // Esc twice before the opening ends: closed without a sound, and the
    // stage goes on at once.
    Key(1);
    Key(1);
    m->Act();
    EXPECT_FALSE(hud->m_bMenu);
    EXPECT_FALSE(m->m_bPause);
    EXPECT_EQ(Count(2), 1);
    const int heroSteps = g_heroSteps;
    m->Act();
    EXPECT_EQ(g_heroSteps, heroSteps + 1);
    // Confirming item 0 while still opening does the same.
    Key(1);
    m->Act();
    Key(52);
    m->Act();
    EXPECT_FALSE(hud->m_bMenu);
    EXPECT_FALSE(m->m_bPause);
    // Opened in full, then item 0: the closing animation plays, then the
    // pause ends; the next opening plays from its start.
    Key(1);
    int opening = 0;
    do {
        m->Act();
        ++opening;
    } while (!hud->m_bMenuReady && opening < 100);
    EXPECT_EQ(opening, MENU_OPENING_FRAMES);
    Key(53);  // player 0's B
    m->Act();
    EXPECT_FALSE(hud->m_bMenu);
    int steps = 1;
    while (m->m_bPause && steps < 100) {
        g_drawn.clear();
        hud->DrawMenu();
        EXPECT_EQ(Drawn(40).size(), 1u);
        m->Act();
        ++steps;
    }
    EXPECT_EQ(steps, MENU_CLOSING_FRAMES);
    EXPECT_FALSE(hud->m_bMenuClosing);
    EXPECT_EQ(hud->m_Slot[36].m_Ani.m_nFrame, 0);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
}

// Space skips a dialogue page while the stage is frozen; Enter arrives as
// player 0's A command and never skips.
TEST_F(Interface, DialogueSkipWhileFrozen)
{
    g_skips = 0;
    CPMission::SetEventMaker(&MakeSkipEvent);
    CPMission* m = Start(3, true, true);
    ASSERT_NE(m->Event(), nullptr);
    m->m_bFreeze = 1;
    Key(57);
    Key(28);
    m->Act();
    EXPECT_EQ(Count(48), 1);
    EXPECT_EQ(g_skips, 1);
    m->m_bStarting = 0;
    m->m_bFreeze = 0;
    Key(57);
    m->Act();
    EXPECT_EQ(Count(48), 1);
    EXPECT_EQ(g_skips, 1);
    CPMission::SetEventMaker(nullptr);
}

// Message 37 raises a player's power up to 5; another index is ignored.
TEST_F(Interface, PowerUpStopsAtFive)
{
    CPMission* m = Start(3, false);
    SMessage msg{};
    msg.m_nMsg = 37;
    g_pMissionCfg->m_Player[0].m_nPower = 2;
    g_pMissionCfg->m_Player[1].m_nPower = 3;
    for (uint16_t arg : {1, 1, 1, 2, 0xFFFF}) {
        msg.m_wArg = arg;
        m->Interface()->OnMessage(&msg);
    }
    EXPECT_EQ(g_pMissionCfg->m_Player[1].m_nPower, 5);
    EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nPower, 2);
}

// ---------------------------------------------------------------------------
// Lives, respawn, the continue countdown and the game over.

TEST_F(Interface, LostLifeRespawnsAndTheLastOneStartsTheCountdown)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    SPlayerInfo& p = g_pMissionCfg->m_Player[0];
    p.m_nLives = 1;
    p.m_bBoost = 1;
    auto lose = [&] {
        const HENTITY old = hud->m_hPlayer[0];
        g_pEntityManager->GetEntity(old)->DeleteSelf();
        g_pEntityManager->FlushDeleted();
        SMessage msg{};
        msg.m_nMsg = MSG_REMOVE;
        hud->OnMessage(&msg);
        return old;
    };
    lose();
    EXPECT_EQ(p.m_nLives, 0);
    EXPECT_FALSE(p.m_bBoost);
    EXPECT_FALSE(p.m_bAbsent);
    EXPECT_NE(hud->m_hPlayer[0], 0u);
    EXPECT_NE(g_pEntityManager->GetEntity(hud->m_hPlayer[0]), nullptr);
    lose();
    EXPECT_TRUE(p.m_bAbsent);
    EXPECT_EQ(hud->m_hPlayer[0], 0u);
    g_drawn.clear();
    hud->Draw(0);
    EXPECT_EQ(Drawn(32).size(), 1u);
    EXPECT_TRUE(Drawn(2).empty());
    // Out after 234 steps, the fade to the game over 27 steps later.
    int out = -1, leave = -1;
    for (int step = 1; step <= 400 && leave < 0; ++step) {
        m->Act();
        if (out < 0 && p.m_bOut)
            out = step;
        if (g_GameProc.GetNextProcess() != nullptr)
            leave = step;
    }
    EXPECT_EQ(out, 234);
    EXPECT_EQ(leave, 234 + 27);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPGameOver::classCPGameOver);
}

TEST_F(Interface, TwoPlayersCountFasterAndTheGameEndsWhenBothAreOut)
{
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    g_pMissionCfg->m_Player[0].m_bAbsent = 1;
    int out = -1;
    for (int step = 1; step <= 300; ++step) {
        m->Act();
        if (out < 0 && g_pMissionCfg->m_Player[0].m_bOut)
            out = step;
    }
    EXPECT_EQ(out, 99);
    EXPECT_FALSE(hud->m_bGameOver);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    g_pMissionCfg->m_Player[1].m_bAbsent = 1;
    for (int step = 1; step <= 99 + 27; ++step)
        m->Act();
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPGameOver::classCPGameOver);
}

}  // namespace
