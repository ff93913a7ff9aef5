/*
 * Builds the world for interface tests. SetUp fills an in-memory pack with parameter text, two
 * fighter sets and a generated interface set, opens a window on WndProc, gives both players 300 of
 * 300 life, and routes every interface draw into g_drawn; TearDown undoes each of these global
 * changes. The helpers then start a mission, attach listening heroes, make targets, send hit
 * confirmations, post keys and filter the recorded draws by slot, sequence and height.
 */
#include "InterfaceFixture.h"

#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "entities/EntityTypes.h"
#include "game/WinMain.h"
#include "platform/window/InputTranslator.h"
#include "platform/window/Joystick.h"
#include "platform/window/KeyboardDevice.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScriptedInput.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/sprites/CTestFighterSet.h"

// Each of the 25 animations draws one one-pixel image in its own colour, so a recorded draw shows
// which animation drew it. Anim 3, seq 2 is the exception: it uses image 25, the highlight. Anim
// 22 stretches seq 0 and seq 8 to the menu opening and closing frame counts.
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

// Each recorded draw keeps its slot, animation, sequence and position in call order; SetUp empties
// the list.
std::vector<SDrawn> g_drawn;
void Record(int slot, uint16_t anim, uint16_t seq, float x, float y) { g_drawn.push_back({slot, anim, seq, x, y}); }

std::vector<SMessage> g_told[2];
int g_heroSteps = 0;
IMPLEMENT_RTCLASS(CListeningHero, CIUnit)

int g_skips = 0;
IMPLEMENT_RTCLASS(CSkipEvent, CGEvent)
CGEvent* MakeSkipEvent(int) { return static_cast<CGEvent*>(CSkipEvent::classCSkipEvent.CreateObject()); }

IMPLEMENT_RTCLASS(CTarget, CIUnit)

void Interface::SetUp()
{
    ShellTest::SetUp();
    plat::ScriptedInput::Reset();
    plat::ScriptedInput::Install({});
    plat::Joystick::Reset();
    plat::MessageQueue::Clear();
    plat::InputTranslator::ReleaseAllKeys();
    plat::KeyboardDevice::ClearFailures();
    const std::string params = MakeParamText(1);
    // The parameter text is stored in the pack as Param2.txt.
    pack.Put("Param2.txt", std::vector<uint8_t>(params.begin(), params.end()));
    for (const char* f : {"Spr\\Player\\Brask.spr", "Spr\\Player\\Velmaron.spr"})
        pack.Put(f, CTestFighterSet{}.Build());
    pack.Put("Spr\\IIF\\Iif.spr", InterfaceSet());
    // Keeps the previous pack manager so that TearDown can put it back.
    savedPack = MakeStageServices(&pack);
    // Keeps the previous message pointer for TearDown, then points it at g_Message for the test.
    savedMessage = g_pMessage;
    g_pMessage = &g_Message;
    g_InputState.Reset();
    hwnd = plat::Window::Create("Tavu", plat::WS_CAPTION, 0, 0, 640, 480, &WndProc);
    ASSERT_NE(hwnd, nullptr);
    plat::Window::Show(hwnd);
    g_GameProc.SetHwnd(hwnd);
    // Creating and showing the window queues messages. They are dispatched here, and the events
    // they leave are cleared, so each test starts with no events.
    Pump();
    g_Message.ClearEvents();
    for (int i = 0; i < 2; ++i) {
        g_pMissionCfg->m_Player[i].m_nType = i == 0 ? ETT_BRASK : ETT_VELMARON;
        g_pMissionCfg->ResetPlayerInfo(i);
        g_pMissionCfg->m_Player[i].m_nLife = 300;
        g_pMissionCfg->m_Player[i].m_nMaxLife = 300;
        g_told[i].clear();
    }
    g_drawn.clear();
    g_heroSteps = 0;
    // TearDown sets the recorder back to null.
    CGInterface::SetDrawRecorder(&Record);
}

void Interface::TearDown()
{
    // Resets the event maker so a later test does not inherit NoStageScript from Start.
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

void Interface::Pump()
{
    // Peek leaves the message in the queue. A failed Get ends the loop, so the pump cannot spin
    // forever.
    while (plat::MessageQueue::Peek(nullptr, false)) {
        plat::Msg m;
        if (!plat::MessageQueue::Get(m))
            break;
        plat::MessageQueue::Dispatch(m);
    }
}

CPMission* Interface::Start(int stage, bool onePlayer, bool scripted)
{
    g_pMissionCfg->m_nStage = static_cast<int16_t>(stage);
    g_pMissionCfg->m_bOnePlayer = onePlayer ? 1 : 0;
    if (!scripted)
        CPMission::SetEventMaker(&NoStageScript);  // these tests drive the freeze themselves
    g_GameProc.ChangeProcess(&CPMission::classCPMission);
    // Makes the switch now instead of waiting for an idle step, so g_pMission already refers to
    // the new scene.
    g_GameProc.SwitchProcess();
    return g_pMission;
}

void Interface::Listen(CGInterface* hud, int players)
{
    for (int p = 0; p < players; ++p) {
        // Creates one hero per player and records its id in the interface's player slot. A failed
        // creation ends the loop early through ASSERT_NE.
        auto* h = static_cast<CListeningHero*>(g_pEntityManager->CreateEntity(&CListeningHero::classCListeningHero, 0));
        ASSERT_NE(h, nullptr);
        h->m_nPlayer = p;
        hud->m_hPlayer[p] = h->m_nId;
    }
}

CTarget* Interface::Target(uint32_t type, uint32_t flags, int life, int full)
{
    auto* t = static_cast<CTarget*>(g_pEntityManager->CreateEntity(&CTarget::classCTarget, 0));
    t->SetType(type);
    // EF_ACTOR is always set. The caller's flags are added to it, not put in its place.
    t->m_dwFlags |= EF_ACTOR | flags;
    t->m_Param.m_nHP = life;
    t->m_nMaxHP = full;
    return t;
}

void Interface::Confirm(CGInterface* hud, uint16_t player, CIEntity* struck, int16_t damage)
{
    SMessage m{};
    // The player goes in m_wArg, the struck entity is the sender and the damage is the value.
    m.m_nMsg = MSG_HIT_CONFIRM;
    m.m_wArg = player;
    m.m_pSender = struck;
    m.m_nValue = damage;
    hud->OnMessage(&m);
}

void Interface::Key(uint32_t scan)
{
    SInputEvent e;
    e.byKind = IE_KEYBOARD;
    e.wCode = 1;
    // The scan code travels in nValue.
    e.nValue = static_cast<intptr_t>(scan);
    g_Message.PostEvent(e);
}

std::vector<SDrawn> Interface::Drawn(int slot)
{
    std::vector<SDrawn> v;
    for (const SDrawn& d : g_drawn)
        if (d.slot == slot)
            v.push_back(d);
    return v;
}

std::vector<SDrawn> Interface::Drawn(int slot, uint16_t seq, float y)
{
    std::vector<SDrawn> v;
    for (const SDrawn& d : g_drawn)
        if (d.slot == slot && d.seq == seq && d.y == y)
            v.push_back(d);
    return v;
}
