// Fuzz target of the settings store (TAVU_REGISTRY), which the patcher reads
// the installed game from: any bytes as the store's file.  The patcher's
// question is answered with one line's value (trimmed, on one line) or
// refused with a reason that names the file; a value set then reads back as
// set, and the value of another name is what it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/RegistryStore.h"
#include "tools/lib/pack/BuildTreeLibrary.h"

namespace {

const char kKey[] = "Software\\Nalvex\\Tavu";

const std::string& StoreFile()
{
    static const std::string file = [] {
        std::string f = ScratchName("fuzz_registry_");
        setenv("TAVU_REGISTRY", f.c_str(), 1);
        return f;
    }();
    return file;
}

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz_registry: %s: \"%s\"\n", what, detail.c_str());
    std::abort();
}

bool OneTrimmedLine(const std::string& v)
{
    if (v.find('\n') != std::string::npos)
        return false;
    if (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        return false;
    return v.empty() || (v.back() != ' ' && v.back() != '\t' && v.back() != '\r');
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    seeds.push_back("# test installation\nSoftware\\Nalvex\\Tavu\\InstallPath=/opt/tavu\n");
    seeds.push_back(
        "# comment\n\nsoftware\\NALVEX\\tavu\\installpath = /first\r\nOther\\Key\\X=1\n"
        "Software\\Nalvex\\Tavu\\InstallPath=/second\n");
    seeds.push_back("Software\\Nalvex\\Tavu\\\\InstallPath=\t \nno equals sign\n=\nSoftware\\Nalvex\\Tavu\\Other=a=b");
    seeds.push_back(std::string("Software\\Nalvex\\Tavu\\InstallPath=/\xb0\xa1\x00x\n", 39));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& file = StoreFile();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;

    std::string value, problem;
    if (plat::RegistryStore::QueryString(kKey, "InstallPath", &value, &problem)) {
        if (!OneTrimmedLine(value))
            Fail("a value that is not one trimmed line", value);
    } else if (problem.find(file) == std::string::npos) {
        Fail("a refusal that does not name the store", problem);
    }
    std::string other;
    const bool hadOther = plat::RegistryStore::QueryString(kKey, "Other", &other);

    if (!plat::RegistryStore::SetString(kKey, "InstallPath", "/fuzz/installed"))
        Fail("the value could not be set", file);
    std::string now;
    if (!plat::RegistryStore::QueryString(kKey, "InstallPath", &now) || now != "/fuzz/installed")
        Fail("the value set reads back as", now);
    std::string otherNow;
    if (plat::RegistryStore::QueryString(kKey, "Other", &otherNow) != hadOther || otherNow != other)
        Fail("setting one value changed another", otherNow);
    std::remove(file.c_str());
    return 0;
}
