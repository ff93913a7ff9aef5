#include "tools/lib/scripts/CPatternFileMaker.h"

#include <algorithm>
#include <cstring>

namespace {

// What a family of enemy is like at Normal: its far box and its reach, its
// footwork and attack rate per range (far, level, close), the split of its
// attacks, and its routines per member (A, B, C) and range.
//
// Every enemy comes in to a player who waits for it, wherever he stands,
// and round a prop that stands in its way.  The ranges are tested close,
// level, far:
// - Close (range 3): routine 1, a blow on a roll below ATT, otherwise on a
//   roll below FRONT a step toward the player's floor line, else mostly a
//   stand; the close footwork is routine 1's.  The close attack rates are
//   low (a blow on about one decision in ten), so that a player who stands
//   still among thugs is worn down slowly.  The close box ends a few pixels
//   short of where the fighter's blows stop landing, and reaches 32 pixels
//   up and down: within that the enemy code calls the player level and
//   points it no way up or down, so the close routine brings the floor
//   lines together.
// - Level (range 2): the player within those 32 pixels up or down, anywhere
//   along the street.  The enemy code points it straight at him there, and
//   a prop whose foot lies near that line would hold a straight walk for
//   good, so the usual routine is 4 with FRONT 100: always forward, on a
//   roll below SIDE on a diagonal that keeps to the way up or down its last
//   walk took (a few in a row carry it round the prop), else straight.
// - Far (range 1): off the player's line, within the far box; routine 0
//   walks the way the enemy code points it on a roll below SIDE (toward the
//   player and his floor line at once) and backs off on a roll from SIDE
//   to BACK.  Beyond the far box (range 0) it walks that way on every
//   decision.  Off the line no prop holds it: it steps up or down past it.
// The usual routine is chosen nine times in ten, three in four in a
// two-player game; the family's own routines are the alternatives, the
// holding back and the waiting for a jump or a run of routines 2 and 5 to
// 9 among them.
struct SFamily {
    const char* prefix;
    const char* nature;
    int far[2];  // R1X, R1Y
    int reach;   // R3X; the close box is LEVEL high
    int move[3][3];
    int att[3];
    int kinds[4];
    int props[3][3][2];
};

constexpr SFamily FAMILIES[] = {
    {"Knife",
     "closes in fast and turns round to stab",
     {420, 140},
     60,
     {{40, 85, 100}, {100, 75, 100}, {40, 50, 60}},
     {5, 5, 12},
     {60, 100, 0, 0},
     {{{0, 1}, {4, 3}, {1, 3}}, {{0, 8}, {4, 3}, {1, 4}}, {{0, 3}, {4, 4}, {1, 7}}}},
    {"Balk",
     "a heavy brawler who walks straight at the player",
     {480, 160},
     85,
     {{50, 90, 100}, {100, 65, 100}, {45, 55, 65}},
     {0, 0, 11},
     {40, 100, 0, 0},
     {{{0, 4}, {4, 4}, {1, 9}}, {{0, 1}, {4, 4}, {1, 0}}, {{0, 4}, {4, 1}, {1, 2}}}},
    {"Judo",
     "waits for jumpers and throws",
     {400, 150},
     52,
     {{30, 85, 100}, {100, 75, 100}, {35, 45, 55}},
     {5, 5, 12},
     {30, 90, 0, 0},
     {{{0, 3}, {4, 1}, {1, 5}}, {{0, 4}, {4, 3}, {1, 6}}, {{0, 1}, {4, 4}, {1, 9}}}},
    {"Japan",
     "keeps its distance and sidesteps a rush",
     {460, 170},
     85,
     {{35, 85, 100}, {100, 85, 100}, {35, 45, 60}},
     {10, 10, 13},
     {70, 100, 0, 0},
     {{{0, 3}, {4, 4}, {1, 7}}, {{0, 8}, {4, 3}, {1, 3}}, {{0, 4}, {4, 1}, {1, 9}}}},
    {"Scamp",
     "pokes and runs",
     {360, 120},
     45,
     {{45, 90, 100}, {100, 75, 100}, {40, 50, 60}},
     {10, 10, 11},
     {50, 80, 0, 0},
     {{{0, 1}, {4, 4}, {1, 2}}, {{0, 3}, {4, 1}, {1, 9}}, {{0, 4}, {4, 3}, {1, 5}}}},
};

struct SMiddle {
    const char* pattern;
    int kind;
    const char* nature;
    int far[2];  // R1X, R1Y
    int reach;   // R3X; the close box is LEVEL high
    int move[3][3];
    int att[3];
    int kinds[4];
    int props[3][2];
    int atSR, atJR;
};

constexpr SMiddle MIDDLES[] = {
    {"M_Gangster",
     1,
     "a gang boss who shoves and shoots",
     {500, 180},
     64,
     {{45, 85, 100}, {100, 75, 100}, {40, 50, 60}},
     {5, 5, 14},
     {40, 70, 80, 100},
     {{0, 1}, {4, 4}, {1, 2}},
     200,
     120},
    {"M_Judo",
     2,
     "a judo master who counters",
     {450, 160},
     60,
     {{35, 85, 100}, {100, 75, 100}, {35, 45, 55}},
     {5, 5, 14},
     {30, 60, 70, 100},
     {{0, 3}, {4, 4}, {1, 6}},
     180,
     110},
    {"M_Fighter",
     3,
     "a boxer who jumps at a running player",
     {520, 180},
     55,
     {{40, 85, 100}, {100, 75, 100}, {40, 50, 60}},
     {10, 10, 15},
     {35, 60, 85, 100},
     {{0, 8}, {4, 3}, {1, 9}},
     220,
     160},
    {"M_Pipe",
     4,
     "swings a pipe and leaps at a dash",
     {480, 170},
     70,
     {{50, 90, 100}, {100, 65, 100}, {45, 55, 65}},
     {5, 5, 14},
     {45, 75, 85, 95},
     {{0, 4}, {4, 1}, {1, 7}},
     240,
     140},
};

constexpr const char* DIFFICULTY[3] = {"Easy", "Normal", "Hard"};

// Attack rates by difficulty: 60 %, 100 %, 135 % of Normal's far and level,
// at most 100; close, where the blows land, 85 %, 100 % and 120 %, so that
// an easy enemy that has come in does not wait too long to strike.
int Rate(int att, int difficulty, bool close)
{
    static constexpr int percent[2][3] = {{60, 100, 135}, {85, 100, 120}};
    return std::min(100, att * percent[close ? 1 : 0][difficulty] / 100);
}

// Within 32 pixels up or down the enemy code calls the player level; the
// level box reaches him anywhere along the street (the collision grid's
// 4,096 pixels), also beyond the far box, since it is tested first.
constexpr int LEVEL = 32;
constexpr int STREET = 4096;

// The three ranges of a family or a middle enemy.
template <class T>
void Ranges(const T& t, const int props[3][2], CPatternFileMaker::SValues* v)
{
    const int box[3][2] = {{t.far[0], t.far[1]}, {STREET, LEVEL}, {t.reach, LEVEL}};
    for (int n = 0; n < 3; ++n)
        v->r[n] =
            CPatternFileMaker::SRange{box[n][0],  box[n][1],  t.move[n][0], t.move[n][1], t.move[n][2], t.att[n],
                                      t.kinds[0], t.kinds[1], t.kinds[2],   t.kinds[3],   props[n][0],  props[n][1]};
}

// A hard enemy sees the player from further away.
void Scale(CPatternFileMaker::SValues& v, int difficulty)
{
    for (int n = 0; n < 3; ++n)
        v.r[n].att = Rate(v.r[n].att, difficulty, n == 2);
    if (difficulty == 2)
        v.r[0].x += 40;
}

void Pair(std::string& s, const char* key, int value)
{
    if (!s.empty() && s.back() != '\n')
        s += ' ';
    s += key;
    s += ' ';
    s += std::to_string(value);
}

}  // namespace

const std::vector<CPatternFileMaker::SName>& CPatternFileMaker::Names()
{
    static const std::vector<SName> names = [] {
        static const char* const common[15] = {"KnifeA", "KnifeB", "KnifeC", "BalkA",  "BalkB",
                                               "BalkC",  "JudoA",  "JudoB",  "JudoC",  "JapanA",
                                               "JapanB", "JapanC", "ScampA", "ScampB", "ScampC"};
        std::vector<SName> out;
        for (const char* c : common)
            out.push_back({c, false, 0});
        for (const SMiddle& m : MIDDLES)
            out.push_back({m.pattern, true, m.kind});
        return out;
    }();
    return names;
}

CPatternFileMaker::SValues CPatternFileMaker::Values(const SName& name, int difficulty)
{
    difficulty = std::clamp(difficulty, 0, 2);
    SValues v{};
    if (name.middle) {
        for (const SMiddle& m : MIDDLES) {
            if (std::strcmp(m.pattern, name.pattern) != 0)
                continue;
            Ranges(m, m.props, &v);
            v.atSR = m.atSR;
            v.atJR = m.atJR;
        }
        Scale(v, difficulty);
        return v;
    }
    std::string pattern = name.pattern;
    for (const SFamily& f : FAMILIES) {
        std::size_t len = std::strlen(f.prefix);
        if (pattern.compare(0, len, f.prefix) != 0 || pattern.size() != len + 1)
            continue;
        int member = pattern[len] - 'A';
        Ranges(f, f.props[member], &v);
        for (int n = 0; n < 3; ++n) {
            v.r[n].atJ = v.r[n].atS = 0;
            // B reaches further, C comes closer before it fights, and both
            // step a little differently (level, every walk still goes
            // forward).
            int shift = member == 1 ? 5 : member == 2 ? -5 : 0;
            if (n != 1)
                v.r[n].front = std::clamp(v.r[n].front + shift, 0, 100);
            v.r[n].side = std::clamp(v.r[n].side + shift, 0, 100);
        }
        if (member == 1)
            v.r[0].x += 20;
        if (member == 2)
            v.r[2].x -= 6;
    }
    Scale(v, difficulty);
    return v;
}

std::string CPatternFileMaker::Path(const SName& name, int difficulty)
{
    static const char* const suffix[3] = {"_E.txt", "_N.txt", "_H.txt"};
    return std::string(name.middle ? "AX_DATA\\MIDDLEMOB\\" : "AX_DATA\\COMMONMOB\\") + name.pattern +
           suffix[std::clamp(difficulty, 0, 2)];
}

std::string CPatternFileMaker::Text(const SName& name, int difficulty)
{
    std::string nature;
    for (const SFamily& f : FAMILIES)
        if (std::strncmp(name.pattern, f.prefix, std::strlen(f.prefix)) == 0)
            nature = f.nature;
    for (const SMiddle& m : MIDDLES)
        if (std::strcmp(name.pattern, m.pattern) == 0)
            nature = m.nature;
    std::string comment = std::string(name.pattern) + ", " + DIFFICULTY[std::clamp(difficulty, 0, 2)] + ": " + nature;
    return Text(Values(name, difficulty), name.middle, comment);
}

std::string CPatternFileMaker::Text(const SValues& v, bool middle, const std::string& comment)
{
    static const char* const R[3] = {"R1", "R2", "R3"};
    std::string s = "// " + comment + "\r\n";
    std::string line;
    for (int n = 0; n < 3; ++n) {
        Pair(line, (std::string(R[n]) + "X").c_str(), v.r[n].x);
        Pair(line, (std::string(R[n]) + "Y").c_str(), v.r[n].y);
    }
    s += line + "\r\n";
    line.clear();
    for (int n = 0; n < 3; ++n) {
        Pair(line, (std::string(R[n]) + "_FRONT").c_str(), v.r[n].front);
        Pair(line, (std::string(R[n]) + "_SIDE").c_str(), v.r[n].side);
        Pair(line, (std::string(R[n]) + "_BACK").c_str(), v.r[n].back);
    }
    s += line + "\r\n";
    line.clear();
    for (int n = 0; n < 3; ++n)
        Pair(line, (std::string(R[n]) + "_ATT").c_str(), v.r[n].att);
    for (int n = 0; n < 3; ++n) {
        Pair(line, (std::string(R[n]) + "_AT_A").c_str(), v.r[n].atA);
        Pair(line, (std::string(R[n]) + "_AT_B").c_str(), v.r[n].atB);
        if (middle) {
            Pair(line, (std::string(R[n]) + "_AT_J").c_str(), v.r[n].atJ);
            Pair(line, (std::string(R[n]) + "_AT_S").c_str(), v.r[n].atS);
        }
    }
    s += line + "\r\n";
    line.clear();
    for (int n = 0; n < 3; ++n) {
        Pair(line, (std::string(R[n]) + "_Propensity_M").c_str(), v.r[n].propM);
        Pair(line, (std::string(R[n]) + "_Propensity_S").c_str(), v.r[n].propS);
    }
    s += line + "\r\n";
    if (middle) {
        line.clear();
        Pair(line, "AT_S_R", v.atSR);
        Pair(line, "AT_J_R", v.atJR);
        s += line + "\r\n";
    }
    return s;
}
