/*
 * Shared by every townsperson: start animation 0, then step it each Act.
 */
#include "entities/ornaments/CIOTownsperson.h"

void CIOTownsperson::Init(uint32_t) { m_Ani.SetAction(0, 0, 0); }

void CIOTownsperson::Act() { StepAnimation(m_Ani, nullptr, nullptr); }
