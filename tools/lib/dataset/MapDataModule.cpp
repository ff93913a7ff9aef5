// Data-set module: a stage map for every map name the stages use, under
// "map\".
#include <cstdio>
#include <string>

#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

bool BuildMaps(DataSetWriter& out)
{
    for (const CStageMapMaker::SName& n : CStageMapMaker::AllNames()) {
        std::string path = "map\\" + n.name;
        if (!out.AddMain(path, CStageMapMaker::Make(n.stage, n.area, n.difficulty))) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

DataSetModule s_maps{"maps", 20, &BuildMaps};

}  // namespace
