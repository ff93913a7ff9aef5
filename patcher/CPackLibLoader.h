#pragma once
// The pack library as the patcher uses it: loaded by path only while a pack
// is merged, objects created and released through its two exports (looked
// up by name each time), and never unloaded while one of its objects lives.
#include <string>

#include "packfile/IFileManager.h"

class CPackLibLoader {
public:
    CPackLibLoader() = default;
    CPackLibLoader(const CPackLibLoader&) = delete;
    CPackLibLoader& operator=(const CPackLibLoader&) = delete;
    ~CPackLibLoader() { Unload(); }

    // Frees a library loaded before and loads the one at path (host form).
    // Refused while objects are alive.
    bool Load(const std::string& path);
    // A new object of the type; for type 1 (a pack) its Open (path, 0, mode)
    // must succeed, else it is released again.  Null on any failure.  The
    // callback, when given, hears the object's reports from the open on
    // (why a pack did not open, in place of the library's box).
    IFileManager* CreateObject(const std::string& path, int type, int mode, FileManagerCallback callback = nullptr);
    void Release(IFileManager* object);
    // Unloads the library; refused (with its box) while objects are alive.
    bool Free();
    void Unload() { Free(); }

    int LiveCount() const { return m_nRef; }
    bool IsLoaded() const { return m_hModule != nullptr; }

private:
    void* m_hModule = nullptr;
    int m_nRef = 0;
};
