// Any bytes opened as a pack: walked, searched, read, changed and exported
// through the loaded library.  Nothing may crash, hang or write outside the
// export folder.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/host/HostPath.h"
#include "tools/lib/pack/BuildTreeLibrary.h"
#include "tools/lib/pack/PackImage.h"

namespace {

// Kept across inputs: the loader, the pack it makes once, and the scratch file and export folder
// names, both derived from one ScratchName prefix.
struct SState {
    CFileManagerLoader loader;
    IFileManager* pack = nullptr;
    std::string file;
    std::string exportDir;
};

SState& State()
{
    static SState s;
    // A null pack marks the first call, so the pack is created and the names are chosen once per
    // process.
    if (s.pack == nullptr) {
        s.pack = CreateQuietPackFromBuildTree(s.loader, "fuzz_pack");
        const std::string base = ScratchName("fuzz_pack_");
        s.file = base + ".pk2";
        s.exportDir = base + "_out";
    }
    return s;
}

struct SWalk {
    IFileManager* fm;
    std::vector<SPackFindData> files;
};

// Only file entries with data are kept, 64 at most, which bounds the reads that one input causes.
void Collect(int kind, const SPackFindData* d, void* user)
{
    auto* w = static_cast<SWalk*>(user);
    if (kind == FMENUM_FILE && d != nullptr && w->files.size() < 64)
        w->files.push_back(*d);
}

// Reads in 700-byte chunks, at most 64 of them (44800 bytes), until a read fails or returns
// nothing, then seeks to the start and to one byte before the end, reads 3 bytes, asks for the
// times and closes the id; -1 from a failed open is skipped.
void ReadAll(IFileManager* fm, int id)
{
    if (id == -1)
        return;
    uint8_t buf[700];
    uint32_t got = 0;
    fm->GetFileSize(id, nullptr);
    for (int i = 0; i < 64 && fm->ReadFile(id, buf, sizeof buf, &got) && got > 0; ++i) {
    }
    fm->SetFilePointer(id, 0, FILE_BEGIN);
    fm->SetFilePointer(id, -1, FILE_END);
    fm->ReadFile(id, buf, 3, &got);
    FILETIME c, w;
    fm->GetFileTime(id, &c, &w);
    fm->CloseFile(id);
}

void Exercise(IFileManager* fm, bool writable)
{
    char path[1024];
    SWalk walk{fm, {}};
    fm->EnumerateAll(&Collect, "*.*", &walk);
    for (const SPackFindData& d : walk.files)
        ReadAll(fm, fm->OpenFileByFindData(&d));
    // Every folder of the root, by name, and the searches inside it.
    std::vector<std::string> names;
    SPackFindData d{};
    SPackFind f = fm->FindFirstFile("*.*", &d);
    // The root listing stops at 64 names or as soon as FindNextFile fails.
    for (int i = 0; f.bFound && i < 64; ++i) {
        names.emplace_back(d.szName);
        if (!fm->FindNextFile(&f, &d))
            break;
    }
    for (const std::string& n : names) {
        // A name that opens as a folder is listed inside, left with .., and the root is set again
        // so the next name starts from the root; any other name is opened as a file.
        if (fm->SetCurrentDirectory(n.c_str())) {
            fm->GetCurrentDirectory(sizeof path, path);
            ReadAll(fm, fm->OpenFile("*.*", GENERIC_READ, 0));
            fm->SetCurrentDirectory("..");
            fm->GetCurrentDirectory(sizeof path, path);
            fm->SetRootDirectory();
        } else {
            ReadAll(fm, fm->OpenFile(n.c_str(), GENERIC_READ, 0));
        }
    }
    if (!writable) {
        // A read-only pack is locked once, its root names are reopened, and it is unlocked only
        // when Lock succeeded.
        if (fm->Lock(1)) {
            for (const std::string& n : names)
                ReadAll(fm, fm->OpenFile(n.c_str(), GENERIC_READ, 0));
            fm->Unlock();
        }
        return;
    }
    // Changes over whatever the bytes hold.
    fm->CreateDirectory("NewFolder");
    // Only NewFolder is created beforehand, not Deep; 200 bytes of the path buffer are written
    // into the new file.
    int id = fm->CreateWriteFile("NewFolder\\Deep\\new.bin", 300);
    if (id != -1) {
        uint32_t put = 0;
        fm->WriteFile(id, path, 200, &put);
        fm->CloseFile(id);
    }
    // Names f0 to f24 are opened for writing with size 10, and 10 bytes are written to each one
    // that opens.
    for (int i = 0; i < 25; ++i) {
        std::string n = 'f' + std::to_string(i);
        id = fm->OpenFile(n.c_str(), GENERIC_WRITE, 10);
        if (id != -1) {
            uint32_t put = 0;
            fm->WriteFile(id, path, 10, &put);
            fm->CloseFile(id);
        }
    }
    if (!names.empty()) {
        // With a single root name, the delete and the folder removal both aim at the same entry.
        fm->DeleteFile(names.back().c_str());
        fm->RemoveDirectory(names.front().c_str());
    }
    fm->Access("probe.bin", 4);
    fm->Refresh();
    ReadAll(fm, fm->OpenFile("NewFolder\\Deep\\new.bin", GENERIC_READ, 0));
    // Exports stay inside their folder.
    std::error_code ec;
    std::filesystem::create_directories(State().exportDir, ec);
    // At most eight folders are exported, and the export folder is removed afterwards so that no
    // export outlives the input.
    for (size_t i = 0; i < names.size() && i < 8; ++i)
        fm->ExportFolder("Z:\\", State().exportDir.c_str(), names[i].c_str(), true);
    std::filesystem::remove_all(State().exportDir, ec);
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    PackImage img;
    uint64_t sprite = img.AddFolder(PackImage::ROOT, "Sprite");
    uint64_t hero = img.AddFolder(sprite, "Hero");
    img.AddFile(PackImage::ROOT, "Param1.txt", "ETT_KnifeAE = 100,\r\n");
    img.AddFile(hero, "a.spr", std::string(300, 'a'));
    for (int i = 0; i < 22; ++i)
        img.AddFile(sprite, 's' + std::to_string(i) + ".spr", std::string(static_cast<size_t>(i), 's'));
    seeds.push_back(img.Bytes());
    PackImage empty;
    seeds.push_back(empty.Bytes());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SState& s = State();
    // Each input is written to the scratch file and opened twice, read-only and then writable; the
    // file is rewritten from the input before the second pass.
    for (int writable = 0; writable < 2; ++writable) {
        if (std::FILE* f = std::fopen(s.file.c_str(), "wb")) {
            if (size > 0)
                std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        if (s.pack->Open(s.file.c_str(), 0, writable))
            Exercise(s.pack, writable != 0);
        s.pack->Close();
        // The changes write a few kilobytes: whatever the bytes claim, the
        // pack may not grow by more than that (a damaged entry once made it
        // grow to 4 GiB).
        std::error_code ec;
        const auto grown = std::filesystem::file_size(s.file, ec);
        // 16u << 20 is 16 MiB, so a 1000-byte input aborts once the file passes 16778216 bytes; a
        // failed size query skips the check.
        if (!ec && grown > size + (16u << 20)) {
            std::fprintf(stderr, "fuzz_pack: a %zu-byte pack grew to %llu bytes\n", size,
                         static_cast<unsigned long long>(grown));
            std::abort();
        }
    }
    std::remove(s.file.c_str());
    return 0;
}
