// Any bytes as a pack, then the writers: files and a folder imported from
// disk, a file replaced, a file and a folder removed, and the pack reopened.
// Nothing may crash or hang, and a change the library reported as done must
// hold after the reopen: an imported file reads back with its own bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/host/HostPath.h"
#include "tools/lib/pack/BuildTreeLibrary.h"
#include "tools/lib/pack/PackImage.h"

namespace {

// State shared by every input: one pack object reused throughout, the scratch pack file, and the
// host folder the imports read from.
struct SState {
    CFileManagerLoader loader;
    IFileManager* pack = nullptr;
    std::string file;
    std::string disk;  // the folder imported from (trailing separator)
};

void WriteHost(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first call builds the host tree whose files hold exactly the bytes the checks below expect:
// new.bin 700 'n', small.txt "small", Folder/a.spr 5000 'a', Folder/Sub/b.syl 33 'b'.
SState& State()
{
    static SState s;
    if (s.pack == nullptr) {
        s.pack = CreateQuietPackFromBuildTree(s.loader, "fuzz_pack_writers");
        const std::string base = ScratchName("fuzz_packw_");
        s.file = base + ".pk2";
        s.disk = base + "_in/";
        std::error_code ec;
        std::filesystem::create_directories(s.disk + "Folder/Sub", ec);
        WriteHost(s.disk + "new.bin", std::string(700, 'n'));
        WriteHost(s.disk + "small.txt", "small");
        WriteHost(s.disk + "Folder/a.spr", std::string(5000, 'a'));
        WriteHost(s.disk + "Folder/Sub/b.syl", std::string(33, 'b'));
        // At exit, State() returns the same built object, since pack is set by then, so nothing is
        // created again.
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(State().disk, e);
            std::filesystem::remove(State().file, e);
        });
    }
    return s;
}

// Reads in 4096-byte chunks until a read fails or gives zero bytes; an open that fails gives
// "<missing>", which never equals expected bytes.
std::string ReadBack(IFileManager* fm, const char* path)
{
    int id = fm->OpenFile(path, GENERIC_READ, 0);
    if (id == -1)
        return "<missing>";
    std::string out;
    char buf[4096];
    // The guard caps the read at 64 chunks (262144 bytes), far above the 5000-byte largest file,
    // so a read that keeps reporting bytes cannot hang.
    for (int guard = 0; guard < 64; ++guard) {
        uint32_t got = 0;
        if (!fm->ReadFile(id, buf, sizeof buf, &got) || got == 0)
            break;
        out.append(buf, got);
    }
    fm->CloseFile(id);
    return out;
}

// A pack path, with backslash separators, and the bytes it must hold after the reopen.
struct SDone {
    const char* packPath;
    std::string bytes;
};

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    PackImage img;
    uint64_t folder = img.AddFolder(PackImage::ROOT, "Folder");
    img.AddFile(PackImage::ROOT, "small.txt", "old bytes");
    img.AddFile(folder, "a.spr", std::string(100, 'x'));
    // Thirty root files f0 to f29, file i holding i bytes, so f0 is empty; f3 is the one deleted
    // later.
    for (int i = 0; i < 30; ++i)
        img.AddFile(PackImage::ROOT, 'f' + std::to_string(i), std::string(static_cast<size_t>(i), 'f'));
    seeds.push_back(img.Bytes());
    PackImage empty;
    seeds.push_back(empty.Bytes());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SState& s = State();
    if (std::FILE* f = std::fopen(s.file.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    IFileManager* fm = s.pack;
    // Closing even on a refused open leaves the shared object closed for the next input.
    if (!fm->Open(s.file.c_str(), 0, 1)) {
        fm->Close();
        return 0;
    }
    std::vector<SDone> done;
    // Drops the trailing separator, so ".../fuzz_packw_X_in/" becomes ".../fuzz_packw_X_in".
    const std::string disk = s.disk.substr(0, s.disk.size() - 1);
    // Only a success the library reports adds an expectation; a refusal is allowed.
    if (fm->ImportFile(disk.c_str(), "Z:\\", "new.bin", false))
        done.push_back({"new.bin", std::string(700, 'n')});
    if (fm->ImportFile(disk.c_str(), "Z:\\", "small.txt", true))  // replaces an older file
        done.push_back({"small.txt", "small"});
    if (fm->ImportFolder(disk.c_str(), "Z:\\", "Folder", true)) {
        done.push_back({"Folder\\a.spr", std::string(5000, 'a')});
        done.push_back({"Folder\\Sub\\b.syl", std::string(33, 'b')});
    }
    if (std::getenv("FUZZ_DEBUG"))
        std::fprintf(stderr, "%zu changes reported\n", done.size());
    // These results are not checked: they must only end without a crash, including removing "Gone"
    // before it exists.
    fm->DeleteFile("f3");
    fm->RemoveDirectory("Gone");
    fm->CreateDirectory("Gone");
    fm->RemoveDirectory("Gone");
    fm->Close();

    // A pack that will not reopen is not a failure here; only reported writes are checked.
    if (fm->Open(s.file.c_str(), 0, 0)) {
        for (const SDone& d : done) {
            if (ReadBack(fm, d.packPath) != d.bytes) {
                std::fprintf(stderr, "fuzz_pack_writers: %s was reported written but does not read back\n", d.packPath);
                std::abort();
            }
        }
    }
    fm->Close();
    return 0;
}
