// The library's two exports; everything else in it stays hidden.
#include <cstdio>
#include <new>

#include "packfile/IFileManager.h"
#include "packfile/impl/CDiskFileManager.h"
#include "packfile/impl/CPackFileManager.h"
#include "platform/dialog/MessageBox.h"

#define VEK_EXPORT extern "C" __attribute__((visibility("default")))

// Always returns 0. The caller learns of success only from *out, which stays null on a version
// mismatch, an unknown type or a failed allocation.
VEK_EXPORT int VekDllCreateObject(int type, IFileManager** out, int version)
{
    if (out == nullptr)
        return 0;
    *out = nullptr;
    if (version != FILE_MANAGER_VERSION) {
        char text[96];
        std::snprintf(text, sizeof text, "Dll Version(%x)\nNecessary Version(%x)", FILE_MANAGER_VERSION, version);
        plat::MessageBox(nullptr, text, "Invalid Version(VekFileManager.dll)", plat::MB_OK);
        return 0;
    }
    try {
        if (type == FM_TYPE_PACK)
            *out = new (std::nothrow) CPackFileManager;
        else if (type == FM_TYPE_DISK)
            *out = new (std::nothrow) CDiskFileManager;
    } catch (...) {
        *out = nullptr;
    }
    return 0;
}

VEK_EXPORT int VekDllReleaseObject(IFileManager* object)
{
    if (object == nullptr)
        return 0;
    // Only objects that report one of the two known types are deleted, through CFileManagerBase;
    // any other object is left alone, and exceptions from the destructor are swallowed.
    int type = object->GetType();
    if (type == FM_TYPE_PACK || type == FM_TYPE_DISK) {
        try {
            delete static_cast<CFileManagerBase*>(object);
        } catch (...) {
        }
    }
    return 0;
}
