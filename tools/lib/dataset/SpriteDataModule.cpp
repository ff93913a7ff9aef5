// Data-set module: every sprite set of the resident list under "Spr\".
#include <cstdio>
#include <string>

#include "sprites/SprFileList.h"
#include "sprites/SprTypes.h"
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sprites/CSpriteSetMaker.h"

namespace {

// Rows are read until the one with id 0. A row with id MAX_SPR_SET adds nothing but sets the
// folder put straight before the names of the rows after it. The build stops at the first row
// AddMain refuses.
bool BuildSprites(DataSetWriter& out)
{
    std::string folder;
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row) {
        if (row->id == MAX_SPR_SET) {
            folder = row->name;
            continue;
        }
        std::string path = "Spr\\" + folder + row->name;
        if (!out.AddMain(path, CSpriteSetMaker::Make(row->id, row->name))) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

DataSetModule s_sprites{"sprites", 10, &BuildSprites};

}  // namespace
