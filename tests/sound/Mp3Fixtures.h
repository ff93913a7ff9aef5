#pragma once
// Test fixtures made with Debian's sox, lame and twolame.  Each fixture is
// made once into a shared folder under the build tree (a temporary name,
// then renamed, so parallel test processes never see a half-written file).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ScratchDir.h"

namespace mp3fix {

inline bool HaveTool(const char* tool)
{
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline std::filesystem::path Folder()
{
    std::filesystem::path dir = std::filesystem::path(TAVU_BIN_DIR) / ".." / "test-fixtures" / "mp3";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// Runs `recipe` with $OUT set to a temporary path and moves the result to
// name.  recipe may use $TMPD, a scratch folder of its own.  Returns the
// fixture's path, or an empty path when the recipe failed.
inline std::string Make(const std::string& name, const std::string& recipe)
{
    const std::filesystem::path target = Folder() / name;
    std::error_code ec;
    if (std::filesystem::exists(target, ec))
        return target.string();
    const ScratchDir scratch{"tmp-", Folder()};
    const std::filesystem::path out = scratch / name;
    const std::string cmd = "cd '" + scratch.str() + "' && TMPD='" + scratch.str() + "' OUT='" + out.string() +
                            "' sh -c '" + recipe + "' >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    std::string result;
    if (rc == 0 && std::filesystem::exists(out, ec)) {
        std::filesystem::rename(out, target, ec);
        if (!ec || std::filesystem::exists(target))
            result = target.string();
    }
    return result;
}

}  // namespace mp3fix
