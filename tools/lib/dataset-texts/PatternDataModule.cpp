// Data-set module: an attack-pattern file for every common and middle
// enemy at each difficulty, under "AX_DATA\".
#include <cstdio>
#include <string>

#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/scripts/CPatternFileMaker.h"

namespace {

bool BuildPatterns(DataSetWriter& out)
{
    for (const CPatternFileMaker::SName& n : CPatternFileMaker::Names()) {
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            std::string path = CPatternFileMaker::Path(n, difficulty);
            std::string text = CPatternFileMaker::Text(n, difficulty);
            if (!out.AddMain(path, std::vector<uint8_t>(text.begin(), text.end()))) {
                std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
                return false;
            }
        }
    }
    return true;
}

DataSetModule s_patterns{"patterns", 30, &BuildPatterns};

}  // namespace
