/*
 * Holds the folder path MakeUniqueFolder returns, empty when none was made, and on destruction
 * removes that folder with its contents, ignoring errors.
 */
#include "tools/lib/pack/CScratchFolder.h"

#include <filesystem>

#include "platform/host/HostPath.h"

CScratchFolder::CScratchFolder(const std::string& parent, const char* prefix)
    : m_path(plat::HostPath::MakeUniqueFolder(parent, prefix))
{
}

CScratchFolder::~CScratchFolder()
{
    if (m_path.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}
