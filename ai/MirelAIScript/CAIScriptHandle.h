#pragma once
// A unit's handle on its running script: owns the executor (none until a
// code is attached).  The handle's address is the owner that commands and
// conditions receive; the game's commands reach the unit through GetUnit.
#include <cstdint>
#include <memory>

#include "ai/MirelAIScript/CAICoreTrace.h"

class CAICode;
class IAIScriptUnit;

class CAIScriptHandle {
public:
    explicit CAIScriptHandle(IAIScriptUnit* unit = nullptr) : m_pUnit(unit) {}
    ~CAIScriptHandle();
    CAIScriptHandle(const CAIScriptHandle&) = delete;
    CAIScriptHandle& operator=(const CAIScriptHandle&) = delete;

    // Replaces the executor by a new one on the code, started at pattern 0.
    // A null code, or one without a runnable pattern 0, raises its
    // assertion and leaves the handle without an executor.
    void Attach(const CAICode* code);
    // Ends the executor, when there is one: the current command's End runs
    // (the code must still be loaded), then the handle has no executor.
    void Detach();
    // One step of the executor, when there is one.
    void Update();
    // Restarts the executor at a pattern, when there is one.
    void SetPattern(uint16_t number);

    CAICoreTrace* GetTrace() const { return m_pTrace.get(); }
    IAIScriptUnit* GetUnit() const { return m_pUnit; }
    void SetUnit(IAIScriptUnit* unit) { m_pUnit = unit; }
    // Handed to every executor attached from now on (debugging tools).
    void SetBeginObserver(CAICoreTrace::BeginObserver observer) { m_Observer = std::move(observer); }

private:
    std::unique_ptr<CAICoreTrace> m_pTrace;
    IAIScriptUnit* m_pUnit;
    CAICoreTrace::BeginObserver m_Observer;
};
