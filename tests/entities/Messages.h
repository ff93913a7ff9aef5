#pragma once
// Messages the entity tests send: an id with the fields a test sets.
#include "entities/CIEntity.h"

inline SMessage Msg(int32_t id, uint16_t arg = 0, CIEntity* sender = nullptr, int16_t value = 0)
{
    SMessage m{};
    m.m_nMsg = id;
    m.m_wArg = arg;
    m.m_pSender = sender;
    m.m_nValue = value;
    return m;
}

inline void Send(CIEntity* e, int32_t id, uint16_t arg = 0, CIEntity* sender = nullptr, int16_t value = 0)
{
    SMessage m = Msg(id, arg, sender, value);
    e->OnMessage(&m);
}
