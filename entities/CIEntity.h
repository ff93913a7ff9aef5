#pragma once
// The base of everything placed in a stage.  Entities live in the scene
// arena, are owned by the entity manager under a handle and find each other
// only through the stage's handle lists (CStage); they act on each other
// only by sending SMessage records to OnMessage.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Exit, Act, Draw, OnMessage, OnActionEnd.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "core/CObjChild.h"
#include "entities/CMotion.h"
#include "entities/CStage.h"
#include "entities/SMessage.h"
#include "sprites/CSprAni.h"

// Kind flags (m_dwFlags); bits 2, 4, 8 and 12 to 30 are not used.
enum : uint32_t {
    EF_ACTOR = 1u << 0,
    EF_PLAYER = 1u << 1,
    EF_ENEMY = 1u << 3,
    EF_ORNAMENT = 1u << 5,
    EF_WEAPON = 1u << 6,
    EF_ITEM = 1u << 7,
    EF_COMMON = 1u << 9,
    EF_MIDDLE = 1u << 10,
    EF_BOSS = 1u << 11,
    EF_DEPTH_SORTED = 1u << 31,
};

class CIEntity : public CObjChild {
    DECLARE_RTCLASS(CIEntity)

public:
    // Takes the handle and type number the entity manager published: the
    // body animation's set and base set are the type number, facing left,
    // the motion at rest.
    CIEntity();
    // Unlinks the entity's depth node, so a reused handle never finds a
    // stale node of its predecessor.
    ~CIEntity() override;

    // Set-up after creation; the creator calls it with its own argument.
    virtual void Init(uint32_t) {}
    // The entity manager calls it just before destruction.
    virtual void Exit() {}
    // One logic step.
    virtual void Act() {}
    // Draws into the canvas; the entity manager passes 0.
    virtual void Draw(uint32_t) {}
    virtual void OnMessage(SMessage*) {}
    // The body animation of the current state reached its end (m_bFlag 1).
    virtual void OnActionEnd(SMessage*) {}

    // Files the entity in the depth bucket of its floor line.
    void UpdateDepth();
    // Asks the entity manager to delete this entity, once.
    void DeleteSelf();
    // The type number (sprite set and parameter row).
    uint32_t Type() const { return m_Ani.m_nBaseSet; }

    // The animation step of units and effects (no speed factor): the delay
    // countdown, the position grown by the sequence's step, the hold flag
    // keeping the last frame, otherwise a wrap to frame 0, which it answers
    // with true.  dx, dy (when given) receive the motion of the frames
    // passed, each weighted by the part of it the position passed over.
    static bool StepAnimation(CSprAni& ani, float* dx, float* dy);
    // Anchor point k of the animation's current frame placed at (x, y)
    // (mirrored when the animation faces right); (x, y) itself when the
    // frame has no point k.
    static std::pair<float, float> GetHitPoint(const CSprAni& ani, float x, float y, int k);
    // Moves by a step in the body's own frame (world dx is mirrored when the
    // entity faces right) with the prop, wall and screen-edge limits; noWalls
    // skips the walls and screen edges.  True when the horizontal step was
    // not shortened.
    bool MoveBy(float dx, float dy, bool noWalls);
    // Limits a horizontal step in world terms by walls and screen edges.
    float LimitByWalls(float dxWorld) const;
    // The lowest line of the stage's ground (CGWorld::WalkBottom); without a
    // stage world, none: the caller's own limit.
    static float GroundBottom(float none);
    // The position of the farther of the first two players; (0, 0) without.
    std::pair<float, float> GetFartherPlayerPos() const;
    // Deletes the entity and answers true when it lies outside the screen
    // by more than margin.
    bool IsOutOfScreen(int margin);
    // The integer step of length speed toward (x, y).
    std::pair<int, int> StepToward(float x, float y, float speed) const;

    // Entities come from the scene arena; a failed allocation yields null
    // without running the constructor.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
    static void operator delete(void* p) noexcept;

    uint8_t m_bNoClip = 0;  // move without walls and screen edges (walk-out)
    HENTITY m_nId = 0;
    uint32_t m_dwFlags = 0;
    uint32_t m_nAge = 0;  // logic steps lived
    int32_t m_nDepth = 0;
    CHandleNode* m_pDepthNode = nullptr;
    uint8_t m_bAmbush = 0;  // from the map's spawn record
    int32_t m_nMaxHP = 0;
    CHandleNode* m_pListNode = nullptr;
    CSprAni m_Ani;  // body animation; m_bFlip is the facing (0 left, 1 right)
    CMotion m_Motion;
    float m_fX = 0, m_fY = 0;
    float m_fZ = 0;  // a remembered x (enemies, bosses)
    float m_fFloorY = 0;
    float m_fPendingFloorY = 0;  // floor line taken over when a flight reaches it
    uint8_t m_bFalling = 0, m_bFlying = 0, m_bOnProp = 0;

protected:
    // Enters the handle into a list of the stage (front or back) and keeps
    // the node; LeaveList undoes it.
    void EnterList(CHandleList CStage::*list, bool front);
    void LeaveList(CHandleList CStage::*list);

private:
    struct SPropHit {
        float left, right, top, bottom;
    };
    // A prop's body box containing (px, py) whose bottom - 17 lies within
    // 21 pixels of the floor line; standOn keeps only woodboxes and drums.
    bool FindProp(float px, float py, bool standOn, SPropHit* out) const;
    friend class CIUnit;
};
