#include "tools/lib/CPatternFileMaker.h"

#include <algorithm>
#include <cstring>

namespace {

// What a family of enemy is like at Normal: reach, footwork and attack rate
// per range (far, middle, close), the split of its attacks, and its
// routines per member (A, B, C) and range.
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
     {{420, 140}, {180, 48}, {60, 16}},
     {{40, 80, 95}, {30, 60, 85}, {20, 50, 70}},
     {5, 20, 40},
     {60, 100, 0, 0},
     {{{0, 1}, {0, 3}, {3, 0}}, {{0, 8}, {3, 5}, {3, 4}}, {{1, 0}, {3, 9}, {3, 7}}}},
    {"Balk",
     "a heavy brawler who walks straight at the player",
     {{480, 160}, {220, 60}, {90, 20}},
     {{50, 85, 100}, {40, 70, 90}, {25, 55, 80}},
     {0, 15, 35},
     {40, 100, 0, 0},
     {{{1, 0}, {4, 1}, {4, 2}}, {{1, 6}, {4, 0}, {4, 1}}, {{0, 1}, {1, 4}, {4, 3}}}},
    {"Judo",
     "waits for jumpers and throws",
     {{400, 150}, {160, 40}, {52, 14}},
     {{30, 70, 90}, {20, 60, 85}, {15, 45, 75}},
     {5, 25, 40},
     {30, 90, 0, 0},
     {{{0, 5}, {5, 6}, {5, 6}}, {{1, 5}, {6, 5}, {6, 2}}, {{0, 6}, {5, 9}, {6, 5}}}},
    {"Japan",
     "keeps its distance and sidesteps a rush",
     {{460, 170}, {240, 64}, {90, 20}},
     {{35, 65, 95}, {25, 55, 80}, {20, 40, 60}},
     {10, 30, 45},
     {70, 100, 0, 0},
     {{{0, 7}, {7, 8}, {7, 3}}, {{1, 8}, {8, 7}, {8, 2}}, {{0, 1}, {7, 9}, {8, 4}}}},
    {"Scamp",
     "pokes and runs",
     {{360, 120}, {150, 44}, {48, 18}},
     {{45, 75, 90}, {35, 65, 85}, {30, 60, 75}},
     {10, 20, 35},
     {50, 80, 0, 0},
     {{{0, 9}, {9, 0}, {2, 9}}, {{1, 9}, {9, 2}, {9, 2}}, {{9, 0}, {9, 5}, {2, 7}}}},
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
     {{500, 180}, {230, 60}, {68, 20}},
     {{45, 80, 95}, {30, 65, 85}, {20, 50, 75}},
     {5, 25, 45},
     {40, 70, 80, 100},
     {{0, 1}, {4, 3}, {2, 4}},
     200,
     120},
    {"M_Judo",
     2,
     "a judo master who counters",
     {{450, 160}, {170, 44}, {62, 16}},
     {{35, 70, 90}, {25, 60, 85}, {15, 45, 70}},
     {5, 30, 45},
     {30, 60, 70, 100},
     {{0, 5}, {5, 6}, {6, 1}},
     180,
     110},
    {"M_Fighter",
     3,
     "a boxer who jumps at a running player",
     {{520, 180}, {250, 70}, {62, 20}},
     {{40, 75, 95}, {30, 60, 80}, {20, 45, 65}},
     {10, 35, 50},
     {35, 60, 85, 100},
     {{0, 8}, {8, 3}, {3, 9}},
     220,
     160},
    {"M_Pipe",
     4,
     "swings a pipe and leaps at a dash",
     {{480, 170}, {260, 64}, {94, 20}},
     {{50, 80, 100}, {35, 65, 90}, {25, 50, 75}},
     {5, 30, 45},
     {45, 75, 85, 95},
     {{0, 4}, {4, 7}, {4, 3}},
     240,
     140},
};

constexpr const char* DIFFICULTY[3] = {"Easy", "Normal", "Hard"};

// Attack rates by difficulty: 60 %, 100 %, 135 % of Normal's, at most 100.
int Rate(int att, int difficulty)
{
    static constexpr int percent[3] = {60, 100, 135};
    return std::min(100, att * percent[difficulty] / 100);
}

CPatternFileMaker::SRange Range(const int box[2], const int move[3], int att, const int kinds[4], const int prop[2])
{
    return CPatternFileMaker::SRange{box[0],   box[1],   move[0],  move[1],  move[2], att,
                                     kinds[0], kinds[1], kinds[2], kinds[3], prop[0], prop[1]};
}

// A hard enemy sees the player from further away.
void Scale(CPatternFileMaker::SValues& v, int difficulty)
{
    for (CPatternFileMaker::SRange& r : v.r)
        r.att = Rate(r.att, difficulty);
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
