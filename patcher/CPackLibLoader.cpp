/*
 * Holds one loaded pack library and counts the objects created through it that are still alive.
 * While that count is not zero, Load and Free refuse with a box, so the module is never unloaded
 * under a live object. CreateObject raises the count and Release lowers it. Each of them looks up
 * its export by name on every call.
 */
#include "patcher/CPackLibLoader.h"

#include "platform/dialog/MessageBox.h"
#include "platform/host/Module.h"

namespace {

void RefBox() { plat::MessageBox(nullptr, "Ref != 0", "FreeDll Fail!", plat::MB_OK); }

}  // namespace

bool CPackLibLoader::Load(const std::string& path)
{
    if (m_nRef != 0) {
        RefBox();
        return false;
    }
    if (m_hModule != nullptr) {
        plat::Module::FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
    m_hModule = plat::Module::LoadLibrary(path);
    return m_hModule != nullptr;
}

IFileManager* CPackLibLoader::CreateObject(const std::string& path, int type, int mode, FileManagerCallback callback)
{
    if (m_hModule == nullptr)
        return nullptr;
    auto create =
        reinterpret_cast<PfnVekDllCreateObject>(plat::Module::GetProcAddress(m_hModule, "VekDllCreateObject"));
    if (create == nullptr)
        return nullptr;
    IFileManager* object = nullptr;
    // The export's return value is ignored; a null object is the only sign of failure.
    create(type, &object, FILE_MANAGER_VERSION);
    if (object == nullptr)
        return nullptr;
    // The count rises before Open, so the Release after a failed open brings it back down for this
    // object.
    ++m_nRef;
    if (callback != nullptr)
        object->SetCallback(callback);
    if (type == FM_TYPE_PACK && !object->Open(path.c_str(), 0, mode)) {
        Release(object);
        return nullptr;
    }
    return object;
}

void CPackLibLoader::Release(IFileManager* object)
{
    if (object == nullptr || m_hModule == nullptr)
        return;
    auto release =
        reinterpret_cast<PfnVekDllReleaseObject>(plat::Module::GetProcAddress(m_hModule, "VekDllReleaseObject"));
    if (release == nullptr)
        return;
    release(object);
    --m_nRef;
}

bool CPackLibLoader::Free()
{
    if (m_hModule == nullptr)
        return true;
    if (m_nRef != 0) {
        RefBox();
        return false;
    }
    plat::Module::FreeLibrary(m_hModule);
    m_hModule = nullptr;
    return true;
}
