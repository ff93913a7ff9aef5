/*
 * Wraps the POSIX dynamic loader behind Windows-style names. Each failed call stores the loader's
 * message in a per-thread string, and LastError returns that string, so read it on the same thread
 * before another failure overwrites it.
 */
#include "platform/Module.h"

#include <dlfcn.h>

namespace plat {

namespace {
thread_local std::string t_lastError;
}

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
    // Clears any earlier error first, so a null result from dlsym is paired with its own message.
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

}  // namespace plat
