/*
 * Builds the boss script table once from kClasses, and finds shipped source bytes by a linear name
 * search of the build's table. Each numbered class expands to four files numbered on from
 * firstFile, with lives from kNumberedLife. Each other class gives one file at kHeroLife.
 */
#include "tools/lib/scripts/CBossScriptSources.h"

#include "entities/EntityTypes.h"
#include "tools/lib/scripts/BossScriptTexts.h"

namespace {

struct SClassScripts {
    const char* word;
    int type;
    int slot;
    int firstFile;
    bool numbered;
};

// A boss's life in the parameter files is 150 a difficulty step from 450;
// script n of a numbered class is tuned for this much.  The heroes' one
// script is tuned for the middle.
constexpr int kNumberedLife[4] = {450, 600, 750, 750};
constexpr int kHeroLife = 600;

// firstFile steps by four for the numbered classes, so their files fill 0 to 27 and the two single
// ones take 28 and 29.
constexpr SClassScripts kClasses[] = {
    {"Pelvadrun", ETT_PELVADRUN, 0, 0, true},
    {"Ordavenk", ETT_ORDAVENK, 1, 4, true},
    {"Dravik", ETT_DRAVIK, 2, 8, true},
    {"Tessalo", ETT_TESSALO, 3, 12, true},
    {"Toskarel", ETT_TOSKAREL, 4, 16, true},
    {"Korrin", ETT_KORRIN, 5, 20, true},
    {"Quen", ETT_QUEN, 6, 24, true},
    {"Brask", ETT_BOSS_BRASK, 7, 28, false},
    {"Velmaron", ETT_BOSS_VELMARON, 8, 29, false},
};

std::vector<CBossScriptSources::SFile> MakeFiles()
{
    std::vector<CBossScriptSources::SFile> files;
    for (const SClassScripts& c : kClasses) {
        if (!c.numbered) {
            files.push_back({std::string(c.word) + ".txt", c.firstFile, c.type, c.slot, kHeroLife});
            continue;
        }
        // For Quen with n = 3 this gives "Quen3.txt", file 26 and life 750.
        for (int n = 1; n <= 4; ++n)
            files.push_back(
                {c.word + std::to_string(n) + ".txt", c.firstFile + n - 1, c.type, c.slot, kNumberedLife[n - 1]});
    }
    return files;
}

}  // namespace

const std::vector<CBossScriptSources::SFile>& CBossScriptSources::Files()
{
    // Made on the first call and shared by every later one.
    static const std::vector<SFile> s_files = MakeFiles();
    return s_files;
}

std::string_view CBossScriptSources::Text(std::string_view source)
{
    for (int i = 0; i < g_nBossScriptTexts; ++i)
        if (source == g_BossScriptTexts[i].name)
            return {reinterpret_cast<const char*>(g_BossScriptTexts[i].data), g_BossScriptTexts[i].size};
    // The name must match exactly; none matching gives an empty view.
    return {};
}

// File number 12 gives "res\12.dat".
std::string CBossScriptSources::CompiledName(int fileNumber) { return "res\\" + std::to_string(fileNumber) + ".dat"; }
