#pragma once
// Shared libraries loaded at run time (LoadLibrary/GetProcAddress shape).
#include <string>
#include <string_view>

namespace plat {

using ModuleHandle = void*;

class Module {
public:
    // Loads a library by path; null on failure (LastError tells why).
    static ModuleHandle LoadLibrary(const std::string& hostPath);
    static void* GetProcAddress(ModuleHandle module, const char* name);
    static void FreeLibrary(ModuleHandle module);
    static std::string LastError();
    // "VekFileManager" -> "libVekFileManager.so"
    static std::string LibraryFileName(std::string_view baseName);
};

}  // namespace plat
