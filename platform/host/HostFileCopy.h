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
    // The temporary file CopyReplace writes beside a destination.
    static std::string TempName(const std::string& destination) { return destination + ".tavu-new"; }
    // Removes the temporary file a copy cut short (a kill) left beside a
    // destination; true when there is none afterwards.
    static bool RemoveLeftover(const std::string& destination);
    // Reads a file to its end: false with *error set (missing, a folder, a
    // failed read).
    static bool CheckReadable(const std::string& source, std::string* error);
};

}  // namespace plat
