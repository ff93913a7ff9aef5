#pragma once
// The entity harness: arenas, a memory pack with the test fighter set on
// the fighter types and the effect set on the effect and item types, the
// sprite manager, a test stage, the entity manager and a world whose
// collision grid the test draws.  A test fighter class drives it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestStage.h"
#include "core/CMemory.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/units/CIUnit.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CTestFighterSet.h"

constexpr int FIGHTER = ETT_KNIFE_A;  // the enemy type the tests fight with
constexpr int FIGHTER2 = ETT_KNIFE_B;
constexpr int HERO = ETT_BRASK;

// A fighter of a test: files itself as a player (hero) or an enemy and, as
// an enemy, takes the heroes' blows after moving, as enemies do.
class CTestFighter : public CIUnit {
    DECLARE_RTCLASS(CTestFighter)

public:
    ~CTestFighter() override;
    void Act() override;
    void OnMessage(SMessage* msg) override;

    // Makes it a hero (player list, EF_PLAYER) or an enemy (enemy list).
    void Join(bool hero);

    bool hero = false;
    std::vector<SMessage> received;
};

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fighter of the type at (x, y), floor line y, facing (0 left, 1 right).
    CTestFighter* Make(int type, bool hero, float x, float y, int facing = 0);
    // One logic step of every entity.
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            em->Act();
    }
    // The collision grid: width x height cells, all empty.
    void MakeGrid(int width, int height);
    void SetCell(int col, int row, uint32_t bits) { cells[static_cast<size_t>(row) * grid.width + col] = bits; }
    // The effect entities alive.
    int Effects() const;
    // Takes every free handle (with records that create nothing), so that
    // creating any entity fails as it does with a full entity table; true
    // once no handle is left.
    bool FillEntityTable();

    std::unique_ptr<CBytesFileManager> pack;
    CGSprManager* spr = nullptr;
    CTestStage* stage = nullptr;
    CGEntityManager* em = nullptr;
    CGWorld* world = nullptr;
    SMapGrid grid{};
    std::vector<uint32_t> cells;
    CTestFighterSet fighterSet;
};
