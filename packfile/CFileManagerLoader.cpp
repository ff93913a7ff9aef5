/*
 * Works out the library's folder, loads it and binds its create and release exports. A failure at
 * either step leaves the loader unloaded, with the reason kept in m_strError. CreateObject,
 * ReleaseObject and Create call through the bound pointers and answer 0 or null while nothing is
 * bound, so they may be called before Load or after Free.
 */
#include "packfile/CFileManagerLoader.h"

#include "platform/host/HostPath.h"
#include "platform/host/Module.h"

std::string CFileManagerLoader::LibraryFileName() { return plat::Module::LibraryFileName("VekFileManager"); }

bool CFileManagerLoader::Load(const std::string& folder)
{
    // A second Load keeps the library already loaded even if folder names another place; call Free
    // first to load from elsewhere.
    if (IsLoaded())
        return true;
    std::string dir = folder.empty() ? plat::HostPath::ProgramFolder() : plat::HostPath::ToHost(folder);
    // The file name is appended directly, so "/opt/game" needs the separator; a still-empty dir
    // passes the bare file name on.
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    m_strPath = dir + LibraryFileName();
    m_hModule = plat::Module::LoadLibrary(m_strPath);
    if (m_hModule == nullptr) {
        m_strError = plat::Module::LastError();
        return false;
    }
    m_pfnCreate =
        reinterpret_cast<PfnVekDllCreateObject>(plat::Module::GetProcAddress(m_hModule, "VekDllCreateObject"));
    m_pfnRelease =
        reinterpret_cast<PfnVekDllReleaseObject>(plat::Module::GetProcAddress(m_hModule, "VekDllReleaseObject"));
    // Both exports are required; if either is missing the library is unloaded again, so IsLoaded
    // reports false.
    if (m_pfnCreate == nullptr || m_pfnRelease == nullptr) {
        m_strError = plat::Module::LastError();
        Free();
        return false;
    }
    m_strError.clear();
    return true;
}

void CFileManagerLoader::Free()
{
    if (m_hModule != nullptr)
        plat::Module::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    m_pfnCreate = nullptr;
    m_pfnRelease = nullptr;
}

int CFileManagerLoader::CreateObject(int type, IFileManager** out, int version) const
{
    // Without a bound export *out is still cleared, so Create returns null rather than an
    // uninitialised value.
    if (m_pfnCreate == nullptr) {
        if (out != nullptr)
            *out = nullptr;
        return 0;
    }
    return m_pfnCreate(type, out, version);
}

int CFileManagerLoader::ReleaseObject(IFileManager* object) const
{
    return m_pfnRelease != nullptr ? m_pfnRelease(object) : 0;
}

IFileManager* CFileManagerLoader::Create(int type) const
{
    IFileManager* p = nullptr;
    CreateObject(type, &p, FILE_MANAGER_VERSION);
    return p;
}
