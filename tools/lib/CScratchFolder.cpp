/*
 * Makes a uniquely named directory under parent with mkdtemp and deletes it, with everything in
 * it, in the destructor. m_path ends in a slash; if creation fails it stays empty and nothing is
 * removed.
 */
#include "tools/lib/CScratchFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

CScratchFolder::CScratchFolder(const std::string& parent, const char* prefix)
{
    std::string pattern = parent;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += std::string(prefix) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr)
        m_path = std::string(name.data()) + "/";
}

CScratchFolder::~CScratchFolder()
{
    if (m_path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}
