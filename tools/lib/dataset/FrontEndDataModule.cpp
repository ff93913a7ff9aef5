// Data-set module "scenes": the sprite files of the loading, title and
// options scenes.  Their music and effects come with the sound modules.
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sprites/CFrontEndSprites.h"

namespace {

bool BuildScenes(DataSetWriter& out)
{
    return out.AddMain("SPR\\EIF\\Loading.spr", CFrontEndSprites::Loading()) &&
           out.AddMain("SPR\\EIF\\Main.spr", CFrontEndSprites::Main()) &&
           out.AddMain("SPR\\EIF\\Option.spr", CFrontEndSprites::Option());
}

DataSetModule s_scenes{"scenes", 40, &BuildScenes};

}  // namespace
