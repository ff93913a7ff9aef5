#include "ai/MirelAIScript/CAIScriptHandle.h"

CAIScriptHandle::~CAIScriptHandle() = default;

void CAIScriptHandle::Attach(const CAICode* code)
{
    m_pTrace.reset();
    if (!CAICoreTrace::CanRun(code, true))
        return;
    m_pTrace = std::make_unique<CAICoreTrace>(code, this, m_Observer);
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
