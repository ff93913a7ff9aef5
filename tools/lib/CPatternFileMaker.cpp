#include "tools/lib/CPatternFileMaker.h"

#include <algorithm>
#include <cstring>

namespace {

// What a family of enemy is like at Normal: reach, footwork and attack rate
// per range (far, middle, close), the split of its attacks, and its
// routines per member (A, B, C) and range.
//
// Every enemy comes in to a player who waits for it, wherever he stands.
// Its usual routine (chosen nine times in ten, three in four in a
// two-player game) is 0 far and middle (ranges 1 and 2): it walks the way
// the enemy code points it on a roll below SIDE (straight at the player,
// and up or down as well once the floor lines are more than 32 pixels
// apart) and backs off on a roll from SIDE to BACK.  Close (range 3) it is
// routine 1: a blow on a roll below ATT, otherwise on a roll below FRONT a
// step toward the player's floor line, else mostly a stand; the close
// footwork is routine 1's.  The close attack rates are low (a blow on about
// one decision in ten), so that a player who stands still among thugs is
// worn down slowly.  The close box ends a few pixels short of where the
// fighter's blows stop landing, and reaches 32 pixels up and down: within
// that the enemy code calls the player level and points it no way up or
// down, so the close routine brings the floor lines together.  The
// family's own routines are the alternatives, the holding back and the
// waiting for a jump or a run of routines 2 and 5 to 9 among them.
struct SFamily {
    const char* prefix;
    const char* nature;
    int box[3][2];
    int move[3][3];
    int att[3];
    int kinds[4];
    int props[3][3][2];
};

constexpr SFamily FAMILIES[] = {
    {"Knife",
     "closes in fast and turns round to stab",
     {{420, 140}, {180, 48}, {60, 32}},
     {{40, 85, 100}, {30, 85, 100}, {40, 50, 60}},
     {5, 15, 12},
     {60, 100, 0, 0},
     {{{0, 1}, {0, 3}, {1, 3}}, {{0, 8}, {0, 3}, {1, 4}}, {{0, 3}, {0, 4}, {1, 7}}}},
    {"Balk",
     "a heavy brawler who walks straight at the player",
     {{480, 160}, {220, 60}, {85, 32}},
     {{50, 90, 100}, {40, 90, 100}, {45, 55, 65}},
     {0, 10, 11},
     {40, 100, 0, 0},
     {{{0, 4}, {0, 4}, {1, 9}}, {{0, 1}, {0, 4}, {1, 0}}, {{0, 4}, {0, 1}, {1, 2}}}},
    {"Judo",
     "waits for jumpers and throws",
     {{400, 150}, {160, 48}, {52, 32}},
     {{30, 85, 100}, {20, 85, 100}, {35, 45, 55}},
     {5, 20, 12},
     {30, 90, 0, 0},
     {{{0, 3}, {0, 1}, {1, 5}}, {{0, 4}, {0, 3}, {1, 6}}, {{0, 1}, {0, 4}, {1, 9}}}},
    {"Japan",
     "keeps its distance and sidesteps a rush",
     {{460, 170}, {240, 64}, {85, 32}},
     {{35, 85, 100}, {25, 85, 100}, {35, 45, 60}},
     {10, 20, 13},
     {70, 100, 0, 0},
     {{{0, 3}, {0, 4}, {1, 7}}, {{0, 8}, {0, 3}, {1, 3}}, {{0, 4}, {0, 1}, {1, 9}}}},
    {"Scamp",
     "pokes and runs",
     {{360, 120}, {150, 44}, {45, 32}},
     {{45, 90, 100}, {35, 85, 100}, {40, 50, 60}},
     {10, 15, 11},
     {50, 80, 0, 0},
     {{{0, 1}, {0, 4}, {1, 2}}, {{0, 3}, {0, 1}, {1, 9}}, {{0, 4}, {0, 3}, {1, 5}}}},
};

struct SMiddle {
    const char* pattern;
    int kind;
    const char* nature;
    int box[3][2];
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
     {{500, 180}, {230, 60}, {64, 32}},
     {{45, 85, 100}, {30, 85, 100}, {40, 50, 60}},
     {5, 20, 14},
     {40, 70, 80, 100},
     {{0, 1}, {0, 4}, {1, 2}},
     200,
     120},
    {"M_Judo",
     2,
     "a judo master who counters",
     {{450, 160}, {170, 48}, {60, 32}},
     {{35, 85, 100}, {25, 85, 100}, {35, 45, 55}},
     {5, 25, 14},
     {30, 60, 70, 100},
     {{0, 3}, {0, 4}, {1, 6}},
     180,
     110},
    {"M_Fighter",
     3,
     "a boxer who jumps at a running player",
     {{520, 180}, {250, 70}, {55, 32}},
     {{40, 85, 100}, {30, 85, 100}, {40, 50, 60}},
     {10, 25, 15},
     {35, 60, 85, 100},
     {{0, 8}, {0, 3}, {1, 9}},
     220,
     160},
    {"M_Pipe",
     4,
     "swings a pipe and leaps at a dash",
     {{480, 170}, {260, 64}, {70, 32}},
     {{50, 90, 100}, {35, 85, 100}, {45, 55, 65}},
     {5, 25, 14},
     {45, 75, 85, 95},
     {{0, 4}, {0, 1}, {1, 7}},
     240,
     140},
};

constexpr const char* DIFFICULTY[3] = {"Easy", "Normal", "Hard"};

// Attack rates by difficulty: 60 %, 100 %, 135 % of Normal's far and middle,
// at most 100; close, where the blows land, 85 %, 100 % and 120 %, so that
// an easy enemy that has come in does not wait too long to strike.
int Rate(int att, int difficulty, bool close)
{
    static constexpr int percent[2][3] = {{60, 100, 135}, {85, 100, 120}};
    return std::min(100, att * percent[close ? 1 : 0][difficulty] / 100);
}

CPatternFileMaker::SRange Range(const int box[2], const int move[3], int att, const int kinds[4], const int prop[2])
{
    return CPatternFileMaker::SRange{box[0],   box[1],   move[0],  move[1],  move[2], att,
                                     kinds[0], kinds[1], kinds[2], kinds[3], prop[0], prop[1]};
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
            for (int n = 0; n < 3; ++n)
                v.r[n] = Range(m.box[n], m.move[n], m.att[n], m.kinds, m.props[n]);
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
        for (int n = 0; n < 3; ++n) {
            v.r[n] = Range(f.box[n], f.move[n], f.att[n], f.kinds, f.props[member][n]);
            v.r[n].atJ = v.r[n].atS = 0;
            // B reaches further, C comes closer before it fights, and both
            // step a little differently.
            int shift = member == 1 ? 5 : member == 2 ? -5 : 0;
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
