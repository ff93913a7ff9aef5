/*
 * Shows the damage box once per path, compared case-free, and opens data files while remembering
 * which ones failed to open, so later attempts first probe for them.
 */
#include "core/CDataFileLog.h"

#include "core/Verify.h"
#include "packfile/IFileManager.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/TextCodec.h"

bool CDataFileLog::ReportDamage(const std::string& path, const std::string& why)
{
    std::string key;
    plat::TextCodec::FoldCase(path, plat::TextEncoding::Cp949, plat::LetterCase::Lower, &key);
    if (!FirstReport(key))
        return false;
    const std::string text = "파일읽기 실패! 파일이 손상 된듯하다. (" + why + ")";
    MsgBox(text.c_str(), path.c_str(), plat::MB_OK);
    return true;
}

int CDataFileLog::OpenRead(IFileManager* pack, const char* path)
{
    if (pack == nullptr)
        return -1;
    const std::string file = path != nullptr ? path : "";
    // For a remembered file, a nonzero Access result returns -1 without calling OpenFile.
    if (path != nullptr && m_missing.count(file) != 0 && pack->Access(path, 0) != 0)
        return -1;
    const int id = pack->OpenFile(path, GENERIC_READ, 0);
    if (id == -1)
        m_missing.insert(file);
    return id;
}
