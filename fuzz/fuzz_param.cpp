// Any bytes as a unit parameter file in the main pack: the reader answers
// every box with YES and must neither crash nor read past the text.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/CClassRegistry.h"
#include "core/CMemory.h"
#include "core/CUnitParam.h"
#include "core/SClassRecord.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/HostPath.h"
#include "tools/lib/BuildTreeLibrary.h"
#include "platform/MessageBox.h"

namespace {

int Quiet(int, const char*, const char*)
{
    return 1;
}

struct SState {
    CFileManagerLoader loader;
    IFileManager* pack = nullptr;
    std::string file;
};

SState& State()
{
    static SState s;
    if (s.pack == nullptr) {
        if (!LoadPackLibraryFromBuildTree(s.loader)) {
            std::fprintf(stderr, "fuzz_param: %s\n", s.loader.Error().c_str());
            std::abort();
        }
        s.pack = s.loader.Create(FM_TYPE_PACK);
        s.pack->SetCallback(&Quiet);
        std::random_device rd;
        s.file = plat::HostPath::RuntimeFolder() + "fuzz_param_" + std::to_string(rd()) + ".pk2";
        g_Memory.Init();
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
    }
    return s;
}

// A type name the game has registered, for lines that match.
std::string SomeTypeName()
{
    for (int t = 1; t < MAX_UNIT_PARAM; ++t)
        if (SClassRecord* r = GetClassByType(t, true))
            if (r->pszTypeName != nullptr)
                return r->pszTypeName;
    return "ETT_None";
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    std::string name = SomeTypeName();
    std::string line = name + " = 350,";
    for (int i = 0; i < 14; ++i)
        line += "{" + std::to_string(10 + i) + ", 100, " + std::to_string(1 + i % 3) + "},";
    line += "{5, -10, 20, 30, 80, 4}";
    seeds.push_back("// params\r\n" + line + "\r\n/* note\r\n */" + line + "\r\n");
    seeds.push_back(name + " = 7");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SState& s = State();
    if (!s.pack->Create(s.file.c_str(), 0))
        return 0;
    int id = s.pack->CreateWriteFile("Param1.txt", static_cast<uint32_t>(size));
    uint32_t put = 0;
    if (id > 0) {
        if (size > 0)
            s.pack->WriteFile(id, data, static_cast<uint32_t>(size), &put);
        s.pack->CloseFile(id);
    }
    g_BlockMemory.Reset();
    ReadParam(s.pack, "Param1.txt");
    s.pack->Close();
    std::remove(s.file.c_str());
    return 0;
}
