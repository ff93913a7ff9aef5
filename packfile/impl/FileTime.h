#pragma once
// Windows FILETIME values (100 ns units since 1601-01-01 UTC) from and to
// the host's clocks.
#include <filesystem>

#include "packfile/IFileManager.h"

FILETIME FileTimeNow();
FILETIME FileTimeFromHost(std::filesystem::file_time_type t);
std::filesystem::file_time_type FileTimeToHost(const FILETIME& ft);
