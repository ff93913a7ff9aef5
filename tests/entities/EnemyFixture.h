#pragma once
// The enemy harness: the entity harness with the enemies' walks and
// three-sequence attacks in the fighter set (on every fighter type), the
// generated parameter and attack-pattern files, sets for the props, the
// townspeople and the thrown weapon, and a test hero that fights back.
#include "UnitFixture.h"
#include "entities/enemies/CIEnemy.h"

// A hero for the enemies to fight: it takes the enemies' blows after its
// movement (every step while a blow's box stays on it), unless the stage
// makes the heroes invincible.  With follow it
// keeps to the floor line of the nearest enemy; with fight it also walks up
// to it and strikes whenever free.  With hold it keeps its place and only
// strikes the nearest enemy once that has come within its reach.
class CTestHero : public CIUnit {
    DECLARE_RTCLASS(CTestHero)

public:
    CTestHero();
    ~CTestHero() override;
    void Act() override;
    void OnMessage(SMessage* msg) override;

    bool fight = false;
    bool follow = false;
    bool hold = false;
    int confirmed = 0;  // its blows that landed
    int heals = 0;      // item heals received (percent summed)
};

class EnemyTest : public UnitTest {
protected:
    void SetUp() override;
    // No test of the enemies may raise a box.
    void TearDown() override;

    // What the stage world does for a spawn record: the class of the type
    // created, placed, Init (0), the ambush byte.
    CIEntity* Spawn(int type, float x, float y, uint8_t ambush = 0);
    CIEnemy* SpawnEnemy(int type, float x, float y, uint8_t ambush = 0)
    {
        return static_cast<CIEnemy*>(Spawn(type, x, y, ambush));
    }
    // A test hero (of the class given, one derived from it) placed on its
    // floor line.
    CTestHero* MakeHero(float x, float y, int facing, int life, SClassRecord* cls = &CTestHero::classCTestHero);
    // The entity under the handle, null once it is gone.
    CIEntity* Alive(HENTITY h) const { return em->GetEntity(h); }
    // The data set's own sprite set of a type in place of the harness's
    // (the generated sets are made once for the whole program).
    void LoadGeneratedSet(int type);
    // The collision grid of the first stage's main map, or of any stage's,
    // as the data set makes it.
    void UseFirstStageGrid();
    void UseStageGrid(int stage, int difficulty);
};

// Sprite sets of the harness besides the fighter set.
constexpr int WEAPON = 74;  // the thrown weapon: attack boxes on every frame
