/*
 * Describes the boss script sources: a fixed class table is expanded once into a list of files,
 * each with its compiled file number, class type, slot and hit points. Text finds a source's
 * embedded bytes by name, and CompiledName turns a file number into its resource path.
 */
#include "tools/lib/CBossScriptSources.h"

#include "tools/lib/BossScriptTexts.h"

namespace {

struct SClassScripts {
    const char* word;
    int type;
    int slot;
    int firstFile;
    bool numbered;
    int hitPoints;
};

constexpr SClassScripts kClasses[] = {
    {"Pelvadrun", 22, 0, 0, true, 800}, {"Ordavenk", 23, 1, 4, true, 1000}, {"Dravik", 24, 2, 8, true, 1100},
    {"Tessalo", 25, 3, 12, true, 1300}, {"Toskarel", 26, 4, 16, true, 1400}, {"Korrin", 27, 5, 20, true, 1500},
    {"Quen", 73, 6, 24, true, 1800},     {"Brask", 71, 7, 28, false, 1600},  {"Velmaron", 72, 8, 29, false, 1600},
};

// Numbered classes give four files and the others one, so the table yields 7 × 4 + 2 = 30 entries;
// Ordavenk (first file 4) gives Ordavenk1.txt as file 4 up to Ordavenk4.txt as file 7.
std::vector<CBossScriptSources::SFile> MakeFiles()
{
    std::vector<CBossScriptSources::SFile> files;
    for (const SClassScripts& c : kClasses) {
        if (!c.numbered) {
            files.push_back({std::string(c.word) + ".txt", c.firstFile, c.type, c.slot, c.hitPoints});
            continue;
        }
        for (int n = 1; n <= 4; ++n)
            files.push_back({c.word + std::to_string(n) + ".txt", c.firstFile + n - 1, c.type, c.slot, c.hitPoints});
    }
    return files;
}

}  // namespace

const std::vector<CBossScriptSources::SFile>& CBossScriptSources::Files()
{
    // Built on the first call and kept, so every call returns the same vector.
    static const std::vector<SFile> s_files = MakeFiles();
    return s_files;
}

std::string_view CBossScriptSources::Text(std::string_view source)
{
    for (int i = 0; i < g_nBossScriptTexts; ++i)
        if (source == g_BossScriptTexts[i].name)
            return {reinterpret_cast<const char*>(g_BossScriptTexts[i].data), g_BossScriptTexts[i].size};
    // An unknown name gives an empty view.
    return {};
}

// File 5 gives res\5.dat.
std::string CBossScriptSources::CompiledName(int fileNumber) { return "res\\" + std::to_string(fileNumber) + ".dat"; }
