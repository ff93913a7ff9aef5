// tavu-tool pack cat, rm and mkdir: one entry of the pack at a time.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PackShared.h"

namespace packtool {

namespace {

// The bytes did not all reach the output: said with the system's reason.
int WriteFailed(IFileManager* fm, int id)
{
    const int error = errno;
    fm->CloseFile(id);
    g_lastReport.clear();
    g_reason = std::strerror(error);
    return Fail("cannot write to the output");
}

}  // namespace

int Cat(IFileManager* fm, const std::string& packArg)
{
    if (RefusedSecondRoot(packArg, "nothing was read"))
        return 1;
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty() || !EnterFolders(fm, names, names.size() - 1, false))
        return Fail("no such file: " + packArg);
    SPackFindData d{};
    if (!FindExact(fm, names.back(), &d) || d.byType != PACK_OBJ_FILE)
        return Fail("no such file: " + packArg);
    int id = fm->OpenFileByFindData(&d);
    if (id == -1)
        return Fail("cannot open " + packArg);
    std::vector<char> buf(1 << 16);
    bool ok = true;
    for (;;) {
        uint32_t got = 0;
        if (!fm->ReadFile(id, buf.data(), static_cast<uint32_t>(buf.size()), &got)) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (std::fwrite(buf.data(), 1, got, stdout) != got)
            return WriteFailed(fm, id);
    }
    if (std::fflush(stdout) != 0)
        return WriteFailed(fm, id);
    fm->CloseFile(id);
    return ok ? 0 : Fail("cannot read " + packArg);
}

int Remove(IFileManager* fm, const std::string& packArg)
{
    if (RefusedSecondRoot(packArg, "nothing was changed"))
        return 1;
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty())
        return Fail("the root cannot be removed");
    if (!EnterFolders(fm, names, names.size() - 1, false))
        return Fail("no such entry: " + packArg);
    SPackFindData d{};
    if (!FindExact(fm, names.back(), &d))
        return Fail("no such entry: " + packArg);
    // The library takes the name as a pattern: act only when the first
    // match is this very entry.
    SPackFindData first{};
    SPackFind f = fm->FindFirstFile(d.szName, &first);
    if (!f.bFound || first.n64EntryPos != d.n64EntryPos)
        return Fail("name reads as a pattern, not removed: " + packArg);
    bool ok = d.byType == PACK_OBJ_FOLDER ? fm->RemoveDirectory(d.szName) : fm->DeleteFile(d.szName);
    return ok ? 0 : Fail("cannot remove " + packArg);
}

// A failed mkdir takes back the parent folders it made.
int MakeDir(IFileManager* fm, const std::string& packArg)
{
    if (RefusedRootInside(packArg, "nothing was changed"))
        return 1;
    std::vector<std::string> names = SplitPackPath(packArg);
    if (names.empty())
        return Fail("no folder name");
    const std::size_t existing = ExistingDepth(fm, names);
    if (EnterFolders(fm, names, names.size(), true))
        return 0;
    const int rc = Fail("cannot make " + packArg);
    TakeBack(fm, names, existing);
    return rc;
}

}  // namespace packtool
