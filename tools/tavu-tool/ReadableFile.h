#pragma once
// Why a file a command is to read cannot be opened, in the system's words
// ("No such file or directory", "Is a directory", "Permission denied"); ""
// when it opens for reading.
#include <string>

#include "platform/host/HostFile.h"

inline std::string WhyUnreadable(const std::string& path)
{
    plat::HostFile file;
    return file.Open(path, plat::HostFile::Mode::Read) ? std::string() : file.LastError();
}
