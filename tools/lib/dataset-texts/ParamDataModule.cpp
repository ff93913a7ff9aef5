// Data-set module "params": the unit parameter files in the main pack.
#include "tools/lib/dataset-texts/ParamDataModule.h"

#include <cstdio>
#include <vector>

#include "entities/EntityTypes.h"
#include "tools/lib/dataset-texts/DataSetModule.h"

namespace {

bool IsHero(int type) { return type >= ETT_FIRST_HERO && type <= ETT_LAST_HERO; }
bool IsCommon(int type) { return type >= ETT_FIRST_COMMON && type <= ETT_LAST_COMMON; }
bool IsMiddle(int type) { return type >= ETT_FIRST_MIDDLE && type <= ETT_LAST_MIDDLE; }
// The fighter types: heroes, common and middle enemies, bosses.
bool IsFighter(int type) { return IsHero(type) || IsCommon(type) || IsMiddle(type) || IsBossType(type); }

// Damage type of each attack entry: the combo's last step, jump, run,
// command and special attacks knock down.
const int kDamageType[14] = {1, 1, 2, 2, 3, 2, 3, 1, 3, 1, 3, 3, 3, 3};
const int kPower[14] = {8, 8, 9, 10, 14, 10, 12, 9, 12, 8, 14, 20, 18, 22};

}  // namespace

std::string MakeParamText(int difficulty)
{
    std::string text = "// Unit parameters: hit points, 14 attack groups {power, score, type}, last group\r\n";
    const int scale = 3 + difficulty;  // enemies grow with the difficulty; heroes do not
    for (int t = 1; t < ENTITY_TYPE_COUNT; ++t) {
        if (!IsFighter(t))
            continue;
        const bool hero = IsHero(t);
        const bool boss = IsBossType(t);
        const bool middle = IsMiddle(t);
        int hp = hero ? 500 : boss ? 150 * scale : middle ? 60 * scale : 25 * scale;
        char line[512];
        int n = std::snprintf(line, sizeof line, "%s\t= %d,", EntityTypeName(t), hp);
        text.append(line, static_cast<size_t>(n));
        for (int e = 0; e < 14; ++e) {
            const int power = hero ? kPower[e] : kPower[e] * scale / 4 + (boss ? 4 : 0);
            const int score = hero ? 100 + 20 * e : 0;
            n = std::snprintf(line, sizeof line, " {%d, %d, %d},", power, score, kDamageType[e]);
            text.append(line, static_cast<size_t>(n));
        }
        n = std::snprintf(line, sizeof line, " {%d, -40, 40, 90, 0, 5}\r\n", hero ? 10 : 6);
        text.append(line, static_cast<size_t>(n));
    }
    return text;
}

namespace {

bool BuildParams(DataSetWriter& out)
{
    for (int d = 0; d < 3; ++d) {
        const std::string text = MakeParamText(d);
        const std::string path = "Param" + std::to_string(d + 1) + ".txt";
        if (!out.AddMain(path, std::vector<uint8_t>(text.begin(), text.end()))) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

DataSetModule s_params{"params", 30, &BuildParams};

}  // namespace
