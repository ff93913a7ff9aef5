#include "platform/dialog/DialogBackend.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/dialog/Platform.h"
#include "platform/dialog/headless/HeadlessDialogBackend.h"
#include "platform/host/Module.h"

namespace plat {

namespace {

// Constant-initialised: the SDL library may register before any other
// static of this file would have been constructed.
constinit std::atomic<IDialogBackend*> g_registered{nullptr};

// The SDL module: none named, named and not tried yet, loaded, or failed.
enum ModuleState : int { kNoModule, kNotLoaded, kLoaded, kFailed };
constinit std::atomic<int> g_moduleState{kNoModule};
constinit std::atomic<IDialogBackend*> g_moduleBackend{nullptr};
constinit std::mutex g_moduleLock;

std::string& ModuleFolder()
{
    static std::string folder;
    return folder;
}

// The module's backend, loading it the first time (on whichever thread asks
// first).  The module stays loaded: windows it made may outlive the caller.
IDialogBackend* ModuleBackend()
{
    const int state = g_moduleState.load(std::memory_order_acquire);
    if (state == kLoaded)
        return g_moduleBackend.load(std::memory_order_relaxed);
    if (state != kNotLoaded)
        return nullptr;
    std::lock_guard<std::mutex> guard(g_moduleLock);
    if (g_moduleState.load(std::memory_order_relaxed) != kNotLoaded)
        return g_moduleBackend.load(std::memory_order_relaxed);
    const std::string path = ModuleFolder() + DialogBackend::SdlModuleFileName();
    IDialogBackend* backend = nullptr;
    // The loader's reason names the file itself.
    std::string why;
    if (ModuleHandle module = Module::LoadLibrary(path)) {
        auto entry = reinterpret_cast<PfnSdlModuleBackend>(Module::GetProcAddress(module, kSdlModuleEntry));
        if (entry == nullptr)
            why = Module::LastError();
        else if ((backend = entry(kSdlModuleVersion)) == nullptr)
            why = path + ": built for another version of the dialog interface";
        if (backend == nullptr)
            Module::FreeLibrary(module);
    } else {
        why = Module::LastError();
    }
    if (backend == nullptr) {
        std::fprintf(stderr, "no window backend (%s): boxes and dialogs are text only\n", why.c_str());
        g_moduleState.store(kFailed, std::memory_order_release);
        return nullptr;
    }
    g_moduleBackend.store(backend, std::memory_order_relaxed);
    g_moduleState.store(kLoaded, std::memory_order_release);
    return backend;
}

}  // namespace

void DialogBackend::Register(IDialogBackend* backend) { g_registered.store(backend); }

IDialogBackend* DialogBackend::Registered() { return g_registered.load(); }

void DialogBackend::UseSdlModule(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(g_moduleLock);
    ModuleFolder() = folder;
    g_moduleBackend.store(nullptr, std::memory_order_relaxed);
    g_moduleState.store(folder.empty() ? kNoModule : kNotLoaded, std::memory_order_release);
}

std::string DialogBackend::SdlModuleFileName() { return Module::LibraryFileName("TavuSdlBackend"); }

bool DialogBackend::HasSdl()
{
    if (g_registered.load() != nullptr)
        return true;
    const int state = g_moduleState.load(std::memory_order_acquire);
    return state == kNotLoaded || state == kLoaded;
}

IDialogBackend& DialogBackend::Current()
{
    if (Platform::Current() == Backend::Sdl) {
        if (IDialogBackend* registered = g_registered.load())
            return *registered;
        if (IDialogBackend* module = ModuleBackend())
            return *module;
    }
    return HeadlessDialogBackend::Get();
}

}  // namespace plat
