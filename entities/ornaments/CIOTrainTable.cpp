#include "entities/ornaments/CIOTrainTable.h"

#include "entities/EntityTypes.h"

// Registers the train table under ETT_TRAINTABLE; durability 1 after the base Init.
IMPLEMENT_ENTITY_CLASS(CIOTrainTable, CIOrnament, ETT_TRAINTABLE)

CIOTrainTable::CIOTrainTable() { m_dwFlags |= EF_DEPTH_SORTED; }

void CIOTrainTable::Init(uint32_t param)
{
    CIOrnament::Init(param);
    m_nDurability = 1;
}
