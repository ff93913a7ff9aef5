/*
 * Builds the enemy test harness on top of UnitTest and the hero the enemies fight. SetUp sets the
 * fighter set's sequence counts before the base SetUp runs, writes generated parameter and
 * attack-pattern text into the in-memory pack, and loads sprite sets for fighter types, props,
 * townspeople and the thrown weapon, handing out sprite slots upward from 210. CTestHero sits in
 * the stage's player list; its Act may choose a move toward the nearest enemy, runs the unit step,
 * then tests its body boxes against the enemies' attack boxes. On a hit it sends itself the damage
 * and the attacker a hit confirmation. The remaining helpers create entities, swap in generated
 * sprite sets and copy a generated stage map's collision grid.
 */
#include "EnemyFixture.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/CClassRegistry.h"
#include "sprites/ActionName.h"
#include "sprites/CSylReader.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/scripts/CPatternFileMaker.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"
#include "tools/lib/sprites/CStageMapMaker.h"

// Gives CTestHero the class record that MakeHero passes to CreateEntity by default, with CIUnit as
// its base, so IsKindOf checks against CIUnit accept it.
IMPLEMENT_RTCLASS(CTestHero, CIUnit)

namespace {

// Props and figures: animations 0 to 2, six sequences of three frames with
// a body box 40 wide and 60 high; with attack, an attack box as large.
std::vector<uint8_t> BuildPropSet(bool attack)
{
    CSprBuilder b;
    CRlePicture pic(40, 60);
    pic.FillRect(0, 0, 40, 60, 0x7BEF);
    // The anchor (20, 59) is the bottom-centre pixel of the 40 by 60 picture: half of 40 across,
    // the last of 60 rows down.
    const int img = b.AddImage(pic, 20, 59);
    for (int a = 0; a < 3; ++a) {
        CSprBuilder::Anim anim;
        anim.name = "Prop";
        for (int s = 0; s < 6; ++s) {
            CSprBuilder::Seq q;
            for (int f = 0; f < 3; ++f) {
                CSprBuilder::Frame fr;
                // Every frame gets a body box, so a prop can be struck in any frame it shows.
                fr.body.push_back({-20, 20, 0, -60});
                // Only the weapon set, built with true in SetUp, carries attack boxes.
                if (attack)
                    fr.attack.push_back({-20, 20, 0, -60});
                fr.pieces.push_back({static_cast<int16_t>(img), 0});
                q.frames.push_back(fr);
            }
            anim.seqs.push_back(q);
        }
        b.anims.push_back(anim);
    }
    // The bytes returned are what LoadSet puts into the pack and LoadSpr then reads back under the
    // type's path.
    return b.Build();
}

// Types without a set in the sprite list get free slots from 210 on (the
// harness's effects use 260 and above).
void LoadSet(CGSprManager* spr, CBytesFileManager& pack, int type, const std::vector<uint8_t>& bytes, uint32_t* slot)
{
    // Each type gets a file of its own, so loading one type never replaces another type's bytes in
    // the pack.
    const std::string path = "Spr\\set" + std::to_string(type) + ".spr";
    pack.Put(path, bytes);
    // A type that already has a set keeps its slot and only has the new file loaded; an unmapped
    // one takes the next free slot, so with slot at 210 two unmapped types get 210 and 211.
    if (spr->SetOf(static_cast<uint32_t>(type)) == nullptr)
        spr->MapSet(static_cast<uint32_t>(type), (*slot)++);
    spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(type)), path.c_str());
}

}  // namespace

CTestHero::CTestHero()
{
    // The player flag and the player list place the hero where the stage keeps its players.
    m_dwFlags |= EF_PLAYER;
    EnterList(&CStage::m_PlayerList, false);
}

// Leaving the list on destruction keeps the player list from holding the handle of a deleted hero.
CTestHero::~CTestHero() { LeaveList(&CStage::m_PlayerList); }

void CTestHero::OnMessage(SMessage* msg)
{
    // A null message returns before the base class sees it.
    if (msg == nullptr)
        return;
    if (msg->m_nMsg == MSG_HIT_CONFIRM)
        ++confirmed;
    if (msg->m_nMsg == MSG_ITEM_HEAL)
        heals += msg->m_nParam;
    // The counts are taken before CIUnit handles the message, so every confirmation and heal is
    // counted whatever the base does with it.
    CIUnit::OnMessage(msg);
}

void CTestHero::Act()
{
    // The nearest enemy is measured by horizontal distance alone; the search runs only when one of
    // the three modes is set.
    CIEntity* near = nullptr;
    if (g_pStage != nullptr && (fight || follow || hold))
        for (CHandleNode* n = g_pStage->m_EnemyList.Head(); n != nullptr; n = n->next) {
            CIEntity* e = g_pEntityManager->GetEntity(n->value);
            // With strict less-than, an enemy at the same distance as the one held does not
            // replace it, so the earlier one in the list wins ties.
            if (e != nullptr && (near == nullptr || std::fabs(e->m_fX - m_fX) < std::fabs(near->m_fX - m_fX)))
                near = e;
        }
    // Decisions are made only while the hero is free and its state number is below MSG_ATTACK_N1.
    if (near != nullptr && IsFree() && m_nState < MSG_ATTACK_N1) {
        // A positive dx means the enemy stands to the right; dy compares floor lines, not heights.
        const float dx = near->m_fX - m_fX, dy = near->m_fFloorY - m_fFloorY;
        if (hold) {
            // It keeps its place: a blow at what has come to it, else a stand.
            if (std::fabs(dx) <= 60.0f && std::fabs(dy) <= 16.0f) {
                // Flip 1 turns the hero toward an enemy on its right before the blow; hold strikes
                // only within 60 across and 16 in depth.
                m_Ani.m_bFlip = dx > 0.0f ? 1 : 0;
                SendSelf(MSG_ATTACK_N1);
            }
        } else if (std::fabs(dy) > 8.0f)
            SendSelf(dy < 0.0f ? MSG_MOVE_UP : MSG_MOVE_DOWN);
        else if (fight && std::fabs(dx) > 50.0f)
            SendSelf(dx < 0.0f ? MSG_MOVE_LEFT : MSG_MOVE_RIGHT);
        else if (fight) {
            // Outside hold, a floor gap over 8 is closed first, e.g. dy of -12 sends MOVE_UP; then
            // fight walks while dx exceeds 50 and strikes within 50, while follow alone stands
            // once on the enemy's line.
            m_Ani.m_bFlip = dx > 0.0f ? 1 : 0;
            SendSelf(MSG_ATTACK_N1);
        } else {
            SendSelf(MSG_STAND);
        }
    }
    // The base step runs after the choice, and the hit test after it, so the blow is checked
    // against the frame the movement left.
    CIUnit::Act();
    // A stage run with invincible heroes: they ignore every blow, as the
    // players do.
    if (g_pStage == nullptr || g_pStage->Invincible() || m_nState == MSG_DYING || m_nState == MSG_REMOVE)
        return;
    // The enemies' blows.
    SSprBox* body = nullptr;
    // The hero's current body boxes are matched against the attack boxes of the enemy list.
    const int n = GetBodyBoxes(&m_Ani, &body);
    CIEntity* e = FindAttacker(n, body, g_pStage->m_EnemyList);
    // The attacker must be on a nearby floor and be a CIUnit, because its type and state are read
    // through that class below.
    if (e == nullptr || !FloorsNear(e, this) || !e->GetClass()->IsKindOf(&CIUnit::classCIUnit))
        return;
    auto* enemy = static_cast<CIUnit*>(e);
    int score = 0;
    unsigned short power = 0;
    // GetAttack turns the enemy's type and state into an attack kind, a score and a power.
    const int type = GetAttack(static_cast<int>(enemy->Type()), enemy->m_nState, 0, &score, &power);
    SMessage m{};
    // Kind 2 gives MSG_DAMAGE_N2, kind 3 MSG_DAMAGE_D, and every other value MSG_DAMAGE_N1.
    m.m_nMsg = type == 2 ? MSG_DAMAGE_N2 : type == 3 ? MSG_DAMAGE_D : MSG_DAMAGE_N1;
    m.m_pSender = enemy;
    m.m_nValue = static_cast<int16_t>(power);
    // The blow's direction follows the attacker's facing: 0 when it is flipped, 1 otherwise.
    m.m_wArg = enemy->m_Ani.m_bFlip ? 0 : 1;
    OnMessage(&m);
    // The same message is reused to confirm the hit to the enemy, which lets an enemy's attack
    // chain go on to its next sequence; this repeats each step the box stays on the hero.
    m.m_nMsg = MSG_HIT_CONFIRM;
    m.m_pSender = this;
    enemy->OnMessage(&m);
}

void EnemyTest::SetUp()
{
    // These counts are set before UnitTest::SetUp so the fighter set is made with eight walk and
    // three attack sequences.
    fighterSet.moveSeqs = 8;
    fighterSet.attackSeqs = 3;
    UnitTest::SetUp();
    const std::string param = MakeParamText(1);
    pack->Put("Param.txt", std::vector<uint8_t>(param.begin(), param.end()));
    // The parameter text must be in the pack before ReadParam opens it.
    ReadParam(pack.get(), "Param.txt");
    // Each pattern name gets three texts, for d 0 to 2, each under its own path.
    for (const CPatternFileMaker::SName& n : CPatternFileMaker::Names())
        for (int d = 0; d < 3; ++d) {
            const std::string text = CPatternFileMaker::Text(n, d);
            pack->Put(CPatternFileMaker::Path(n, d), std::vector<uint8_t>(text.begin(), text.end()));
        }
    // Slots are handed out upward from here by LoadSet for types not yet in the sprite list.
    uint32_t slot = 210;
    const std::vector<uint8_t> fighter = fighterSet.Build();
    // Every type from ETT_FIRST_COMMON + 2 through ETT_GANGSTER shares the same fighter bytes.
    for (int t = ETT_FIRST_COMMON + 2; t <= ETT_GANGSTER; ++t)
        LoadSet(spr, *pack, t, fighter, &slot);
    const std::vector<uint8_t> props = BuildPropSet(false);
    for (int t = ETT_WOODBOX; t <= ETT_LAST_TOWNSPERSON; ++t)
        LoadSet(spr, *pack, t, props, &slot);
    LoadSet(spr, *pack, 75, props, &slot);
    // The thrown weapon alone gets the set with attack boxes.
    LoadSet(spr, *pack, WEAPON, BuildPropSet(true), &slot);
}

void EnemyTest::TearDown()
{
    // Any message box recorded during the test fails it, before the base TearDown runs.
    for (const auto& box : plat::MessageBoxService::Record())
        ADD_FAILURE() << "box: " << box.text;
    UnitTest::TearDown();
}

CIEntity* EnemyTest::Spawn(int type, float x, float y, uint8_t ambush)
{
    CIEntity* e = em->CreateEntity(GetClassByType(type), 0);
    // A type without a class gives a null record, and CreateEntity then yields null.
    if (e == nullptr)
        return nullptr;
    e->m_fX = x;
    e->m_fY = y;
    // The position is set before Init(0) runs; the ambush byte is set after it.
    e->Init(0);
    e->m_bAmbush = ambush;
    return e;
}

CTestHero* EnemyTest::MakeHero(float x, float y, int facing, int life, SClassRecord* cls)
{
    // The cast assumes cls is CTestHero's record or one derived from it.
    auto* h = static_cast<CTestHero*>(em->CreateEntity(cls, 0));
    if (h == nullptr)
        return nullptr;
    h->SetType(HERO);
    h->m_fX = x;
    // Setting the height and the floor line to the same y puts the hero standing on its floor.
    h->m_fY = h->m_fFloorY = y;
    h->m_Ani.m_bFlip = static_cast<uint8_t>(facing);
    // Current and maximum life start equal.
    h->m_Param.m_nHP = h->m_nMaxHP = life;
    return h;
}

void EnemyTest::LoadGeneratedSet(int type)
{
    // The cache lives for the whole program, so CSpriteSetMaker::Make runs once per type however
    // many tests ask for it.
    static std::map<int, std::vector<uint8_t>> sets;
    auto it = sets.find(type);
    if (it == sets.end())
        it = sets.emplace(type, CSpriteSetMaker::Make(static_cast<uint32_t>(type), "x.spr")).first;
    const std::string path = "Spr\\generated" + std::to_string(type) + ".spr";
    pack->Put(path, it->second);
    // No slot is assigned here: the type must already have a set, and the assertion returns from
    // the method otherwise.
    ASSERT_NE(spr->SetOf(static_cast<uint32_t>(type)), nullptr);
    spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(type)), path.c_str());
}

void EnemyTest::UseFirstStageGrid() { UseStageGrid(0, 1); }

void EnemyTest::UseStageGrid(int stage, int difficulty)
{
    const std::vector<uint8_t> bytes = CStageMapMaker::Make(stage, 0, difficulty);
    SMapData d;
    CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
    // On a failed read the reader's error text is added to the failure.
    ASSERT_TRUE(reader.Read(&d, CSylReader::KEEP_ALL, true)) << reader.Error();
    ASSERT_NE(d.pGrid, nullptr);
    // The harness grid is sized from the map, then filled cell by cell.
    MakeGrid(d.pGrid->width, d.pGrid->height);
    for (int r = 0; r < d.pGrid->height; ++r)
        for (int c = 0; c < d.pGrid->width; ++c)
            SetCell(c, r, d.pGrid->At(c, r));
    // Resetting the block memory frees what the reader allocated, including d.pGrid, so it must
    // come after the copy.
    g_BlockMemory.Reset();
}
