#include "platform/host/Module.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/host/HostPath.h"

namespace plat {

namespace {
thread_local std::string t_lastError;
// An address inside whichever object this file is linked into.
constinit const char kHere = 0;
}  // namespace

ModuleHandle Module::LoadLibrary(const std::string& hostPath)
{
    void* h = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* e = dlerror();
        t_lastError = e ? e : "dlopen failed";
    }
    return h;
}

void* Module::GetProcAddress(ModuleHandle module, const char* name)
{
    if (module == nullptr || name == nullptr)
        return nullptr;
    dlerror();
    void* p = dlsym(module, name);
    if (p == nullptr) {
        const char* e = dlerror();
        t_lastError = e ? e : "symbol not found";
    }
    return p;
}

void Module::FreeLibrary(ModuleHandle module)
{
    if (module != nullptr)
        dlclose(module);
}

std::string Module::LastError() { return t_lastError; }

std::string Module::LibraryFileName(std::string_view baseName) { return "lib" + std::string(baseName) + ".so"; }

std::string Module::OwnFolder()
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(&kHere, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr ||
        map->l_name == nullptr || map->l_name[0] == '\0')
        return HostPath::ProgramFolder();  // the program itself
    // A library's name as its host opened it: relative to the folder the
    // host was in then.
    std::string path = map->l_name;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return HostPath::CurrentFolder();
    path.resize(slash + 1);
    return path.front() == '/' ? path : HostPath::CurrentFolder() + path;
}

}  // namespace plat
