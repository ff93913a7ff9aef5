#include "entities/CIOrnament.h"

IMPLEMENT_RTCLASS(CIOrnament, CIEntity)

CIOrnament::CIOrnament()
{
    m_dwFlags |= EF_ORNAMENT;
    EnterList(&CStage::m_OrnamentList, false);
}

CIOrnament::~CIOrnament() { LeaveList(&CStage::m_OrnamentList); }
