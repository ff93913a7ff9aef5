#pragma once
// Host side of the pack-file library: loads libVekFileManager.so at run time
// by name from a folder (the program's own by default) and reaches its two
// exports.  Hosts never link the library itself.
#include <string>

#include "packfile/IFileManager.h"

class CFileManagerLoader {
public:
    CFileManagerLoader() = default;
    CFileManagerLoader(const CFileManagerLoader&) = delete;
    CFileManagerLoader& operator=(const CFileManagerLoader&) = delete;
    // The library stays loaded: objects created through it may outlive the
    // loader (call Free to unload).
    ~CFileManagerLoader() = default;

    // Loads the library from folder (host form, with or without a trailing
    // "/"); an empty folder means the running program's folder.  False with
    // Error() telling why.
    bool Load(const std::string& folder = "");
    bool IsLoaded() const { return m_hModule != nullptr; }
    void Free();

    // The exports; both return 0.  Create sets *out to null on failure.
    int CreateObject(int type, IFileManager** out, int version = FILE_MANAGER_VERSION) const;
    int ReleaseObject(IFileManager* object) const;
    // A new object of a type, or null.
    IFileManager* Create(int type) const;

    PfnVekDllCreateObject CreateFunction() const { return m_pfnCreate; }
    PfnVekDllReleaseObject ReleaseFunction() const { return m_pfnRelease; }
    const std::string& Error() const { return m_strError; }
    const std::string& Path() const { return m_strPath; }

    // "libVekFileManager.so"
    static std::string LibraryFileName();

private:
    void* m_hModule = nullptr;
    PfnVekDllCreateObject m_pfnCreate = nullptr;
    PfnVekDllReleaseObject m_pfnRelease = nullptr;
    std::string m_strError;
    std::string m_strPath;
};
