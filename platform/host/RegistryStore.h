#pragma once
// The few registry values programs ask for, kept in a small text file of our
// own: one value a line, "KEY\NAME=VALUE" (for example
// "Software\Nalvex\Tavu\InstallPath=/opt/tavu"), "#" starts a comment line.
// The file is TAVU_REGISTRY when set, else tavu/registry under the user's
// configuration folder (XDG_CONFIG_HOME, else ~/.config).  Keys and names
// compare without regard to case, as the registry's do.
#include <string>

namespace plat {

class RegistryStore {
public:
    static std::string FilePath();
    // False when the file, the key or the value does not exist.
    static bool QueryString(const std::string& key, const std::string& name, std::string* value);
    // The same, telling why not in *problem: the file that cannot be read
    // and the system's reason, or the line the file lacks.
    static bool QueryString(const std::string& key, const std::string& name, std::string* value, std::string* problem);
    // Adds or replaces one value (written through a temporary file).
    static bool SetString(const std::string& key, const std::string& name, const std::string& value);
};

}  // namespace plat
