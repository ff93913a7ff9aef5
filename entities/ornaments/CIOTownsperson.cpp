#include "entities/ornaments/CIOTownsperson.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIOTownsperson, CIOrnament)

void CIOTownsperson::Init(uint32_t) { m_Ani.SetAction(0, 0, 0); }

void CIOTownsperson::Act() { StepAnimation(m_Ani, nullptr, nullptr); }
