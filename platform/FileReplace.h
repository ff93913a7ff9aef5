#pragma once
// Replaces a small file as a whole so that a crash or a full disk never
// leaves it half written: the new bytes go to a temporary file beside it,
// are handed to the disk, and the temporary file is then renamed over the
// old one.  Until the rename the old file stays as it was.  A temporary file
// that a killed write left behind is removed by the next write.
#include <cstddef>
#include <string>

namespace plat {

class FileReplace {
public:
    // False when any step fails; the old file is then unchanged and no
    // temporary file is left behind.
    static bool Write(const std::string& hostPath, const void* data, std::size_t size);
    // The temporary file's name for hostPath.
    static std::string TempName(const std::string& hostPath);
    // Removes the temporary file that a write cut short (the process killed
    // before its rename) left beside hostPath; a folder of that name stays.
    // Only for a program that knows no other writes the file now.
    static void RemoveLeftover(const std::string& hostPath);
};

}  // namespace plat
