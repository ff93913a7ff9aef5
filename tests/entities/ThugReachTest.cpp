// Heroes who wait at an edge of the screen against the data set's own
// enemies (attack patterns, fighters, props and street): every common and
// middle enemy comes in and strikes a hero who stands still, at either edge,
// in one- and two-player games and at every difficulty, also round a prop
// that stands between them on his floor line; and a wave, of these tests or
// of any area of the generated stages, is beaten within a few minutes by
// heroes who keep to one side and strike only what comes to them.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "core/Random.h"
#include "entities/enemies/PatternEnemy.h"
#include "sprites/CSylReader.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

// 25 logic steps a second.
constexpr int SECOND = 25;

class ThugReach : public EnemyTest {
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        for (int t = ETT_FIRST_HERO; t <= ETT_GANGSTER; ++t)
            LoadGeneratedSet(t);
        for (int t = ETT_FIRST_PROP; t <= ETT_LAST_PROP; ++t)
            LoadGeneratedSet(t);
        UseFirstStageGrid();
    }
    void Clear()
    {
        for (HENTITY h = 1; h < MAX_ENTITY; ++h)
            if (CIEntity* e = em->GetEntity(h))
                e->DeleteSelf();
        em->FlushDeleted();
    }
};

// A screen of the street, and where a hero waits at each of its edges (the
// screen keeps everyone 25 pixels inside).
struct SEdge {
    const char* name;
    float heroX;
    float sign;  // toward the rest of the screen
};
constexpr int CAMERA_LEFT = 1000;
constexpr SEdge EDGES[] = {{"left", CAMERA_LEFT + 30.0f, 1.0f}, {"right", CAMERA_LEFT + 610.0f, -1.0f}};
void UseTheScreen()
{
    g_rcCamera = {CAMERA_LEFT, 32, CAMERA_LEFT + 640, 512};
    g_rcArea = {CAMERA_LEFT, 0, CAMERA_LEFT + 1000, 480};
}
// The street's ground, from its first walkable line down to its last (the
// lowest lane, where the thugs placed lower stand and a hero who walks down
// stops): everyone stands on it, as in a stage.
constexpr float GROUND_TOP = CStageMapMaker::WALK_TOP;
constexpr float GROUND_BOTTOM = CStageMapMaker::WALK_BOTTOM;

// The street's top line at x: a fighter who walks up is put back onto the
// line below the lowest floor cell above the ground's last line; 0 when
// nothing holds him.
int StreetTop(int x)
{
    const int bottom = g_pWorld->WalkBottom();
    const int d = g_pWorld->DistToCeiling(x, bottom);
    return d > 0 ? bottom - d + 1 : 0;
}
// The highest line a common or middle enemy keeps to (it steps down from
// the limit and above it), and so the highest line of a hero it can reach.
constexpr int THUG_TOP = static_cast<int>(ENEMY_FLOOR_LIMIT) + 1;
constexpr int REACHED_TOP = THUG_TOP - CIUnit::FLOOR_REACH;

// The steps until one of the heroes is struck; limit + 1 when none is.
int StepsUntilStruck(CGEntityManager* em, const std::vector<CTestHero*>& heroes, int limit)
{
    std::vector<int> life;
    for (const CTestHero* h : heroes)
        life.push_back(h->m_Param.m_nHP);
    for (int step = 1; step <= limit; ++step) {
        em->Act();
        for (size_t i = 0; i < heroes.size(); ++i)
            if (heroes[i]->m_Param.m_nHP < life[i])
                return step;
    }
    return limit + 1;
}

// The steps until the heroes, who never lose their life, have beaten every
// enemy; limit when some are left.
int StepsUntilBeaten(CGEntityManager* em, const std::vector<CTestHero*>& heroes, int limit)
{
    int steps = 0;
    for (; steps < limit && g_pStage->m_EnemyList.Count() > 0; ++steps) {
        em->Act();
        for (CTestHero* h : heroes)
            h->m_Param.m_nHP = 1000000;
    }
    return steps;
}

// How long the heroes of a test's cases waited for a blow, printed.
struct SWaits {
    long mean;
    int ninth;  // nine cases in ten within it
};
SWaits Summarise(std::vector<int> steps)
{
    long total = 0;
    for (int s : steps)
        total += s;
    std::sort(steps.begin(), steps.end());
    const SWaits w{total / static_cast<long>(steps.size()), steps[steps.size() * 9 / 10]};
    std::printf("%zu cases: struck after %ld steps on average, nine in ten within %d, all within %d\n", steps.size(),
                w.mean, w.ninth, steps.back());
    return w;
}

// Each enemy from near, middle and far, level with the hero, above and below
// him, at every difficulty, alone against one hero or two.  Once it has come
// in it strikes on about one decision in ten (a hero who stands still in a
// crowd is worn down slowly), so the wait has a tail: on average he is
// struck within 9 s (a walk across the screen alone takes 4 or 5), in nine
// cases in ten within 16 s, and in every one within a minute.
TEST_F(ThugReach, EveryEnemyStrikesAHeroWhoWaitsAtEitherEdge)
{
    UseTheScreen();
    constexpr int LIMIT = 60 * SECOND;
    uint32_t seed = 1;
    std::vector<int> all;
    std::map<int, std::vector<int>> stepsOf;  // by type
    for (int difficulty = 0; difficulty < 3; ++difficulty)
        for (const bool two : {false, true})
            for (const SEdge& edge : EDGES)
                for (int type = ETT_FIRST_COMMON; type <= ETT_GANGSTER; ++type)
                    for (const float gap : {160.0f, 330.0f, 560.0f})
                        for (const float lower : {-35.0f, 0.0f, 60.0f}) {
                            stage->difficulty = difficulty;
                            stage->onePlayer = !two;
                            g_nRandSeed = seed++ * 2654435761u;
                            // The first hero 60 px above the lowest lane,
                            // the second on it; the enemy near the ground's
                            // top, level with the first or on the lowest lane.
                            constexpr float HERO_Y = GROUND_BOTTOM - 60.0f;
                            static_assert(HERO_Y - 35.0f >= GROUND_TOP);
                            std::vector<CTestHero*> heroes = {MakeHero(edge.heroX, HERO_Y, edge.sign > 0, 1000000)};
                            if (two)
                                heroes.push_back(
                                    MakeHero(edge.heroX + 10.0f * edge.sign, GROUND_BOTTOM, edge.sign > 0, 1000000));
                            ASSERT_NE(SpawnEnemy(type, edge.heroX + gap * edge.sign, HERO_Y + lower), nullptr);
                            const int steps = StepsUntilStruck(em, heroes, LIMIT);
                            EXPECT_LE(steps, LIMIT) << "type " << type << " difficulty " << difficulty
                                                    << (two ? " two players" : " one player") << " at the " << edge.name
                                                    << " edge, " << gap << " px away, " << lower << " px lower";
                            stepsOf[type].push_back(steps);
                            all.push_back(steps);
                            Clear();
                        }
    for (auto& [type, steps] : stepsOf) {
        std::sort(steps.begin(), steps.end());
        std::printf("type %2d: struck after %3d steps at the median, %3d at worst\n", type, steps[steps.size() / 2],
                    steps.back());
    }
    const SWaits w = Summarise(all);
    EXPECT_LE(w.ninth, 16 * SECOND);
    EXPECT_LE(w.mean, 9 * SECOND);
}

// A hero who waits on the street's top line, as high as he can walk, alone
// or with the second hero beside him: every enemy, from near and far, on
// his line or the lowest lane, comes to him and strikes him: on average
// within 12 s (10 s today) and in nine cases in ten within 24 s (19 s).
// The street's top used to lie more than a blow's reach above the highest
// line the enemies keep to: no enemy ever struck a hero there, nor he one.
TEST_F(ThugReach, EveryEnemyStrikesAHeroWhoWaitsAtTheTopOfTheStreet)
{
    UseTheScreen();
    constexpr int LIMIT = 60 * SECOND;
    uint32_t seed = 11;
    std::vector<int> all;
    for (const SEdge& edge : EDGES) {
        const float top = static_cast<float>(StreetTop(static_cast<int>(edge.heroX)));
        ASSERT_GT(top, 0.0f) << "nothing holds a hero at the street's top";
        for (int type = ETT_FIRST_COMMON; type <= ETT_GANGSTER; ++type)
            for (const float gap : {160.0f, 450.0f})
                for (const float line : {top, GROUND_BOTTOM}) {
                    const int k = static_cast<int>(seed++);
                    stage->difficulty = k % 3;
                    stage->onePlayer = k % 2 == 0;
                    g_nRandSeed = static_cast<uint32_t>(k) * 2654435761u;
                    std::vector<CTestHero*> heroes = {MakeHero(edge.heroX, top, edge.sign > 0, 1000000)};
                    if (!stage->onePlayer)
                        heroes.push_back(MakeHero(edge.heroX + 10.0f * edge.sign, top, edge.sign > 0, 1000000));
                    ASSERT_NE(SpawnEnemy(type, edge.heroX + gap * edge.sign, line), nullptr);
                    const int steps = StepsUntilStruck(em, heroes, LIMIT);
                    EXPECT_LE(steps, LIMIT)
                        << "type " << type << " difficulty " << stage->difficulty
                        << (stage->onePlayer ? " one player" : " two players") << " at the " << edge.name
                        << " edge on line " << top << ", " << gap << " px away on line " << line;
                    all.push_back(steps);
                    Clear();
                }
    }
    const SWaits w = Summarise(all);
    EXPECT_LE(w.ninth, 24 * SECOND);
    EXPECT_LE(w.mean, 12 * SECOND);
}

// A wave of a stage against two heroes who keep to one edge of the screen
// and strike only what comes within their reach: the thugs come to them and
// are beaten within a few minutes, also when both wait on the street's top
// line.
TEST_F(ThugReach, AWaveIsBeatenByHeroesWhoKeepToOneEdge)
{
    UseTheScreen();
    stage->onePlayer = false;
    const float top = static_cast<float>(StreetTop(CAMERA_LEFT + 320));
    struct SLines {
        const char* name;
        float first, second;
    };
    const SLines lines[] = {{"low", GROUND_BOTTOM - 70.0f, GROUND_BOTTOM - 5.0f}, {"top", top, top}};
    int worst = 0;
    for (const SLines& line : lines)
        for (int difficulty = 0; difficulty < 3; ++difficulty)
            for (const SEdge& edge : EDGES)
                for (int wave = 0; wave < 4; ++wave) {
                    stage->difficulty = difficulty;
                    g_nRandSeed = static_cast<uint32_t>(100 * difficulty + 10 * wave + (edge.sign > 0 ? 1 : 2));
                    const std::vector<CTestHero*> heroes = {
                        MakeHero(edge.heroX, line.first, edge.sign > 0, 1000000),
                        MakeHero(edge.heroX + 12.0f * edge.sign, line.second, edge.sign > 0, 1000000)};
                    for (CTestHero* h : heroes) {
                        ASSERT_NE(h, nullptr);
                        h->hold = true;
                    }
                    // Six thugs of the wave's kinds across the rest of the screen
                    // and the ground, from near its top to its lowest lane, the
                    // middle enemy of the wave among them.
                    for (int i = 0; i < 6; ++i) {
                        const int type = i == 5 ? ETT_PIPE + wave : ETT_FIRST_COMMON + (wave * 4 + i * 3) % 15;
                        ASSERT_NE(SpawnEnemy(type, edge.heroX + (200.0f + 70.0f * static_cast<float>(i)) * edge.sign,
                                             GROUND_TOP + (GROUND_BOTTOM - GROUND_TOP) * static_cast<float>(i) / 5.0f),
                                  nullptr);
                    }
                    const int steps = StepsUntilBeaten(em, heroes, 3 * 60 * SECOND);
                    EXPECT_EQ(stage->m_EnemyList.Count(), 0u)
                        << "wave " << wave << " difficulty " << difficulty << " at the " << edge.name
                        << " edge, heroes " << line.name;
                    worst = std::max(worst, steps);
                    Clear();
                }
    std::printf("the longest wave took %d steps (%d s)\n", worst, worst / SECOND);
}

// A prop on the street between a hero who waits and an enemy on nearly his
// floor line, where the enemy code points the enemy straight at him, and
// where the prop holds a straight walk (on a line from its foot up to 34
// pixels above it): every enemy comes round it and strikes him.  They used
// to walk into it for good in one case in four.
TEST_F(ThugReach, EveryEnemyComesRoundAPropToAHeroWhoWaits)
{
    UseTheScreen();
    constexpr int LIMIT = 60 * SECOND;
    uint32_t seed = 7;
    std::vector<int> all;
    for (const SEdge& edge : EDGES)
        for (int type = ETT_FIRST_COMMON; type <= ETT_GANGSTER; ++type)
            for (int prop = ETT_FIRST_PROP; prop <= ETT_LAST_PROP; ++prop)
                // The hero's line from the top of the prop's hold to its foot.
                for (const float above : {28.0f, 17.0f, 4.0f}) {
                    const int k = static_cast<int>(seed++);
                    stage->difficulty = k % 3;
                    stage->onePlayer = k % 2 == 0;
                    g_nRandSeed = static_cast<uint32_t>(k) * 2654435761u;
                    const float foot = k % 4 < 2 ? 360.0f : 400.0f;
                    const float line = foot - above;
                    std::vector<CTestHero*> heroes = {MakeHero(edge.heroX, line, edge.sign > 0, 1000000)};
                    if (!stage->onePlayer)
                        heroes.push_back(MakeHero(edge.heroX - 5.0f * edge.sign, line + 3.0f, edge.sign > 0, 1000000));
                    ASSERT_NE(Spawn(prop, edge.heroX + 230.0f * edge.sign, foot), nullptr);
                    ASSERT_NE(SpawnEnemy(type, edge.heroX + 400.0f * edge.sign, line + (k % 5 - 2) * 2.0f), nullptr);
                    const int steps = StepsUntilStruck(em, heroes, LIMIT);
                    EXPECT_LE(steps, LIMIT) << "type " << type << " behind prop " << prop << " at the " << edge.name
                                            << " edge, the hero " << above << " px above its foot";
                    all.push_back(steps);
                    Clear();
                }
    EXPECT_LE(Summarise(all).mean, 16 * SECOND);
}

// Every wave of the generated stages, the main stretch's and each area's
// (its thugs, hidden ones among them, its middle enemy and its props; a
// boss fights by a script of its own, and the last stages hold bosses
// only), against heroes who keep to one edge of the screen as it opens,
// with a prop between them and most of the wave: no wave stalls behind a
// prop.  A quarter of them used to.
TEST_F(ThugReach, NoWaveOfTheGeneratedStagesStallsBehindAProp)
{
    constexpr int LIMIT = 5 * 60 * SECOND;
    int worst = 0;
    std::string slowest;
    for (const CStageMapMaker::SName& name : CStageMapMaker::AllNames()) {
        if (name.stage >= 19)
            continue;
        const std::vector<uint8_t> bytes = CStageMapMaker::Make(name.stage, name.area, name.difficulty);
        SMapData d;
        CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
        ASSERT_TRUE(reader.Read(&d, CSylReader::KEEP_ALL, true)) << name.name << ": " << reader.Error();
        const std::vector<SMapSpawn> spawns(d.object.pEntities, d.object.pEntities + d.object.nEntities);
        g_BlockMemory.Reset();
        for (const SEdge& edge : EDGES)
            for (const bool two : {false, true}) {
                stage->difficulty = name.difficulty;
                stage->onePlayer = !two;
                g_nRandSeed = static_cast<uint32_t>(name.stage * 1000 + name.area * 100 + name.difficulty * 10 +
                                                    (edge.sign > 0 ? 0 : 2) + (two ? 1 : 0));
                // The wave has just come: the walkable stretch reaches from
                // the area before to the end of its own, and the screen
                // stands at its start (the heroes at its left edge) or over
                // its prop.
                const int start = 1000 * name.area;
                g_rcArea = {std::max(0, start - 1000), 0, start + 1000, 480};
                const int left = edge.sign > 0 ? std::max(0, start - 200) : start + 300;
                g_rcCamera = {left, 32, left + 640, 512};
                const float x = edge.sign > 0 ? left + 30.0f : left + 610.0f;
                std::vector<CTestHero*> heroes = {MakeHero(x, 330.0f, edge.sign > 0, 1000000)};
                if (two)
                    heroes.push_back(MakeHero(x + 12.0f * edge.sign, 352.0f, edge.sign > 0, 1000000));
                for (CTestHero* h : heroes) {
                    ASSERT_NE(h, nullptr);
                    h->hold = true;
                }
                for (const SMapSpawn& s : spawns) {
                    if (IsBossType(static_cast<int>(s.type)))
                        continue;
                    ASSERT_NE(Spawn(static_cast<int>(s.type), static_cast<float>(start + s.x), static_cast<float>(s.y),
                                    s.ambush),
                              nullptr)
                        << name.name << ": type " << s.type;
                }
                const int steps = StepsUntilBeaten(em, heroes, LIMIT);
                EXPECT_EQ(stage->m_EnemyList.Count(), 0u)
                    << name.name << " at the " << edge.name << " edge, " << (two ? "two players" : "one player");
                if (steps > worst) {
                    worst = steps;
                    slowest = name.name;
                }
                Clear();
            }
    }
    std::printf("the longest wave took %d steps (%d s), %s\n", worst, worst / SECOND, slowest.c_str());
}

// Every line a hero can walk on in the generated stages, in every column
// between the walls that close a street, lies within a blow's reach of the
// lines the common and middle enemies keep to; and the ground reaches below
// their floor limit, so they have lines to keep to.
TEST_F(ThugReach, EveryLineAHeroWalksOnInTheGeneratedStagesIsWithinTheThugsReach)
{
    int maps = 0;
    for (const CStageMapMaker::SName& name : CStageMapMaker::AllNames()) {
        if (name.area != 0)
            continue;  // an area map's grid is not read
        UseStageGrid(name.stage, name.difficulty);
        if (HasFatalFailure())
            return;
        // The camera as a stage sets it over the object layer (8 rows).
        g_rcCamera = {0, 512 - 480, 640, 512};
        const int bottom = g_pWorld->WalkBottom();
        EXPECT_GE(bottom, THUG_TOP) << name.name;
        // The highest walkable line of the street and its column.
        int columns = 0, highest = bottom + 1, where = -1;
        for (int c = 0; c < g_pWorld->m_pGrid->width; ++c) {
            const int x = c * 32 + 16;
            if (g_pWorld->GetCellAttr(x, bottom))
                continue;  // a wall
            ++columns;
            const int top = StreetTop(x);
            if (top < highest) {
                highest = top;
                where = c;
            }
        }
        EXPECT_GT(columns, 100) << name.name;
        EXPECT_LE(highest, bottom) << name.name;
        EXPECT_GE(highest, REACHED_TOP) << name.name << ": column " << where << " is walkable from line " << highest
                                        << ", the enemies reach lines from " << REACHED_TOP;
        ++maps;
    }
    EXPECT_GT(maps, 0);
}

}  // namespace
