// The stage scripts, and the stage classes that run them: a class a row,
// named in its row, created by the mission scene by that name; each is a
// CGStageScript object on its row.
#include <array>
#include <cstdio>

#include "core/ClassFamily.h"
#include "game/CGStageScript.h"
#include "game/SStageScript.h"

namespace {

constexpr EStageKind W = EStageKind::Waves, WB = EStageKind::WavesBoss, B = EStageKind::BossOnly, F = EStageKind::Final;

// clang-format off
constexpr SStageScript kScripts[] = {
    // stage class             anim open fight boss close  opening pages        closing pages
    { 0, "CGEvent1Stage",   2,  7, 11,  0, 10, 3, {0, 1, 0},    3, {0, 1, 0},       W},
    { 1, "CGEvent2Stage",   3, 21, 12, 19,  9, 3, {1, 0, 2},    4, {0, 2, 1, 2},    WB},
    { 2, "CGEvent3Stage",   4,  7, 13,  0,  8, 4, {0, 1, 0, 1}, 4, {0, 1, 0, 1},    W},
    { 3, "CGEvent4Stage",   5, 21, 14, 18,  8, 3, {0, 1, 3},    5, {0, 3, 0, 3, 1}, WB},
    { 4, "CGEvent5Stage",   6, 21, 11,  0,  7, 3, {0, 1, 0},    5, {0, 1, 8, 0, 1}, W},
    { 5, "CGEvent6Stage",   7, 10, 14, 17,  9, 3, {0, 1, 0},    4, {4, 0, 4, 1},    WB},
    { 6, "CGEvent7Stage",   8,  8, 13,  0,  7, 4, {1, 0, 1, 0}, 3, {1, 0, 1},       W},
    { 7, "CGEvent8Stage",   9, 10, 14, 18,  9, 4, {5, 0, 5, 1}, 4, {5, 1, 0, 5},    WB},
    { 8, "CGEvent9Stage",  10,  7, 15,  0, 21, 4, {0, 1, 0, 1}, 3, {1, 0, 1},       W},
    { 9, "CGEvent10Stage", 11, 10, 16, 18,  9, 4, {6, 0, 6, 1}, 4, {0, 6, 6, 1},    WB},
    {10, "CGEvent11Stage", 12,  7, 15,  0, 21, 4, {1, 0, 1, 0}, 4, {0, 1, 0, 1},    W},
    {11, "CGEvent12Stage", 13, 10, 13, 19,  9, 4, {7, 0, 1, 7}, 4, {7, 1, 0, 7},    WB},
    {12, "CGEvent13Stage", 15, 10, 13, 19,  9, 4, {9, 1, 0, 9}, 5, {9, 1, 0, 1, 0}, WB},
    {19, "CGEvent20Stage", 16,  3, 19,  0,  0, 2, {2, 3},       0, {},              B},
    {20, "CGEvent21Stage", 17,  4, 18,  0,  0, 2, {4, 5},       0, {},              B},
    {21, "CGEvent22Stage", 18, 10, 13,  0,  0, 2, {6, 7},       0, {},              B},
    {22, "CGEvent23Stage", 19,  5, 13,  0,  9, 4, {1, 0, 1, 0}, 1, {8},             F},
};
// clang-format on

struct SStageEventRow {
    const char* pszClass;  // no type number
    int stage;
};

constexpr auto kStageEvents = [] {
    std::array<SStageEventRow, std::size(kScripts)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = {kScripts[i].className, kScripts[i].stage};
    return rows;
}();

TAVU_CLASS_FAMILY(kStageEvents, CGStageScript, CGStageScript, SFamilyTypes{}, (row.stage), {})

}  // namespace

const SStageScript* StageScriptFor(int stage)
{
    for (const SStageScript& s : kScripts)
        if (s.stage == stage)
            return &s;
    return nullptr;
}

const char* StageMusicName(int number)
{
    static char s_name[24];
    std::snprintf(s_name, sizeof s_name, "Bgm\\B-%d.mp3", number);
    return s_name;
}
