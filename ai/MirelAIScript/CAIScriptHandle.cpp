#include "ai/MirelAIScript/CAIScriptHandle.h"

#include "ai/MirelAIScript/CAICommand.h"

CAIScriptHandle::~CAIScriptHandle() = default;

void CAIScriptHandle::Attach(const CAICode* code)
{
    m_pTrace.reset();
    if (!CAICoreTrace::CanRun(code, true))
        return;
    m_pTrace = std::make_unique<CAICoreTrace>(code, this, m_Observer);
}

void CAIScriptHandle::Detach()
{
    // The executor goes first, so a command's End that reaches the handle
    // finds no executor to step.
    std::unique_ptr<CAICoreTrace> trace = std::move(m_pTrace);
    if (trace != nullptr)
        if (const CAICommand* command = trace->GetCommand())
            command->End(this);
}

void CAIScriptHandle::Update()
{
    if (m_pTrace)
        m_pTrace->Update();
}

void CAIScriptHandle::SetPattern(uint16_t number)
{
    if (m_pTrace)
        m_pTrace->Start(number);
}
