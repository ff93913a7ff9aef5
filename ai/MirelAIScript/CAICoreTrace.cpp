/*
 * Runs a shared compiled code for one owner. It tracks the current command, the list that command
 * sits in and its index, a stack of frames (one per pattern call, each holding the saved positions
 * of blocks entered within it), and a list of registered interrupts. Commands steer it from their
 * Update through EnterBlock, LeaveBlock, CallPattern, ReturnFromCall, Goto and SetPattern. Update
 * keeps advancing while the current command reports it is finished.
 */
#include "ai/MirelAIScript/CAICoreTrace.h"

#include "ai/MirelAIScript/AIScriptAssert.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAICommandBlock.h"
#include "ai/MirelAIScript/CAIConditionRef.h"
#include "ai/MirelAIScript/CAIPattern.h"

namespace {
constexpr const char* kTraceSource = "mirelaicoretrace";
}

#define TRACE_CHECK(cond, text) Check(static_cast<bool>(cond), (text), __LINE__)

CAICoreTrace::CAICoreTrace(const CAICode* core, CAIScriptHandle* owner, BeginObserver observer)
    : pCore(core), m_pOwner(owner), m_Observer(std::move(observer))
{
    if (!AI_ASSERT(pCore, "pCore", kTraceSource))
        return;
    if (CanRun(pCore, false))
        Start(0);
}

CAICoreTrace::~CAICoreTrace() = default;

bool CAICoreTrace::CanRun(const CAICode* core, bool showBoxes)
{
    if (core == nullptr) {
        if (showBoxes)
            AI_ASSERT(false, "pCore", kTraceSource);
        return false;
    }
    const CAIPattern* pattern = core->FindPattern(0);
    if (pattern == nullptr) {
        if (showBoxes) {
            AI_ASSERT(false, "nPatternID != 0", kTraceSource);
            AI_ASSERT(false, "m_pPattern", kTraceSource);
        }
        return false;
    }
    if (!pattern->pCommandBlock || pattern->pCommandBlock->Empty()) {
        if (showBoxes)
            AI_ASSERT(false, "!m_pPattern->pCommandBlock->commandlist.empty()", kTraceSource);
        return false;
    }
    return true;
}

const CAIPattern* CAICoreTrace::FindRunnable(uint16_t number) const
{
    const CAIPattern* pattern = pCore ? pCore->FindPattern(number) : nullptr;
    return pattern && pattern->pCommandBlock ? pattern : nullptr;
}

size_t CAICoreTrace::SavedPositions() const
{
    size_t n = 0;
    for (const SFrame& f : m_ppbstack)
        n += f.psbstack.size();
    return n;
}

void CAICoreTrace::Start(uint16_t number)
{
    SetPattern(number);
    // SetPattern places the position at -1, so NextCommand's increment reaches the first command.
    NextCommand();
}

void CAICoreTrace::Update()
{
    int handOvers = 0;
    // One logic step can run several commands that finish at once, but never more than
    // kMaxHandOvers hand-overs.
    while (m_pCommand != nullptr && m_pCommand->Update(m_pOwner)) {
        NextCommand();
        if (++handOvers >= kMaxHandOvers)
            break;
    }
}

void CAICoreTrace::NextCommand()
{
    if (m_pCommand != nullptr) {
        const CAICommand* ending = m_pCommand;
        // The current command is cleared before End runs, so trace calls made from End see no
        // current command.
        m_pCommand = nullptr;
        ending->End(m_pOwner);
    }
    // Every turn either makes a command current or drops a saved position or
    // frame; restarting lands on pattern 0, which is never empty.  The bound
    // only guards against a code changed under a running executor.
    for (int turns = 0; m_pList != nullptr && turns < (1 << 22); ++turns) {
        ++m_nPosition;
        if (m_nPosition >= m_pList->Count()) {
            // Leaving restores the saved list and the index of the command that entered the block,
            // so the next turn moves past it. For example, a block entered from index 2 of the
            // outer list resumes at index 3.
            LeaveBlock();
            continue;
        }
        m_pCommand = m_pList->At(m_nPosition);
        if (m_Observer)
            m_Observer(*m_pCommand);
        m_pCommand->Begin(m_pOwner);
        return;
    }
    TRACE_CHECK(m_pCommand, "m_pCommand");
}

void CAICoreTrace::SetPattern(uint16_t number)
{
    // Switching pattern drops all interrupts and every frame, leaving one empty frame.
    m_Interrupts.clear();
    m_ppbstack.clear();
    m_ppbstack.emplace_back();
    const CAIPattern* pattern = FindRunnable(number);
    if (pattern == nullptr) {
        // A missing pattern 7 falls back to pattern 0; a missing pattern 0 is reported instead.
        if (number != 0)
            pattern = FindRunnable(0);
        else
            TRACE_CHECK(false, "nPatternID != 0");
        TRACE_CHECK(pattern, "m_pPattern");
    }
    m_pPattern = pattern;
    Continue(pattern ? pattern->pCommandBlock.get() : nullptr, -1);
}

void CAICoreTrace::EnterBlock(const CAICommandBlock* block)
{
    if (block == nullptr)
        return;
    if (m_ppbstack.empty())
        m_ppbstack.emplace_back();
    m_ppbstack.back().psbstack.push_back(SPosition{m_pList, m_nPosition});
    Continue(block, -1);
}

void CAICoreTrace::LeaveBlock()
{
    if (!TRACE_CHECK(!m_ppbstack.empty(), "!m_ppbstack.empty()")) {
        SetPattern(0);
        return;
    }
    SFrame& frame = m_ppbstack.back();
    // No saved position in this frame means the called pattern's own list has ended. In the root
    // frame, the return empties the stack and restarts pattern 0.
    if (frame.psbstack.empty()) {
        ReturnFromCall();
        return;
    }
    SPosition saved = frame.psbstack.back();
    frame.psbstack.pop_back();
    Continue(saved.list, saved.position);
}

void CAICoreTrace::CallPattern(uint16_t number)
{
    const CAIPattern* pattern = pCore ? pCore->FindPattern(number) : nullptr;
    // A call that cannot be made is skipped: execution goes on after it.
    if (!TRACE_CHECK(pattern, "m_pPattern"))
        return;
    if (!TRACE_CHECK(pattern->pCommandBlock && !pattern->pCommandBlock->Empty(),
                     "!m_pPattern->pCommandBlock->commandlist.empty()"))
        return;
    if (m_ppbstack.empty())
        m_ppbstack.emplace_back();
    if (m_ppbstack.size() >= kMaxCallDepth)
        return;
    m_pPattern = pattern;
    // The caller's position goes into its own frame before the new frame is pushed, which is where
    // ReturnFromCall looks for it.
    m_ppbstack.back().psbstack.push_back(SPosition{m_pList, m_nPosition});
    m_ppbstack.emplace_back();
    Continue(pattern->pCommandBlock.get(), -1);
}

void CAICoreTrace::ReturnFromCall()
{
    if (TRACE_CHECK(!m_ppbstack.empty(), "!m_ppbstack.empty()"))
        m_ppbstack.pop_back();
    if (m_ppbstack.empty()) {
        SetPattern(0);
        return;
    }
    SFrame& caller = m_ppbstack.back();
    if (!TRACE_CHECK(!caller.psbstack.empty(), "!m_ppbstack.back()->psbstack.empty()")) {
        SetPattern(0);
        return;
    }
    // The caller's saved position is used up: a later end of the caller's
    // list must not come back here.
    SPosition saved = caller.psbstack.back();
    caller.psbstack.pop_back();
    Continue(saved.list, saved.position);
}

void CAICoreTrace::Goto(uint16_t number)
{
    if (m_ppbstack.empty())
        m_ppbstack.emplace_back();
    // Only the current frame is cleared, so a goto inside a called pattern keeps the call: when
    // the target's list ends, LeaveBlock returns to the caller.
    m_ppbstack.back().psbstack.clear();
    const CAIPattern* pattern = FindRunnable(number);
    if (pattern == nullptr)
        pattern = FindRunnable(0);  // a missing target acts as pattern 0
    m_pPattern = pattern;
    Continue(pattern ? pattern->pCommandBlock.get() : nullptr, -1);
}

void CAICoreTrace::AddInterrupt(const CAIConditionRef* condition, const CAICommandBlock* block)
{
    // Pairs are compared by address, so running the same interrupt command again adds nothing.
    for (const SInterrupt& i : m_Interrupts)
        if (i.condition == condition && i.block == block)
            return;
    m_Interrupts.push_back(SInterrupt{condition, block});
}

void CAICoreTrace::CheckInterrupts()
{
    if (m_nChecking != 0)
        return;
    for (size_t i = 0; i < m_Interrupts.size(); ++i) {
        // The entry is copied before it is erased; a fired interrupt is gone until its command
        // registers it again.
        SInterrupt hit = m_Interrupts[i];
        if (hit.condition != nullptr && hit.condition->Evaluate(m_pOwner)) {
            m_Interrupts.erase(m_Interrupts.begin() + static_cast<long>(i));
            // NextCommand ends the interrupted command, so after the block, execution goes on with
            // the command that follows it.
            EnterBlock(hit.block);
            NextCommand();
            return;
        }
    }
}

bool CAICoreTrace::Check(bool cond, const char* expression, int line)
{
    // Each failing line is reported once: m_Reported remembers its line number, and later failures
    // there return false without a box.
    if (cond || !m_Reported.insert(line).second)
        return cond;
    return AIScriptAssert(false, expression, kTraceSource, line);
}

#undef TRACE_CHECK
