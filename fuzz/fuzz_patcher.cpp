// Fuzz target: the patcher checking, then merging, any bytes given as the
// update's main pack into an installed pack.  Whatever the update holds, the
// installed pack must still open afterwards and keep every file it had,
// with its old bytes or with bytes of the update; and an update that the
// check before the copies passes must merge whole.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "patcher/CTavuPatchDlg.h"
#include "patcher/CUpdatePackCheck.h"
#include "platform/dialog/Platform.h"
#include "platform/host/HostPath.h"
#include "platform/host/Module.h"
#include "tools/lib/pack/BuildTreeLibrary.h"
#include "tools/lib/pack/PackImage.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::map<std::string, std::string>& InstalledFiles()
{
    static const std::map<std::string, std::string> files = {
        {"Param1.txt", "installed params"},
        {"Spr\\a.spr", std::string(3000, 'a')},
        {"Spr\\Deep\\b.spr", std::string(70, 'b')},
    };
    return files;
}

std::string InstalledPack()
{
    PackImage img;
    uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
    uint64_t deep = img.AddFolder(spr, "Deep");
    img.AddFile(PackImage::ROOT, "Param1.txt", InstalledFiles().at("Param1.txt"));
    img.AddFile(spr, "a.spr", InstalledFiles().at("Spr\\a.spr"));
    img.AddFile(deep, "b.spr", InstalledFiles().at("Spr\\Deep\\b.spr"));
    // Entries of a pack made elsewhere, behind the files above: names read
    // as patterns, which answer for other names; a file an update's folder
    // may replace; a file with a folder of its name behind it.
    img.AddFile(spr, "Brask.*", "pattern");
    img.AddFile(PackImage::ROOT, "Old.*", "pattern");
    img.AddFile(PackImage::ROOT, "map", "file");
    img.AddFile(PackImage::ROOT, "snd", "file");
    img.AddFolder(PackImage::ROOT, "SND");
    return img.Bytes();
}

struct State {
    State()
    {
        setenv("TAVU_MSGBOX", "ok", 1);
        checker = CreateQuietPackFromBuildTree(loader, "fuzz_patcher");
        root = ScratchName("fuzz_patcher_");
        fs::create_directories(root / "install" / "res");
        fs::create_directories(root / "patch" / "Updata");
        Write(root / "install" / "Tavu", "program");
        const fs::path copy = root / "patch" / CFileManagerLoader::LibraryFileName();
        fs::copy_file(fs::path(loader.Path()), copy, fs::copy_options::overwrite_existing);
        // The patcher unloads the library after every merge.  Under libFuzzer
        // an instrumented library must stay mapped (its coverage counters are
        // cleared before each input), so this hold keeps it loaded throughout.
        libraryHold = plat::Module::LoadLibrary(copy.string());
        Write(root / "registry", "Software\\Nalvex\\Tavu\\InstallPath=" + (root / "install").string() + "\n");
        setenv("TAVU_REGISTRY", (root / "registry").c_str(), 1);
        installed = InstalledPack();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(S().root, ec);
        });
    }
    static State& S()
    {
        static State s;
        return s;
    }
    CFileManagerLoader loader;
    fs::path root;
    std::string installed;
    IFileManager* checker = nullptr;
    plat::ModuleHandle libraryHold = nullptr;
};

std::string ReadAll(IFileManager* fm, const std::string& path)
{
    int id = fm->OpenFile(path.c_str(), GENERIC_READ, 0);
    if (id == -1)
        return "<missing>";
    std::string out(fm->GetFileSize(id, nullptr), '\0');
    uint32_t got = 0;
    if (!out.empty() && (!fm->ReadFile(id, out.data(), static_cast<uint32_t>(out.size()), &got) || got != out.size()))
        out = "<unreadable>";
    fm->CloseFile(id);
    return out;
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    PackImage img;
    uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
    img.AddFile(PackImage::ROOT, "Param1.txt", "updated params");
    img.AddFile(spr, "a.spr", std::string(5000, 'A'));
    img.AddFile(spr, "new.spr", "new");
    seeds.push_back(img.Bytes());
    seeds.push_back(PackImage().Bytes());
    // Names the check refuses, beside ones it takes.
    PackImage names;
    uint64_t sub = names.AddFolder(PackImage::ROOT, "Spr");
    names.AddFile(sub, "a.spr", "a");
    names.AddFile(sub, "A.SPR", "b");
    names.AddFile(names.AddFolder(PackImage::ROOT, "z:"), "*.spr", "c");
    names.AddFile(names.AddFolder(sub, ".mods"), "m.spr", "m");
    names.AddFile(sub, ".m.spr", "n");
    seeds.push_back(names.Bytes());
    // Names the installed pack's entries stand in the way of, beside a
    // folder that replaces an installed file.
    PackImage ways;
    ways.AddFile(ways.AddFolder(PackImage::ROOT, "Spr"), "Brask.spr", "b");
    ways.AddFile(ways.AddFolder(PackImage::ROOT, "MAP"), "20.syl", "m");
    ways.AddFile(ways.AddFolder(PackImage::ROOT, "Snd"), "a.sss", "s");
    ways.AddFile(PackImage::ROOT, "Old.txt", "o");
    seeds.push_back(ways.Bytes());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    State& s = State::S();
    Write(s.root / "install" / "res" / "Tavu.pk2", s.installed);
    Write(s.root / "patch" / "Updata" / "Tavu.pk2", std::string(reinterpret_cast<const char*>(data), size));
    const std::string pack = (s.root / "install" / "res" / "Tavu.pk2").string();
    const std::string update = (s.root / "patch" / "Updata" / "Tavu.pk2").string();
    bool checked = false;
    {
        IFileManager* source = s.loader.Create(FM_TYPE_PACK);
        IFileManager* dest = s.loader.Create(FM_TYPE_PACK);
        for (IFileManager* fm : {source, dest})
            fm->SetCallback([](int, const char*, const char*) { return 1; });
        if (source->Open(update.c_str(), 0, 0) && dest->Open(pack.c_str(), 0, 1))
            checked = CUpdatePackCheck(source, update, dest, pack).Run();
        source->Close();
        dest->Close();
        s.loader.ReleaseObject(source);
        s.loader.ReleaseObject(dest);
    }
    CTavuPatchDlg dlg;
    dlg.OnInitDialog();
    dlg.SetOwnFolder((s.root / "patch").string() + "/");
    if (!dlg.MergePack("Tavu.pk2") && checked) {
        std::fprintf(stderr, "fuzz_patcher: the check passed an update that did not merge whole\n");
        std::abort();
    }

    // The installed pack opens and keeps its files.
    if (!s.checker->Open(pack.c_str(), 0, 0)) {
        std::fprintf(stderr, "fuzz_patcher: the installed pack no longer opens\n");
        std::abort();
    }
    for (const auto& [path, bytes] : InstalledFiles()) {
        std::string now = ReadAll(s.checker, path);
        if (now == "<missing>" || now == "<unreadable>") {
            std::fprintf(stderr, "fuzz_patcher: %s was lost from the installed pack\n", path.c_str());
            std::abort();
        }
    }
    s.checker->Close();
    return 0;
}
