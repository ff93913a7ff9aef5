// The nine boss classes: which script files each one reads, when its code
// is loaded and released, what happens with damaged files, and the attacks
// that are the class's own (follow-up requests, the command attack, the
// dive, the grab and throw, the thrown blades).
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "BossFixture.h"
#include "Messages.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/IAIScriptManager.h"
#include "ai/StdRandom.h"
#include "entities/bosses/CIEBKorrin.h"
#include "entities/bosses/CIEBQuen.h"
#include "entities/bosses/CIEBTessalo.h"
#include "entities/bosses/CIEBVelmaron.h"
#include "entities/ornaments/CIOQuenWeapon.h"
#include "platform/host/HostPath.h"
#include "sprites/ActionName.h"

namespace {

CAICode* CodeOf(int slot) { return g_pAIScriptManager->GetCode(static_cast<uint16_t>(slot)); }

SMessage FromSender(int32_t id, CIEntity* sender = nullptr)
{
    SMessage m{};
    m.m_nMsg = id;
    m.m_pSender = sender;
    return m;
}

// A hero who ignores every blow, as the heroes of a stage run with
// invincible heroes do.
class CBlowProofHero : public CTestHero {
    DECLARE_RTCLASS(CBlowProofHero)

public:
    void OnMessage(SMessage* msg) override
    {
        if (msg == nullptr || msg->m_nMsg < MSG_DAMAGE_N1 || msg->m_nMsg > MSG_DAMAGE_SD2)
            CTestHero::OnMessage(msg);
    }
};
IMPLEMENT_RTCLASS(CBlowProofHero, CTestHero)

bool HasBox(const std::vector<std::string>& boxes, const std::string& text)
{
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const std::string& b) { return b.find(text) != std::string::npos; });
}

// An entity that is no fighter, with room behind it where a fighter's
// fields would lie: a write through a fighter's view of it shows there.
class CPlainThing : public CIEntity {
    DECLARE_RTCLASS(CPlainThing)

public:
    CPlainThing() { std::fill(std::begin(room), std::end(room), 0xAB); }
    bool Untouched() const
    {
        return std::all_of(std::begin(room), std::end(room), [](uint8_t b) { return b == 0xAB; });
    }
    uint8_t room[sizeof(CIUnit)];
};
IMPLEMENT_RTCLASS(CPlainThing, CIEntity)

class BossClass : public BossTest {
protected:
    // The live blades and their sequences.
    std::vector<CIOQuenWeapon*> Blades() const
    {
        std::vector<CIOQuenWeapon*> out;
        for (HENTITY h = 1; h < MAX_ENTITY; ++h)
            if (CIEntity* e = em->GetEntity(h); e != nullptr && e->GetClass() == &CIOQuenWeapon::classCIOQuenWeapon)
                out.push_back(static_cast<CIOQuenWeapon*>(e));
        return out;
    }
    // Steps until the boss stands again (at most limit); the sequences of
    // the attack animation it showed on the way.
    std::set<int> PlayAttack(CIEBoss* b, int limit = 200)
    {
        std::set<int> seqs;
        for (int i = 0; i < limit && b->m_nState != MSG_STAND; ++i) {
            seqs.insert(b->m_Ani.m_nSeq);
            Step();
        }
        return seqs;
    }
};

}  // namespace

// Source "<word><d + p + 1>.txt" and compiled "res\<first + d + p>.dat" for
// the numbered classes, one of each for the heroes, under any program
// folder, however long.
TEST_F(BossClass, FileNamesFollowTheDifficultyAndThePlayers)
{
    struct Case {
        int type, difficulty;
        bool onePlayer;
        const char *source, *compiled;
    } cases[] = {
        {ETT_PELVADRUN, 0, true, "Pelvadrun1.txt", "res/0.dat"},
        {ETT_PELVADRUN, 2, false, "Pelvadrun4.txt", "res/3.dat"},
        {ETT_ORDAVENK, 1, true, "Ordavenk2.txt", "res/5.dat"},
        {ETT_DRAVIK, 1, false, "Dravik3.txt", "res/10.dat"},
        {ETT_TESSALO, 2, true, "Tessalo3.txt", "res/14.dat"},
        {ETT_TOSKAREL, 0, false, "Toskarel2.txt", "res/17.dat"},
        {ETT_KORRIN, 2, false, "Korrin4.txt", "res/23.dat"},
        {ETT_QUEN, 0, true, "Quen1.txt", "res/24.dat"},
        {ETT_QUEN, 2, false, "Quen4.txt", "res/27.dat"},
        {ETT_BOSS_BRASK, 2, false, "Brask.txt", "res/28.dat"},
        {ETT_BOSS_VELMARON, 0, true, "Velmaron.txt", "res/29.dat"},
    };
    const std::string deep = folder + std::string(200, 'd') + "/" + std::string(200, 'e') + "/";
    for (const std::string& dir : {folder, deep})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.source) + " in a folder of " + std::to_string(dir.size()));
            stage->folder = dir;
            stage->difficulty = c.difficulty;
            stage->onePlayer = c.onePlayer;
            // Constructed, not initialised: nothing is loaded yet.
            CIEntity* e = em->CreateEntity(GetClassByType(c.type), 0);
            ASSERT_NE(e, nullptr);
            ASSERT_TRUE(e->GetClass()->IsKindOf(&CIEBoss::classCIEBoss));
            auto* b = static_cast<CIEBoss*>(e);
            EXPECT_EQ(plat::HostPath::ToHost(b->SourcePath()), dir + c.source);
            EXPECT_EQ(plat::HostPath::ToHost(b->CompiledPath()), dir + c.compiled);
            Destroy(b);
        }
    // A boss in a folder longer than any fixed buffer loads its code.
    stage->folder = deep;
    stage->difficulty = 1;
    stage->onePlayer = true;
    folder.swap(stage->folder);
    Put("res\\25.dat", CompiledBytes(kQuietScript));
    folder.swap(stage->folder);
    CIEBoss* quen = SpawnBoss(ETT_QUEN, 500, 400);
    ASSERT_NE(quen, nullptr);
    EXPECT_NE(CodeOf(6), nullptr);
    Destroy(quen);
}

// Every class registers its type and type name and is created by type.
TEST_F(BossClass, EveryClassIsCreatedByItsType)
{
    const char* names[] = {"ETT_PelvadrunEEE", "ETT_OrdavenkEEE", "ETT_DravikEEE", "ETT_TessaloEEE", "ETT_ToskarelEEE",
                           "ETT_KorrinEEE",    "ETT_QuenEEE",     "ETT_BraskEEE",  "ETT_VelmaronEEE"};
    for (size_t i = 0; i < 9; ++i) {
        const SBossClassRow& c = kBossClasses[i];
        SCOPED_TRACE(c.word);
        SClassRecord* r = GetClassByType(c.type);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::string(r->szClassName), std::string("CIEB") + c.word);
        EXPECT_EQ(std::string(EntityTypeName(c.type)), names[i]);
        EXPECT_TRUE(r->IsKindOf(&CIEBoss::classCIEBoss));
    }
}

// Two bosses of a class share one code, loaded at the first Init and
// released after the second Exit; a boss of another class, and a boss that
// was never initialised, release nothing.
TEST_F(BossClass, CodeIsLoadedOnceAndReleasedWithTheLastBossOfItsClass)
{
    PutQuietCodes();
    for (const SBossClassRow& c : kBossClasses) {
        SCOPED_TRACE(c.word);
        const SBossClassRow& other = &c == &kBossClasses[0] ? kBossClasses[1] : kBossClasses[0];
        const std::string dat = "res\\" + std::to_string(c.firstFile + (c.numbered ? FileOffset() : 0)) + ".dat";
        const std::string quiet = CompiledBytes(kQuietScript);
        Put(dat, quiet);
        CIEBoss* a = SpawnBoss(c.type, 300, 400);
        ASSERT_NE(a, nullptr);
        CAICode* code = CodeOf(c.slot);
        ASSERT_NE(code, nullptr);
        // The second boss does not read the file again.
        Remove(dat);
        CIEBoss* b = SpawnBoss(c.type, 600, 420);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(CodeOf(c.slot), code);
        CIEBoss* o = SpawnBoss(other.type, 700, 400);
        ASSERT_NE(o, nullptr);
        // Never initialised: its Exit leaves the count alone.
        CIEntity* idle = em->CreateEntity(GetClassByType(c.type), 0);
        ASSERT_NE(idle, nullptr);
        Destroy(idle);
        EXPECT_EQ(CodeOf(c.slot), code);
        Destroy(a);
        EXPECT_EQ(CodeOf(c.slot), code);
        Destroy(o);
        EXPECT_EQ(CodeOf(c.slot), code);
        EXPECT_EQ(CodeOf(other.slot), nullptr);
        Destroy(b);
        EXPECT_EQ(CodeOf(c.slot), nullptr);
        // The count came back to 0: the next boss loads again.
        Put(dat, quiet);
        CIEBoss* again = SpawnBoss(c.type, 300, 400);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(CodeOf(c.slot), nullptr);
        Destroy(again);
        EXPECT_EQ(CodeOf(c.slot), nullptr);
    }
}

// A source in the program folder is compiled at the first boss's Init, its
// ".out" and ".err" beside it, and the code runs from the ".out"; the
// compiled file is not read.  Without the source, the compiled file loads
// (the compiler's log says it found no source).
TEST_F(BossClass, SourceIsCompiledAtTheFirstInitElseTheCompiledFileLoads)
{
    const std::string source = "#MirelAIScriptFilesVer1--\n#PatternData--\n0:(wait:30000)\n7:(defense:50)(return:)\n";
    Put("Dravik2.txt", source);
    Put("res\\9.dat", "not a code at all");
    CIEBoss* b = SpawnBoss(ETT_DRAVIK, 300, 400);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(CodeOf(2), nullptr);
    EXPECT_NE(CodeOf(2)->FindPattern(7), nullptr);
    ASSERT_TRUE(Exists("Dravik2.txt.out"));
    ASSERT_TRUE(Exists("Dravik2.txt.err"));
    std::ifstream out(HostPath("Dravik2.txt.out"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(out), {}), CompiledBytes(source));
    Destroy(b);

    // No source: the compiled file, and no ".out" for Quen.
    Put("res\\25.dat", CompiledBytes(source));
    CIEBoss* q = SpawnBoss(ETT_QUEN, 300, 400);
    ASSERT_NE(q, nullptr);
    ASSERT_NE(CodeOf(6), nullptr);
    EXPECT_NE(CodeOf(6)->FindPattern(7), nullptr);
    EXPECT_FALSE(Exists("Quen2.txt.out"));
    std::ifstream err(HostPath("Quen2.txt.err"), std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(err), {}).find("Cannot Open Script File."), std::string::npos);
    Destroy(q);
}

// A damaged source falls back to the compiled file; with nothing usable
// the boss shows the "pCore" box and stands without a script: it takes no
// step of any code, and goes on being a fighter that can be struck.
TEST_F(BossClass, DamagedScriptsGiveTheirBoxAndTheBossStillStands)
{
    const std::string good = CompiledBytes(kQuietScript);
    std::string truncated = good.substr(0, good.size() - 3);
    std::string wrongType = good;
    wrongType[wrongType.size() - 8] = '\x7F';  // an unknown type id in the last command
    struct Case {
        const char* name;
        const char* source;    // null: none
        std::string compiled;  // empty: none
        bool code;
    } cases[] = {
        {"garbage source, no code", "#MirelAIScriptFilesVer1--\n#PatternData--\n0:(jump:1,2,3)\n", "", false},
        {"garbage source, good code", "\x01\x02\xff not a script", good, true},
        {"no source, truncated code", nullptr, truncated, false},
        {"no source, a command of the wrong category", nullptr, wrongType, false},
        {"no source, random bytes", nullptr, std::string("\x08\0\0\0TavuCode\xff\xff\xff\x7f", 16), false},
        {"nothing at all", nullptr, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remove("Toskarel2.txt");
        Remove("res\\17.dat");
        if (c.source != nullptr)
            Put("Toskarel2.txt", c.source);
        if (!c.compiled.empty())
            Put("res\\17.dat", c.compiled);
        CIEBoss* b = SpawnBoss(ETT_TOSKAREL, 400, 400);
        ASSERT_NE(b, nullptr);
        const std::vector<std::string> boxes = TakeBoxes();
        EXPECT_EQ(CodeOf(4) != nullptr, c.code);
        EXPECT_EQ(HasBox(boxes, "pCore"), !c.code);
        const int life = b->m_Param.m_nHP;
        Step(60);
        EXPECT_EQ(b->m_nState, MSG_STAND);
        EXPECT_EQ(b->m_Param.m_nHP, life);
        EXPECT_FALSE(b->m_bAttacking);
        // Still a fighter: a blow knocks it down and it gets up again.
        SMessage hit = FromSender(MSG_DAMAGE_D);
        hit.m_nValue = 10;
        b->OnMessage(&hit);
        EXPECT_EQ(b->m_Param.m_nHP, life - 10);
        for (int i = 0; i < 300 && b->m_nState != MSG_STAND; ++i)
            Step();
        EXPECT_EQ(b->m_nState, MSG_STAND);
        Destroy(b);
        EXPECT_EQ(CodeOf(4), nullptr);
        EXPECT_TRUE(TakeBoxes().empty());
    }
}

// The attack numbers: 25 + n by message; Pelvadrun and Quen play every
// sequence of every attack, Ordavenk those of attack 2 only (and forgets
// the request at the attack's end); the others stop after a sequence that
// struck nothing; Velmaron's attack 7 enters "Attack-CA" without its
// message, free of its cost.
TEST_F(BossClass, AttackNumbersAndTheirFollowUps)
{
    PutQuietCodes();
    struct Case {
        int type, attack, state;
        size_t seqs;
    } cases[] = {
        {ETT_PELVADRUN, 0, MSG_ATTACK_N1, 3},     {ETT_PELVADRUN, 3, MSG_ATTACK_S2, 3},
        {ETT_QUEN, 1, MSG_ATTACK_N2, 3},          {ETT_ORDAVENK, 2, MSG_ATTACK_S1, 3},
        {ETT_ORDAVENK, 0, MSG_ATTACK_N1, 1},      {ETT_DRAVIK, 1, MSG_ATTACK_N2, 1},
        {ETT_TOSKAREL, 6, MSG_ATTACK_DA, 1},      {ETT_BOSS_BRASK, 3, MSG_ATTACK_S2, 1},
        {ETT_BOSS_VELMARON, 2, MSG_ATTACK_S1, 1}, {ETT_BOSS_VELMARON, 7, MSG_ATTACK_CA, 1},
        {ETT_TESSALO, 0, MSG_ATTACK_N1, 1},       {ETT_KORRIN, 2, MSG_ATTACK_S1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " attack " + std::to_string(c.attack));
        CIEBoss* b = SpawnBoss(c.type, 400, 400);
        ASSERT_NE(b, nullptr);
        Step();
        stage->sounds.clear();
        const int life = b->m_Param.m_nHP;
        b->AttackStart(c.attack);
        EXPECT_EQ(b->m_nState, c.state);
        EXPECT_EQ(b->m_nPrevState, MSG_STAND);
        EXPECT_TRUE(b->m_bAttacking);
        EXPECT_FALSE(b->IsAttackEnd());
        EXPECT_EQ(PlayAttack(b).size(), c.seqs);
        EXPECT_TRUE(b->IsAttackEnd());
        b->AttackEnd();
        EXPECT_FALSE(b->m_bFollowUp);
        EXPECT_EQ(b->m_Param.m_nHP, life);
        if (c.state == MSG_ATTACK_CA) {
            EXPECT_NE(std::find(stage->sounds.begin(), stage->sounds.end(), 15), stage->sounds.end());
        }
        Destroy(b);
    }
}

// The grab reaches 100 pixels in x and 16 in depth: the hero is seized on
// frame 5, lifted over the boss's head and thrown behind it on frame 9; a
// hero 101 pixels away (or off the line) ends the attack on frame 5, and so
// does one who ignores the blow that seizes him (he was lifted all the same
// and left on a line above the street for good).
TEST_F(BossClass, TessaloGrabsWithinReachAndThrowsBehindItself)
{
    PutQuietCodes();
    struct Case {
        float dx, dz;
        bool grab;
        bool blowProof = false;
    } cases[] = {{100, 0, true},  {-100, 16, true},  {90, -16, true},       {101, 0, false},       {-101, 0, false},
                 {90, 17, false}, {-90, -17, false}, {100, 0, false, true}, {-90, 16, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dz) + (c.blowProof ? ", blow-proof" : ""));
        const float bx = 500, by = 400;
        auto* b = static_cast<CIEBTessalo*>(SpawnBoss(ETT_TESSALO, bx, by, c.dx > 0 ? 1 : 0));
        ASSERT_NE(b, nullptr);
        CTestHero* h = MakeHero(bx + c.dx, by + c.dz, c.dx > 0 ? 0 : 1, 1000,
                                c.blowProof ? &CBlowProofHero::classCBlowProofHero : &CTestHero::classCTestHero);
        ASSERT_NE(h, nullptr);
        b->SetTarget(h);
        Step();
        b->AttackStart(3);
        ASSERT_EQ(b->m_nState, MSG_ATTACK_S2);
        int endFrame = -1, step = 0;
        float highest = h->m_fY;
        for (; step < 300; ++step) {
            const uint16_t frame = b->m_Ani.m_nFrame;
            if (b->IsAttackEnd()) {
                endFrame = frame;
                break;
            }
            highest = std::min(highest, h->m_fY);
            Step();
        }
        if (!c.grab) {
            EXPECT_EQ(endFrame, 5);
            EXPECT_EQ(h->m_Param.m_nHP, 1000);
            EXPECT_EQ(b->m_nThrowStage, 0);
            // He stays where he stood, on his line.
            for (int i = 0; i < 100; ++i)
                Step();
            EXPECT_EQ(h->m_nState, MSG_STAND);
            EXPECT_EQ(h->m_fX, bx + c.dx);
            EXPECT_EQ(h->m_fY, by + c.dz);
            EXPECT_EQ(h->m_fFloorY, by + c.dz);
            EXPECT_FALSE(h->m_bFlying);
        } else {
            EXPECT_EQ(b->m_nThrowStage, 5);
            EXPECT_EQ(h->m_Param.m_nHP, 980);
            EXPECT_EQ(highest, by - 110);  // over its head on frame 8
            // Thrown behind the boss.
            const float side = c.dx > 0 ? 1.0f : -1.0f;
            for (int i = 0; i < 100 && h->m_bFlying; ++i)
                Step();
            EXPECT_LT((h->m_fX - bx) * side, 0.0f);
            EXPECT_EQ(h->m_fFloorY, by);
        }
        Destroy(h);
        Destroy(b);
    }
}

// Quen's fan grows as its life runs out (5 - life · 4 / maximum blades, at
// least one; five with no maximum at all), each blade with its own draws;
// "Attack-S1" throws one straight blade.  One throw a frame.
TEST_F(BossClass, QuenThrowsMoreBladesAsItsLifeRunsOut)
{
    PutQuietCodes();
    struct Case {
        int attack, life, max;
        size_t blades;
        int sound;
    } cases[] = {
        {3, 600, 600, 1, 10}, {3, 450, 600, 2, 10}, {3, 449, 600, 3, 10}, {3, 149, 600, 5, 10},
        {3, 1, 600, 5, 10},   {3, 900, 600, 1, 10}, {3, 0, 0, 5, 10},     {2, 600, 600, 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attack) + ": " + std::to_string(c.life) + " of " + std::to_string(c.max));
        auto* q = static_cast<CIEBQuen*>(SpawnBoss(ETT_QUEN, 500, 400, 1));
        ASSERT_NE(q, nullptr);
        Step();
        q->m_Param.m_nHP = c.life;
        q->m_nMaxHP = c.max;
        stage->sounds.clear();
        StdSrand(7);
        q->AttackStart(c.attack);
        EXPECT_FALSE(q->IsAttackEnd());
        const std::vector<CIOQuenWeapon*> blades = Blades();
        EXPECT_EQ(blades.size(), c.blades);
        EXPECT_EQ(stage->sounds, std::vector<int>{c.sound});
        EXPECT_EQ(q->m_nLastThrowFrame, 0);
        for (CIOQuenWeapon* w : blades) {
            EXPECT_EQ(w->m_Ani.m_nSeq == 5, c.attack == 2);
            EXPECT_EQ(w->m_fFloorY, 400.0f);
            EXPECT_EQ(w->m_bLaunchFacing, 1);
            EXPECT_EQ(w->m_fRange, 1000.0f);
        }
        // The same frame throws nothing more.
        EXPECT_FALSE(q->IsAttackEnd());
        EXPECT_EQ(Blades().size(), c.blades);
        for (CIOQuenWeapon* w : blades)
            Destroy(w);
        // The attack's end forgets the frame.
        q->AttackEnd();
        EXPECT_EQ(q->m_nLastThrowFrame, -1);
        Destroy(q);
    }
}

// With the entity table full no blade can be made: Quen still sounds its
// throw, keeps its throw frame and ends the attack as usual.
TEST_F(BossClass, QuenThrowsNothingWhenNoBladeCanBeMade)
{
    PutQuietCodes();
    for (int attack : {2, 3}) {
        SCOPED_TRACE(attack);
        auto* q = static_cast<CIEBQuen*>(SpawnBoss(ETT_QUEN, 500, 400, 1));
        ASSERT_NE(q, nullptr);
        Step();
        q->m_Param.m_nHP = 1;  // five blades in the fan
        ASSERT_TRUE(FillEntityTable());
        stage->sounds.clear();
        q->AttackStart(attack);
        EXPECT_FALSE(q->IsAttackEnd());
        EXPECT_TRUE(Blades().empty());
        EXPECT_EQ(stage->sounds, std::vector<int>{attack == 2 ? 21 : 10});
        EXPECT_EQ(q->m_nLastThrowFrame, 0);
        int steps = 0;
        for (; steps < 200 && !q->IsAttackEnd(); ++steps)
            Step();
        EXPECT_LT(steps, 200);
        EXPECT_TRUE(Blades().empty());
        Destroy(q);
    }
}

// The fan's draws, in the order speed, angle, sequence, from the C
// library's generator.
TEST_F(BossClass, QuenFanDrawsSpeedAngleAndSequenceInTurn)
{
    PutQuietCodes();
    auto* q = static_cast<CIEBQuen*>(SpawnBoss(ETT_QUEN, 500, 400, 0));
    ASSERT_NE(q, nullptr);
    Step();
    q->m_Param.m_nHP = 1;
    q->AttackStart(3);
    StdSrand(99);
    std::vector<int> draws;
    for (int i = 0; i < 15; ++i)
        draws.push_back(StdRand());
    StdSrand(99);
    q->IsAttackEnd();
    const std::vector<CIOQuenWeapon*> blades = Blades();
    ASSERT_EQ(blades.size(), 5u);
    std::vector<CIOQuenWeapon*> byHandle(blades.rbegin(), blades.rend());
    std::sort(byHandle.begin(), byHandle.end(), [](auto* a, auto* b) { return a->m_nId < b->m_nId; });
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(byHandle[j]->m_fSpeed, static_cast<float>(5 + 3 * j + draws[3 * j] % 100 * 10 / 100));
        EXPECT_FLOAT_EQ(byHandle[j]->m_fAngle, 0.4f + static_cast<float>(draws[3 * j + 1] % 100) * 0.004f);
        EXPECT_EQ(byHandle[j]->m_Ani.m_nSeq, draws[3 * j + 2] % 5);
        EXPECT_EQ(byHandle[j]->m_fFactor, 2.0f);
    }
    for (CIOQuenWeapon* w : blades)
        Destroy(w);
    Destroy(q);
}

// The dive: up out of sight, down again 100 pixels behind a hero (on the
// hero's floor line, at the same height above it), landing into "Stand-Up"
// and then standing; with no live hero it comes down where it rose.
TEST_F(BossClass, KorrinDivesOntoAHeroOrBackWhereItRose)
{
    PutQuietCodes();
    for (bool hero : {true, false})
        for (int facing : {0, 1}) {
            SCOPED_TRACE(std::string(hero ? "a hero" : "no hero") + ", facing " + std::to_string(facing));
            auto* k = static_cast<CIEBKorrin*>(SpawnBoss(ETT_KORRIN, 300, 400, facing));
            ASSERT_NE(k, nullptr);
            CTestHero* h = hero ? MakeHero(700, 440, 0, 1000) : nullptr;
            Step();
            k->AttackStart(1);
            EXPECT_EQ(k->m_nState, MSG_JUMP);
            std::set<int> states;
            bool reappeared = false, rose = false;
            int steps = 0;
            for (; steps < 400 && !k->IsAttackEnd(); ++steps) {
                states.insert(k->m_nState);
                rose = rose || k->m_fY < 300.0f;
                if (k->m_nState == MSG_ATTACK_JA1 && !reappeared) {
                    reappeared = true;
                    const float x = hero ? (facing ? 700.0f - 100.0f : 700.0f + 100.0f) : 300.0f;
                    EXPECT_EQ(k->m_fX, x);
                    EXPECT_EQ(k->m_fFloorY, hero ? 440.0f : 400.0f);
                    EXPECT_LT(k->m_fY, k->m_fFloorY);
                }
                if (k->m_nState == MSG_ATTACK_JA1) {
                    EXPECT_LE(k->m_Ani.m_nFrame, 4);
                }
                Step();
            }
            EXPECT_LT(steps, 400);
            EXPECT_TRUE(rose);
            EXPECT_TRUE(reappeared);
            EXPECT_TRUE(states.count(MSG_STAND_UP));
            EXPECT_EQ(k->m_nState, MSG_STAND);
            EXPECT_EQ(k->m_fY, k->m_fFloorY);
            EXPECT_FALSE(k->m_bFlying);
            if (h != nullptr)
                Destroy(h);
            Destroy(k);
        }
}

// A blow that lands while Korrin runs (its script's dash) knocks its victim
// down, in any state, the dive's strike among them; while it walks a
// landed blow only counts as landed, the dive's too.  Only a fighter's
// state is written: a confirmation from anything else changes nothing.
TEST_F(BossClass, KorrinKnocksDownWhatItStrikesWhileRunning)
{
    PutQuietCodes();
    auto* k = static_cast<CIEBKorrin*>(SpawnBoss(ETT_KORRIN, 300, 400, 1));
    ASSERT_NE(k, nullptr);
    CTestHero* h = MakeHero(360, 400, 0, 1000);
    ASSERT_NE(h, nullptr);
    auto* thing = static_cast<CPlainThing*>(em->CreateEntity(&CPlainThing::classCPlainThing, 0));
    ASSERT_NE(thing, nullptr);
    Step();
    struct Case {
        const char* name;
        bool run;
        int32_t state;  // Korrin's when the confirmation comes
        bool down;
    } cases[] = {
        {"walking, a strike", false, MSG_ATTACK_N1, false},
        {"walking, the dive's strike", false, MSG_ATTACK_JA1, false},
        {"running, a strike", true, MSG_ATTACK_N1, true},
        {"running, the dive's strike", true, MSG_ATTACK_JA1, true},
        {"running, standing", true, MSG_STAND, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(h, MSG_STAND);
        h->m_Param.m_nHP = 1000;
        h->m_Ani.m_bFlip = 0;
        k->m_bRun = c.run ? 1 : 0;
        k->m_nState = c.state;
        k->m_bHitLanded = 0;
        SMessage m = FromSender(MSG_HIT_CONFIRM, h);
        k->OnMessage(&m);
        EXPECT_TRUE(k->m_bHitLanded);
        EXPECT_EQ(h->m_nState, c.down ? MSG_DAMAGE_D : MSG_STAND);
        EXPECT_EQ(h->m_Param.m_nHP, c.down ? 970 : 1000);
        EXPECT_EQ(h->m_Ani.m_bFlip, c.down ? 1 : 0);  // the boss's facing
        Step(80);                                     // back on its feet
    }
    // Running, a confirmation from no fighter, or from nobody.
    k->m_bRun = 1;
    k->m_nState = MSG_ATTACK_N1;
    SMessage m = FromSender(MSG_HIT_CONFIRM, thing);
    k->OnMessage(&m);
    EXPECT_TRUE(thing->Untouched());
    m = FromSender(MSG_HIT_CONFIRM, nullptr);
    k->OnMessage(&m);
    Destroy(thing);
    Destroy(h);
    Destroy(k);
}

// A crouch shorter than three frames leaps from its last frame: the dive
// still ends instead of holding the boss crouched for ever.
TEST_F(BossClass, KorrinLeapsFromAShortCrouch)
{
    PutQuietCodes();
    CTestFighterSet shortSet;
    shortSet.frames = 2;
    pack->Put("Spr\\short.spr", shortSet.Build());
    spr->LoadSpr(spr->SetOf(ETT_KORRIN), "Spr\\short.spr");
    auto* k = static_cast<CIEBKorrin*>(SpawnBoss(ETT_KORRIN, 300, 400, 1));
    ASSERT_NE(k, nullptr);
    Step();
    k->AttackStart(1);
    ASSERT_EQ(k->m_nState, MSG_JUMP);
    int steps = 0;
    bool rose = false;
    for (; steps < 400 && !k->IsAttackEnd(); ++steps) {
        rose = rose || k->m_bFlying;
        Step();
    }
    EXPECT_TRUE(rose);
    EXPECT_LT(steps, 400);
    EXPECT_EQ(k->m_nState, MSG_STAND);
    Destroy(k);
}
