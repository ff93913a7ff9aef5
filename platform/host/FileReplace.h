#pragma once
// Replaces a small file as a whole so that a crash or a full disk never
// leaves it half written: the new bytes go to a temporary file beside it,
// are handed to the disk, and the temporary file is then renamed over the
// old one.  Until the rename the old file stays as it was.  A temporary file
// that a killed write left behind is removed by the next write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

    // A file of any size written piece by piece under a temporary name of
    // its own beside the final one (never another file's name), renamed
    // over the final name by Commit only when every byte went in.  Until
    // then the final name keeps what it held; a Writer given up (Abandon, or
    // gone without a Commit) removes its temporary file; a killed program
    // leaves at most that.  Not handed to the disk (no fsync): it guards
    // against failed writes and kills, not a power cut.
    class Writer {
    public:
        // With toDevice, a hostPath that names a device or a pipe
        // (/dev/null, a FIFO: no file a cut write could spoil) is written
        // in place, as a program's output named by the user is.
        explicit Writer(std::string hostPath, bool toDevice = false);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        // Makes the temporary file.
        bool Open();
        // Appends, or writes at a position (a header filled in at the end).
        bool Write(const void* data, std::size_t size);
        bool WriteAt(uint64_t position, const void* data, std::size_t size);
        // Closes the temporary file and renames it over the final name;
        // on failure it is removed and the final name left as it was.
        bool Commit();
        void Abandon();

        const std::string& Path() const { return m_path; }
        // The temporary file (its modification time can be set before the
        // Commit).
        const std::string& TempPath() const { return m_temp; }
        // Why the last step failed, in the system's words ("No space left
        // on device", "File too large").
        const std::string& Error() const { return m_error; }

    private:
        bool Fail(int error);

        std::string m_path, m_temp, m_error;
        int m_fd = -1;
        uint64_t m_end = 0;
        bool m_toDevice = false;
        bool m_direct = false;  // a device or pipe, written in place
    };

    // Removes the temporary files of the Writers this process has open
    // (whichever copy of this code made them: a library's own too), for a
    // program that ends on a termination in the middle of writing.  Only
    // files open in this process and named for its id are touched.
    static void RemoveOpenTemporaries();

    // Puts staged files in place as one change: each (staged, target) pair
    // moves the staged file to its target's name.  Should any move fail, the
    // moves made are taken back, so the targets are either all new or all
    // as they were.  After a success each staged path holds what its target
    // held before (nothing when it had no file), for the caller to remove.
    // A target that is a folder fails the whole change before anything
    // moves.  Staged files and targets must be on one file system (beside
    // each other).  False with *error naming the path and the reason.
    static bool PutInPlace(const std::vector<std::pair<std::string, std::string>>& moves, std::string* error);
};

}  // namespace plat
