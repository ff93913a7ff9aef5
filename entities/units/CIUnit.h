#pragma once
// The fighter: every hero, enemy and boss, and the character-select figure.
// It turns messages into states (a state number is the id of the message
// that started it) with their action animations, steps the animation, moves
// by the motion stored in the frames, flies jump and fall parabolas, keeps
// off walls, screen edges and props, snaps to its floor, takes blows from
// the frame boxes (CIUnitCombat.cpp) and draws itself with its shadow.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Exit (the entity's), Act, Draw, OnMessage,
// OnActionEnd, GetParam.
#include <cstdint>

#include "core/CUnitParam.h"
#include "entities/CIEntity.h"

// One after-image of the trail: the frame a unit showed and where.
struct STrailRecord {
    uint16_t m_nAnim, m_nSeq, m_nFrame;
    uint8_t m_bFlip;
    float m_fX, m_fY;
};

// The trail is a fixed ring inside the unit: heroes keep 4 records, bosses
// as many as their script asks, at most this many.
constexpr int TRAIL_MAX = 16;
constexpr int TRAIL_HERO = 4;
// Buttons of a hero (left, right, up, down, A, B).
constexpr int UNIT_KEYS = 6;

class CIUnit : public CIEntity {
    DECLARE_RTCLASS(CIUnit)

public:
    // EF_ACTOR and EF_DEPTH_SORTED; standing (action "Stand", state 2);
    // shadow and trail players on the type's set; the parameter row of the
    // type copied; maximum life from it.
    CIUnit();

    // A boss shows its life gauge; nothing for other units.
    void Init(uint32_t param) override;
    void Act() override;
    // Shadow at anchor point 0 on the floor line, then the body.
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage* msg) override;
    void OnActionEnd(SMessage* msg) override;
    virtual SUnitParam* GetParam() { return &m_Param; }

    // Redoes what the constructor took from the type number: the sets of
    // the body, shadow and trail, the parameter row and the maximum life;
    // standing.  For a unit created from a record without a type.
    void SetType(uint32_t type);

    // The body animation's speed factor (bosses take it from their
    // script): a negative or non-finite factor becomes 0, a huge one 64.
    void SetAnimSpeed(float factor);

    // The animation action used for action 1..27 (identity at first).
    uint16_t GetActionAnim(uint16_t action) const;
    void SetActionAnim(uint16_t action, uint16_t anim);

    // Hit tests (CIUnitCombat.cpp).  Boxes are a frame's body boxes placed
    // at this unit.  TakeHits: the enemies' test against the heroes of the
    // list.  The finders answer the first entity of the list whose current
    // attack boxes meet one of the boxes.
    void TakeHits(int count, const SSprBox* boxes, const CHandleList& list);
    CIEntity* FindAttacker(int count, const SSprBox* boxes, const CHandleList& list) const;
    CIEntity* FindAttackerNear(int count, const SSprBox* boxes, const CHandleList& list) const;
    CIEntity* FindOtherPlayer(int count, const SSprBox* boxes, const CHandleList& list) const;
    // Weapons whose creator's player bit differs from side.
    CIEntity* FindWeapon(int count, const SSprBox* boxes, const CHandleList& list, int side) const;
    // A landed blow: the victim sends itself the damage message (none for
    // id 0), then the attacker its confirmation with the victim as sender.
    static void DeliverBlow(CIEntity* victim, CIEntity* attacker, int32_t id, int64_t power, int score);
    // The spark of a hero's blow at the start of a damage message.
    void MakeHitSpark(const SMessage* msg);
    // The damage rows 45 to 49 of a unit.
    void OnDamage(SMessage* msg);
    // Two entities' placed boxes meet (touching counts).
    static bool BoxesMeet(const CIEntity* a, int na, const SSprBox* ba, const CIEntity* b, int nb, const SSprBox* bb);
    // Floor lines at most FLOOR_REACH pixels apart (truncated difference).
    static bool FloorsNear(const CIEntity* a, const CIEntity* b);
    static constexpr int FLOOR_REACH = 20;

    // The trail ring.
    void SetTrailLength(int n);  // clamped to 0..TRAIL_MAX
    void PushTrail();            // records the current frame
    void ClearTrail();           // no records
    int TrailCount() const { return m_nTrailCount; }
    const STrailRecord& TrailAt(int i) const;  // 0 = oldest

    // Sends this unit a message with only its id set (and the argument).
    void SendSelf(int32_t id, uint16_t arg = 0);
    // Enter: the previous state is remembered, the id becomes the state.
    void Enter(int32_t id);
    // Sets the body animation of an action (mapped) and sequence.
    bool SetAction(uint16_t action, uint16_t seq);

    STrailRecord m_Trail[TRAIL_MAX] = {};
    CSprAni m_Shadow;
    CSprAni m_TrailAni;
    int32_t m_nPrevState = 2;
    int32_t m_nState = 2;
    int32_t m_nWalkState = 2;
    SUnitParam m_Param = {};  // own copy; m_nHP is the current life
    uint16_t m_wActionAnim[27] = {};
    uint16_t m_nLightHits = 0;
    uint16_t m_nSinceHit = 0;
    uint8_t m_bAttacking = 0;
    uint8_t m_bHurt = 0;
    uint8_t m_bRunning = 0;
    // The last blow that struck: the attacker's handle (0 when cleared) and
    // the animation, sequence and frame it showed.
    HENTITY m_hLastHitBy = 0;
    int32_t m_nLastHitSeq = -1, m_nLastHitAnim = -1, m_nLastHitFrame = -1;
    // A hero's run record (null for other units): its boost flag lengthens
    // the hero's steps and blows.
    SPlayerInfo* m_pRunInfo = nullptr;
    // A hero's combo: the victim's hit test lets it go on.
    uint8_t m_bComboNext = 0;
    int32_t m_nComboWait = 0;
    int32_t m_nComboStep = 0;
    // A hero's buttons as the interface last reported them, and the block
    // of its key messages (the mission's walk-out clears and sets them).
    uint8_t m_bKeyDown[UNIT_KEYS] = {};
    uint8_t m_bInputLock = 0;

protected:
    // The animation step of a non-boss unit with its frame motion; calls
    // OnActionEnd when the sequence wraps.
    void StepBody(float* dx, float* dy);
    // One step of the flight parabola, landing included.
    void FlightStep();
    // A unit on the ground with m_bFalling set.
    void FallCheck();
    // The shadow at anchor point 0 on the floor line (on a prop: at y).
    void DrawShadow();
    bool IsBoss() const { return (m_dwFlags & EF_BOSS) != 0; }
    bool IsFree() const { return m_nState != MSG_STAND_UP && !m_bHurt && !m_bAttacking; }

private:
    void ClearHitMemory();
    void FillBossGauge(bool atInit, int16_t damage = 0);

    int m_nTrailLength = TRAIL_HERO;
    int m_nTrailHead = 0;  // next slot to write
    int m_nTrailCount = 0;
    uint32_t m_dwUnused = 0;
};
