// Data-set module "ranking": the sprite files of the game-over and ranking
// scenes.  Their music and effects come with the sound modules.
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sprites/CRankingSprites.h"

namespace {

bool BuildRanking(DataSetWriter& out)
{
    return out.AddMain("SPR\\EIF\\Gameover.spr", CRankingSprites::GameOver()) &&
           out.AddMain("Spr\\EIF\\Ranking.spr", CRankingSprites::Ranking());
}

DataSetModule s_ranking{"ranking", 41, &BuildRanking};

}  // namespace
