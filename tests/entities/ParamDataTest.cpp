/*
 * Checks that the parameter text built by MakeParamText for each of three data values reads
 * through ReadParam without raising a message box. After reading, every fighter type must have a
 * positive life and every attack group must be filled. Before each pass the unit parameters are
 * reset and all lives are zeroed, so the checks only see what the text itself wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/CUnitParam.h"
#include "entities/EntityTypes.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

// The generated parameter files name every fighter type (classes built or
// not), give each life and fill every attack group, without a box.
TEST(ParamData, EveryFighterTypeReadsWithLifeAndAllAttackGroups)
{
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        ResetUnitParams();
        // Lives are zeroed after the reset so that a positive life afterwards can only come from
        // the text just read.
        for (int t = 0; t < MAX_UNIT_PARAM; ++t)
            g_UnitParam[t].m_nHP = 0;
        // The record is cleared on every pass, so an empty record after ReadParam means this read
        // raised no box.
        plat::MessageBoxService::ClearRecord();
        CBytesFileManager files;
        const std::string text = MakeParamText(d);
        files.Put("Param.txt", std::vector<uint8_t>(text.begin(), text.end()));
        ReadParam(&files, "Param.txt");
        EXPECT_TRUE(plat::MessageBoxService::Record().empty());
        for (int t = 1; t < ENTITY_TYPE_COUNT; ++t) {
            if (!IsFighterType(t))
                continue;
            EXPECT_GT(g_UnitParam[t].m_nHP, 0) << t;
            for (int e = 0; e < UNIT_ATTACK_COUNT; ++e) {
                EXPECT_GT(g_UnitParam[t].m_Attack[e].m_wAttack, 0) << t << " " << e;
                // Every group's damage type must lie in 1 to 3.
                EXPECT_GE(g_UnitParam[t].m_Attack[e].m_nDamageType, 1);
                EXPECT_LE(g_UnitParam[t].m_Attack[e].m_nDamageType, 3);
            }
        }
        EXPECT_EQ(g_UnitParam[28].m_nHP, 0);  // a number without a row
    }
    ResetUnitParams();
}

}  // namespace
