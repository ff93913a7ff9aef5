// Fuzz target of the game's start-up check of its packs: any bytes as a
// pack file, opened and walked whole by CPackCheck.  The check must end
// (no crash, no hang) with a plain answer: the pack can be used, or a
// reason why not, and the same answer for the same bytes.  A pack that
// passes is then walked and read as the game would read it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/CPackCheck.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "platform/dialog/MessageBox.h"
#include "tools/lib/pack/BuildTreeLibrary.h"
#include "tools/lib/pack/PackImage.h"

namespace {

struct SState {
    CFileManagerLoader loader;
    IFileManager* pack = nullptr;
    std::string file;
};

SState& State()
{
    static SState s;
    if (s.pack == nullptr) {
        s.pack = CreateQuietPackFromBuildTree(s.loader, "fuzz_pack_check");
        s.file = ScratchName("fuzz_pack_check_") + ".pk2";
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDOK);
    }
    return s;
}

struct SRead {
    IFileManager* pack;
    std::vector<uint8_t> buffer;
};

// Every file the walk meets, read whole (as the game reads its sprites and
// maps); what a read reports is the library's business here.
void ReadEach(int kind, const SPackFindData* data, void* user)
{
    if (kind != FMENUM_FILE || data == nullptr)
        return;
    auto* r = static_cast<SRead*>(user);
    const int id = r->pack->OpenFile(data->szName, GENERIC_READ, 0);
    if (id == -1)
        return;
    const uint32_t size = data->nSize < (1u << 20) ? data->nSize : (1u << 20);
    r->buffer.resize(size);
    uint32_t got = 0;
    if (size > 0)
        r->pack->ReadFile(id, r->buffer.data(), size, &got);
    r->pack->CloseFile(id);
}

}  // namespace

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    PackImage img;
    const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
    const uint64_t player = img.AddFolder(spr, "Player");
    img.AddFile(PackImage::ROOT, "Param1.txt", "ETT_KnifeAE = 100,\r\n");
    img.AddFile(player, "Brask.spr", std::string(700, 'b'));
    img.AddFile(img.AddFolder(PackImage::ROOT, "map"), "20.syl", "a map");
    seeds.push_back(img.Bytes());
    // A file whose data lies past the end of the pack, as in a cut pack.
    PackImage cut = img;
    cut.PutEntry(cut.FreeEntry(spr), PACK_OBJ_FILE, "far.spr", cut.Bytes().size() - 10, 400);
    seeds.push_back(cut.Bytes());
    // A folder that names the root again.
    PackImage loop = img;
    loop.PutEntry(loop.FreeEntry(player), PACK_OBJ_FOLDER, "back", PackImage::ROOT, 0);
    seeds.push_back(loop.Bytes());
    seeds.push_back(PackImage().Bytes());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SState& s = State();
    std::FILE* f = std::fopen(s.file.c_str(), "wb");
    if (f == nullptr)
        return 0;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;
    std::string why;
    const bool usable = CPackCheck::OpenAndWalk(s.pack, s.file, &why);
    if (usable != why.empty()) {
        std::fprintf(stderr, "fuzz_pack_check: the answer %d came with the reason \"%s\"\n", usable, why.c_str());
        std::abort();
    }
    if (usable) {
        // The check leaves the library's boxes on, as the game wants them.
        s.pack->SetCallback([](int, const char*, const char*) { return 1; });
        SRead r{s.pack, {}};
        s.pack->EnumerateAll(&ReadEach, "*.*", &r);
    }
    s.pack->Close();
    std::string again;
    const bool second = CPackCheck::OpenAndWalk(s.pack, s.file, &again);
    if (second != usable || again != why) {
        std::fprintf(stderr, "fuzz_pack_check: the same bytes checked twice: \"%s\", then \"%s\"\n", why.c_str(),
                     again.c_str());
        std::abort();
    }
    s.pack->Close();
    std::remove(s.file.c_str());
    return 0;
}
