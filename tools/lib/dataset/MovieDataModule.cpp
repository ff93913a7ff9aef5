// Data-set module of the movies: the logo, the opening, the ending and the
// credits as plain files in "mov" under the program folder.
#include <cstdio>
#include <string>

#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sound/CMovieMaker.h"

namespace {

struct SClip {
    const char* name;
    CMovieMaker::EKind kind;
    double seconds;
};
// Clips are encoded and written in this order.
constexpr SClip kClips[] = {
    {"nalvex.mpg", CMovieMaker::KIND_LOGO, 2.0},
    {"opening.mpg", CMovieMaker::KIND_STREET, 4.0},
    {"ending.mpg", CMovieMaker::KIND_ENDING, 3.0},
    {"credit.mpg", CMovieMaker::KIND_CREDITS, 3.0},
};

bool BuildMovies(DataSetWriter& out)
{
    // All clips share one scratch folder, fetched once.
    const std::string temp = out.TempDir();
    for (const SClip& clip : kClips) {
        CMovieMaker::SOptions o;
        o.kind = clip.kind;
        o.seconds = clip.seconds;
        std::string error;
        const std::vector<uint8_t> bytes = CMovieMaker::Encode(o, temp, &error);
        const std::string path = std::string("mov\\") + clip.name;
        // An empty result means Encode failed, and its error text explains why.
        if (bytes.empty()) {
            std::fprintf(stderr, "data: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        // The first failure ends the module, so the clips after it are not written.
        if (!out.AddDiskFile(path, bytes)) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

DataSetModule s_movies{"movies", 80, &BuildMovies};

}  // namespace
