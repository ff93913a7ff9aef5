// Any bytes as a unit parameter file in the main pack: the reader answers
// every box with YES and must neither crash nor read past the text.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/CClassRegistry.h"
#include "core/CMemory.h"
#include "core/CObjChild.h"
#include "core/CUnitParam.h"
#include "core/EntityTypeTable.h"
#include "core/RuntimeClass.h"
#include "core/SClassRecord.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/HostPath.h"
#include "tools/lib/pack/BuildTreeLibrary.h"

// The fighters' type names (the rows a parameter file fills).  The entity
// classes that bind them may not be in this program, so a stand-in binds
// every number still free: without names no line reaches the value reader.
class CParamFuzzUnit : public CObjChild {
    DECLARE_RTCLASS(CParamFuzzUnit)
};
IMPLEMENT_RTCLASS(CParamFuzzUnit, CObjChild)

namespace {

void RegisterUnitTypes()
{
    for (const SEntityTypeRow& row : kEntityTypeRows)
        if (IsFighterType(row.number) && GetClassByType(row.number, true) == nullptr)
            RegisterType(&CParamFuzzUnit::classCParamFuzzUnit, row.number, row.typeName, false);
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
        s.pack = CreateQuietPackFromBuildTree(s.loader, "fuzz_param");
        s.file = ScratchName("fuzz_param_") + ".pk2";
        g_Memory.Init();
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
        RegisterUnitTypes();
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
    RegisterUnitTypes();
    std::string name = SomeTypeName();
    std::string line = name + " = 350,";
    for (int i = 0; i < 14; ++i)
        line += '{' + std::to_string(10 + i) + ", 100, " + std::to_string(1 + i % 3) + "},";
    line += "{5, -10, 20, 30, 80, 4}";
    seeds.push_back("// params\r\n" + line + "\r\n/* note\r\n */" + line + "\r\n");
    seeds.push_back(name + " = 7");
    seeds.push_back("ETT_QuenEEE = -2147483648," + line.substr(line.find(',') + 1));
    seeds.push_back(name + " = -2147483649,{4294967297, 70000, 1}," + line.substr(line.find('}') + 2));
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
    // Each input a run of its own: a file's box is shown once in a run.
    ResetUnitParams();
    ReadParam(s.pack, "Param1.txt");
    s.pack->Close();
    std::remove(s.file.c_str());
    return 0;
}
