#pragma once
// The base of everything placed in a stage.  Entities live in the scene
// arena, are owned by the entity manager under a handle and find each other
// only through the mission scene's handle lists.
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/CObjChild.h"
#include "core/CPoolList.h"
#include "entities/SMessage.h"

using HENTITY = uint32_t;
using CHandleList = CPoolList<HENTITY>;
using CHandleNode = CHandleList::Node;

// Kind flags (m_dwFlags).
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

// Depth buckets: one per integer floor line.
constexpr int DEPTH_MIN = -100;
constexpr int DEPTH_MAX = 580;
constexpr int DEPTH_BUCKETS = DEPTH_MAX - DEPTH_MIN + 1;

class CIEntity : public CObjChild {
    DECLARE_RTCLASS(CIEntity)

public:
    // Takes the handle and type number the entity manager published.
    CIEntity();
    // Unlinks the entity's depth node, so a reused handle never finds a
    // stale node of its predecessor.
    ~CIEntity() override;

    virtual void Init(uint32_t) {}
    virtual void Exit() {}
    virtual void Act() {}
    virtual void Draw(uint32_t) {}
    virtual void OnMessage(SMessage*) {}
    virtual void OnActionEnd(SMessage*) {}

    // Files the entity in the depth bucket of its floor line.
    void UpdateDepth();
    // Asks the entity manager to delete this entity, once.
    void DeleteSelf();

    // Entities come from the scene arena; a failed allocation yields null
    // without running the constructor.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
    static void operator delete(void* p) noexcept;

    uint8_t m_bNoClip = 0;
    HENTITY m_nId = 0;
    uint32_t m_dwFlags = 0;
    uint32_t m_nAge = 0;
    int32_t m_nDepth = 0;
    CHandleNode* m_pDepthNode = nullptr;
    uint8_t m_bAmbush = 0;
    int32_t m_nMaxHP = 0;
    CHandleNode* m_pListNode = nullptr;
    uint32_t m_nType = 0;  // type number (the body animation's set id)
    float m_fX = 0, m_fY = 0, m_fZ = 0;
    float m_fFloorY = 0;
    float m_fPendingFloorY = 0;
    uint8_t m_bFalling = 0, m_bFlying = 0, m_bOnProp = 0;
};
