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
    // The folder, with a trailing "/", of the program or shared library this
    // code is linked into: a library that links the platform layer finds the
    // files that lie beside it, wherever its host loaded it from.
    static std::string OwnFolder();
};

}  // namespace plat
