#pragma once
// The game builds its paths with "\" separators ("%sres\Tavu.pk2"); this maps
// them to the host form and knows the program folder.
#include <string>
#include <string_view>

namespace plat {

class HostPath {
public:
    // "\" becomes "/"; nothing else changes.
    static std::string ToHost(std::string_view gamePath);
    // The folder of the running executable, with a trailing separator.
    static std::string ProgramFolder();
    // Folder for lock files and other per-user run-time state, with a
    // trailing separator (XDG_RUNTIME_DIR, else the temporary folder).
    static std::string RuntimeFolder();
    // Current working folder, with a trailing separator.
    static std::string CurrentFolder();
    static bool FileExists(const std::string& hostPath);
    static bool IsFolder(const std::string& hostPath);
    // The path with each part that does not exist as written replaced by
    // the entry of its folder that matches it without regard to ASCII case
    // (the Windows file names programs were written against); parts with no
    // match, and everything after them, stay as written.
    static std::string ResolveNoCase(const std::string& hostPath);
    // Makes a new folder of a name no other has, `prefix` and six letters,
    // inside `parent`, only the user may enter; its path with a trailing
    // separator, or empty when it could not be made.
    static std::string MakeUniqueFolder(const std::string& parent, const std::string& prefix);
};

}  // namespace plat
