#pragma once
// Copying a file over another so that a crash or a kill never leaves a cut
// destination: the bytes go to a temporary file beside the destination,
// which then replaces it in one rename.  The destination either keeps its
// old bytes or has all the new ones.
#include <string>

namespace plat {

class HostFileCopy {
public:
    // False with *error set (source missing, a short read or write, the
    // rename refused); the destination is then unchanged.
    static bool CopyReplace(const std::string& source, const std::string& destination, std::string* error);
};

}  // namespace plat
