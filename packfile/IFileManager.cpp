// Plain bodies of the interface's shared operations, for file systems a host
// implements itself (test doubles).  The library's objects override them:
// theirs also show the version box and guard walks against damaged trees.
#include "packfile/IFileManager.h"

namespace {

void WalkFolder(IFileManager* fm, FileEnumCallback cb, const char* pattern, void* user, int depth)
{
    SPackFindData data{};
    SPackFind find = fm->FindFirstFile("*.*", &data);
    while (find.bFound) {
        if (data.byType == PACK_OBJ_FOLDER && data.szName[0] != '.') {
            SPackFindData folder = data;
            if (cb != nullptr)
                cb(FMENUM_ENTER, &folder, user);
            if (depth < 64 && fm->SetCurrentDirectory(folder.szName)) {
                WalkFolder(fm, cb, pattern, user, depth + 1);
                fm->SetCurrentDirectory("..");
            }
            if (cb != nullptr)
                cb(FMENUM_LEAVE, nullptr, user);
        }
        if (!fm->FindNextFile(&find, &data))
            break;
    }
    fm->FindClose(&find);
    if (pattern == nullptr || cb == nullptr)
        return;
    find = fm->FindFirstFile(pattern, &data);
    while (find.bFound) {
        if (data.byType != PACK_OBJ_FOLDER)
            cb(FMENUM_FILE, &data, user);
        if (!fm->FindNextFile(&find, &data))
            break;
    }
    fm->FindClose(&find);
}

}  // namespace

int IFileManager::BrowseDialog(SFileDialogParam*)
{
    return 0;
}

int IFileManager::EnumerateAll(FileEnumCallback callback, const char* pattern, void* user)
{
    if (callback != nullptr)
        callback(FMENUM_BEGIN, nullptr, user);
    WalkFolder(this, callback, pattern, user, 0);
    return 1;
}

int IFileManager::GetVersion()
{
    return FILE_MANAGER_VERSION;
}

int IFileManager::CheckVersion(int version)
{
    return version == FILE_MANAGER_VERSION ? 1 : 0;
}
