#pragma once
// A pool of 200 moving points for interface animations: straight or cubic
// Bézier moves, by steps or evaluated at a parameter, with end modes and
// wrapping axes.
//
// Flags of a move:
//   bits 0-1   end mode: 0 once, 1 there and back once, 2 back and forth, 3 stop
//   bit 2      jump back to the start when stopped
//   bit 4, 5   x wraps, y wraps (wrap sizes must be powers of two: positions
//              are masked with size - 1)
//   bit 8      a curve bends to the right of its path (else to the left)
//   bits 9-10  bend: 0 the speed, 1 twice it, 2 half of it, 3 none
//   bits 12-13 shape: 0 arc, 1 S (the control points bend to both sides),
//              2 only the first control point bends, 3 only the second
//   bits 28-29 path: 0 straight, 1 cubic Bézier
//   bit 30     the slot advances by steps (else it is evaluated)
//   bit 31     the slot cannot be freed
#include <cstdint>

class CTweenPool {
public:
    static constexpr int kSlots = 200;
    enum : uint32_t {
        TW_END_MASK = 0x3,
        TW_ONCE = 0,
        TW_BACK_ONCE = 1,
        TW_PINGPONG = 2,
        TW_STOP = 3,
        TW_RESET_ON_STOP = 0x4,
        TW_WRAP_X = 0x10,
        TW_WRAP_Y = 0x20,
        TW_BEND_RIGHT = 0x100,
        TW_BEND_SHIFT = 9,
        TW_SHAPE_SHIFT = 12,
        TW_BEZIER = 0x10000000,
        TW_STEPPED = 0x40000000,
        TW_LOCKED = 0x80000000,
    };

    struct SSlot {
        uint8_t bUsed;
        uint8_t bEnabled;
        float fX, fY;
        float fP0x, fP0y, fP1x, fP1y, fP2x, fP2y, fP3x, fP3y;
        float fSpeed;
        float fDx, fDy;
        uint8_t bMoving;
        uint32_t dwFlags;
        float fWrapW, fWrapH;
        int32_t nSteps;
        uint8_t bBack;
        int32_t nCounter;
    };

    CTweenPool() { Reset(); }
    void Reset();
    bool SetDefaultSpeed(float fSpeed);
    bool SetSpeed(int nSlot, float fSpeed);
    void SetWrap(int nSlot, float fWidth, float fHeight);
    // The first free slot, at (x, y); -1 when all are used.
    int Alloc(float x, float y);
    int Free(int nSlot);
    void SetFlags(int nSlot, uint32_t dwFlags);
    void Start(int nSlot, uint32_t dwFlags, float fTargetX, float fTargetY, float fStopDistance, int nSteps);
    void Step(int nSlot);
    void StepAll();
    // Slots that are evaluated: the position at t (at most 1).
    void Evaluate(int nSlot, float t);
    bool GetPos(int nSlot, int* pX, int* pY) const;
    void Stop(int nSlot);
    bool IsMoving(int nSlot) const;
    const SSlot* Slot(int nSlot) const;

private:
    SSlot* Use(int nSlot);
    void Bezier(const SSlot& s, float t, float& x, float& y) const;

    SSlot m_Slots[kSlots];
    float m_fDefaultSpeed;
};
