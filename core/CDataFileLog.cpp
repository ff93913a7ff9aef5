#include "core/CDataFileLog.h"

#include "packfile/IFileManager.h"

int CDataFileLog::OpenRead(IFileManager* pack, const char* path)
{
    if (pack == nullptr)
        return -1;
    const std::string file = path != nullptr ? path : "";
    if (path != nullptr && m_missing.count(file) != 0 && pack->Access(path, 0) != 0)
        return -1;
    const int id = pack->OpenFile(path, GENERIC_READ, 0);
    if (id == -1)
        m_missing.insert(file);
    return id;
}
