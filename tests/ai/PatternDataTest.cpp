// The data set's attack-pattern files: each one loads as written, without a
// box, and together they use every routine, reach every range and give
// every message; each enemy family decides in its own way, and a harder
// difficulty attacks more.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PatternTestSupport.h"
#include "ai/CMUnitPatternAX.h"
#include "ai/CUnitPatternAX.h"
#include "tools/lib/scripts/CPatternFileMaker.h"

namespace {

using Maker = CPatternFileMaker;

class PatternData : public pattern::PatternTest {
protected:
    void SetUp() override
    {
        PatternTest::SetUp();
        for (const Maker::SName& n : Maker::Names())
            for (int d = 0; d < 3; ++d)
                Put(Maker::Path(n, d), Maker::Text(n, d));
    }
    // The decisions of one file over a spread of positions, target states,
    // last decisions and seeds; one player.
    struct SSample {
        std::map<int, int> messages;  // id -> count
        std::set<int> ranges;
        int attacks = 0;
    };
    static SSample Sample(const Maker::SName& n, int difficulty)
    {
        CMUnitPatternAX m;
        CUnitPatternAX c;
        if (n.middle)
            m.Load(n.pattern, n.kind, difficulty);
        else
            c.Load(n.pattern, difficulty);
        CUnitPatternAX& p = n.middle ? static_cast<CUnitPatternAX&>(m) : c;
        SSample s;
        uint32_t seed = 1;
        for (int state : {2, 21, 22, 23, 29, 31, 32, 47})
            for (int last : {2, 7, 8, 25})
                for (int dx : {0, 20, 50, 90, 130, 200, 260, 400, 600})
                    for (int dy : {0, 10, 16, 30, 60, 150, 200})
                        for (int k = 0; k < 6; ++k) {
                            float x = 300.0f, y = 400.0f;
                            float px = k % 2 ? x + static_cast<float>(dx) : x - static_cast<float>(dx);
                            float py = k % 3 == 0 ? y + static_cast<float>(dy) : y - static_cast<float>(dy);
                            p.UpdateTarget(x, y, px, py, state, 0, 0, 0, true);
                            p.m_nLastMsg = last;
                            p.m_bFacing = k % 2 == 0;
                            g_nRandSeed = seed++ * 2654435761u;
                            int direction = k + 2;
                            int d = n.middle ? m.DecidePattern(x, y, direction, dx, dy)
                                             : c.DecidePattern(x, y, direction, dx, dy);
                            ++s.messages[d];
                            s.ranges.insert(p.m_nRange);
                            s.attacks += d == 25 || d == 26 || d == 27 || d == 29;
                        }
        return s;
    }
};

TEST_F(PatternData, EveryFileLoadsAsWritten)
{
    ASSERT_EQ(Maker::Names().size(), 19u);
    for (const Maker::SName& n : Maker::Names()) {
        for (int d = 0; d < 3; ++d) {
            Maker::SValues v = Maker::Values(n, d);
            CMUnitPatternAX m;
            CUnitPatternAX c;
            if (n.middle)
                m.Load(n.pattern, n.kind, d);
            else
                c.Load(n.pattern, d);
            const CUnitPatternAX& p = n.middle ? static_cast<const CUnitPatternAX&>(m) : c;
            SCOPED_TRACE(Maker::Path(n, d));
            for (int r = 0; r < 3; ++r) {
                const Maker::SRange& e = v.r[r];
                EXPECT_EQ(p.m_fBox[r].x, static_cast<float>(e.x));
                EXPECT_EQ(p.m_fBox[r].y, static_cast<float>(e.y));
                EXPECT_EQ(p.m_nMove[r][0], e.front);
                EXPECT_EQ(p.m_nMove[r][1], e.side);
                EXPECT_EQ(p.m_nMove[r][2], e.back);
                EXPECT_EQ(p.m_nAtt[r], e.att);
                EXPECT_EQ(p.m_nAtA[r], e.atA);
                EXPECT_EQ(p.m_nAtB[r], e.atB);
                EXPECT_EQ(p.m_nAtJ[r], n.middle ? e.atJ : 0);
                EXPECT_EQ(p.m_nAtS[r], n.middle ? e.atS : 0);
                EXPECT_EQ(p.m_nPropM[r], e.propM);
                EXPECT_EQ(p.m_nPropS[r], e.propS);
                // Thresholds within 0 to 100, cumulative but for the level
                // range's, where FRONT 100 sends every walk forward and SIDE
                // splits the diagonals from the straight walks.
                if (r == 1)
                    EXPECT_EQ(e.front, 100);
                else
                    EXPECT_LE(e.front, e.side);
                EXPECT_LE(e.side, e.back);
                EXPECT_LE(e.back, 100);
                EXPECT_LE(e.atA, e.atB);
            }
            // The close box within the far one; the level box as high as
            // the close one (the enemy code's level) and reaching along the
            // whole street, beyond the far box.
            EXPECT_LT(v.r[2].x, v.r[0].x);
            EXPECT_LT(v.r[2].y, v.r[0].y);
            EXPECT_EQ(v.r[1].y, 32);
            EXPECT_EQ(v.r[2].y, 32);
            EXPECT_GE(v.r[1].x, 4096);
            EXPECT_GT(v.r[1].x, v.r[0].x);
            if (n.middle) {
                EXPECT_EQ(m.m_nKind, n.kind);
                EXPECT_EQ(m.m_nAtSR, v.atSR);
                EXPECT_EQ(m.m_nAtJR, v.atJR);
                EXPECT_GT(m.m_nAtJR, 0);
            }
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PatternData, FilesUseEveryRoutineAndGiveEveryMessage)
{
    std::set<int> routines;
    std::map<int, int> messages;
    for (const Maker::SName& n : Maker::Names()) {
        for (int d = 0; d < 3; ++d) {
            Maker::SValues v = Maker::Values(n, d);
            for (const Maker::SRange& r : v.r) {
                routines.insert(r.propM);
                routines.insert(r.propS);
            }
        }
        SSample s = Sample(n, 1);
        EXPECT_EQ(s.ranges, (std::set<int>{0, 1, 2, 3})) << n.pattern;
        for (const auto& [id, count] : s.messages)
            messages[id] += count;
    }
    EXPECT_EQ(routines, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    std::set<int> ids;
    for (const auto& [id, count] : messages)
        ids.insert(id);
    EXPECT_EQ(ids, (std::set<int>{2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25, 26, 27, 29}));
}

TEST_F(PatternData, EachEnemyDecidesInItsOwnWayAndHarderAttacksMore)
{
    std::map<std::map<int, int>, std::string> seen;
    for (const Maker::SName& n : Maker::Names()) {
        SSample easy = Sample(n, 0), normal = Sample(n, 1), hard = Sample(n, 2);
        auto [at, fresh] = seen.emplace(normal.messages, n.pattern);
        EXPECT_TRUE(fresh) << n.pattern << " decides exactly as " << at->second;
        EXPECT_LT(easy.attacks, normal.attacks) << n.pattern;
        EXPECT_LT(normal.attacks, hard.attacks) << n.pattern;
        // Only middle enemies jump-attack by their pick or use specials.
        if (!n.middle) {
            EXPECT_EQ(normal.messages.count(27), 0u) << n.pattern;
            EXPECT_EQ(normal.messages.count(29), 0u) << n.pattern;
        }
    }
}

}  // namespace
