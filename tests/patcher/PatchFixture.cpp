/*
 * Builds, for each test, a fresh installation and update under a scratch folder, and gives the
 * patcher tests helpers to make and read packs through the loaded pack library and to compare
 * folders. SetUp must run first, since it loads `loader`, and MakePack and ReadPack each create
 * and release their own pack object from it. ReadPack walks a pack by enumeration, with Collect
 * keeping the current folder path as entries are entered and left. Snapshot and ChangedSince
 * compare whole folders byte for byte, and Update runs the dialog's start step while capturing
 * what it prints on stderr.
 */
#include "PatchFixture.h"

#include <tuple>

void PatchFixture::SetUp()
{
    scratch = std::make_unique<ScratchDir>("patch-");
    root = scratch->path;
    install = root / "install";
    patch = root / "patch";
    fs::create_directories(install / "res");
    fs::create_directories(patch / "Updata" / "res");
    // The library must be loaded before the MakePack calls below; a failed ASSERT returns from
    // SetUp here, so none of the later setup runs.
    ASSERT_TRUE(loader.Load(TAVU_BIN_DIR)) << loader.Error();
    fs::copy_file(fs::path(TAVU_BIN_DIR) / CFileManagerLoader::LibraryFileName(),
                  patch / CFileManagerLoader::LibraryFileName());
    WriteFile(install / "Tavu", "old program");
    for (int i = 0; i < 30; ++i)
        WriteFile(install / "res" / (std::to_string(i) + ".dat"), "old code " + std::to_string(i));
    // B-2 is in both the old and the new music, so a merge replaces it, while B-1 exists only in
    // the old pack and is kept. Merged(oldMusic, newMusic) therefore holds B-1 (3000 '1'), B-2
    // (6000 'N') and Extra\B-22 (4100 'x').
    oldMusic = {{"Bgm\\B-1.mp3", std::string(3000, '1')}, {"Bgm\\B-2.mp3", std::string(5000, '2')}};
    oldMain = {{"Param1.txt", "old params"},
               {"Spr\\Player\\Brask.spr", std::string(20000, 'b')},
               {"Spr\\EIF\\Main.spr", std::string(700, 'm')},
               {"map\\20.syl", "old map"}};
    // The game's own file names are lower case where the update's are not.
    MakePack(install / "res" / "music.pk2", oldMusic);
    MakePack(install / "res" / "Tavu.pk2", oldMain);
    newMusic = {{"Bgm\\B-2.mp3", std::string(6000, 'N')}, {"Bgm\\Extra\\B-22.mp3", std::string(4100, 'x')}};
    newMain = {{"Param1.txt", "new params, longer than the old ones"},
               {"Spr\\Player\\Brask.spr", std::string(1500000, 'B')},  // more than one copy chunk
               {"Spr\\Boss Unit\\New.spr", "a new set"},
               {"map\\Deep\\Deeper\\x.syl", ""}};
    fs::path reg = root / "registry";
    // TAVU_REGISTRY names this file for the rest of the test; TearDown unsets it again.
    WriteFile(reg, "# test installation\nSoftware\\Nalvex\\Tavu\\InstallPath=" + install.string() + "\n");
    setenv("TAVU_REGISTRY", reg.c_str(), 1);
    plat::MessageBoxService::ClearRecord();
}

void PatchFixture::TearDown()
{
    unsetenv("TAVU_REGISTRY");
    scratch.reset();
}

void PatchFixture::WriteFile(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    // trunc matters when a test rewrites an existing file with shorter bytes: without it, the old
    // tail would stay.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PatchFixture::ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // A missing file yields an empty string, because the stream fails and the iterators meet at
    // once.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PatchFixture::MakePack(const fs::path& p, const PackFiles& files)
{
    IFileManager* fm = loader.Create(FM_TYPE_PACK);
    ASSERT_NE(fm, nullptr);
    ASSERT_TRUE(fm->Create(p.c_str(), 0));
    for (const auto& [path, bytes] : files) {
        int id = fm->CreateWriteFile(path.c_str(), static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(id, -1) << path;
        uint32_t put = 0;
        // An empty file gets its entry with size 0 and no write call. For other files, the
        // returned count `put` is not compared with the size.
        if (!bytes.empty()) {
            ASSERT_TRUE(fm->WriteFile(id, bytes.data(), static_cast<uint32_t>(bytes.size()), &put));
        }
        // A failed ASSERT here returns only from MakePack; the calling test goes on.
        ASSERT_TRUE(fm->CloseFile(id));
    }
    fm->Close();
    loader.ReleaseObject(fm);
}

namespace {
struct SCollect {
    IFileManager* fm;
    std::string folder;
    PackFiles* out;
    bool ok = true;
};

void Collect(int kind, const SPackFindData* d, void* user)
{
    auto* c = static_cast<SCollect*>(user);
    if (kind == FMENUM_ENTER) {
        // `folder` is always empty or ends in "\", so folder + name gives a pack path such as
        // "Spr\Player\Brask.spr".
        c->folder += std::string(d->szName) + "\\";
    } else if (kind == FMENUM_LEAVE) {
        // Leaving "Spr\Player\": pop gives "Spr\Player", rfind finds the "\" at 3, and resize(4)
        // gives "Spr\". Leaving "Spr\" finds no "\", so the result is "".
        c->folder.pop_back();
        size_t cut = c->folder.rfind('\\');
        c->folder.resize(cut == std::string::npos ? 0 : cut + 1);
    } else if (kind == FMENUM_FILE) {
        // The entry found, also where a lookup of its name finds another
        // (a name read as a pattern, in a pack made elsewhere).
        int id = c->fm->OpenFileByFindData(d);
        if (id == -1) {
            c->ok = false;
            return;
        }
        std::string bytes(d->nSize, '\0');
        uint32_t got = 0;
        // A failed or short read marks the walk as failed, but the bytes are still stored, so
        // `out` holds every entry met.
        if (d->nSize > 0 && (!c->fm->ReadFile(id, bytes.data(), d->nSize, &got) || got != d->nSize))
            c->ok = false;
        c->fm->CloseFile(id);
        (*c->out)[c->folder + d->szName] = bytes;
    }
}
}  // namespace

bool PatchFixture::ReadPack(const fs::path& p, PackFiles* files)
{
    files->clear();
    IFileManager* fm = loader.Create(FM_TYPE_PACK);
    if (fm == nullptr)
        return false;
    bool ok = fm->Open(p.c_str(), 0, 0);
    if (ok) {
        SCollect c{fm, "", files};
        fm->EnumerateAll(&Collect, "*.*", &c);
        ok = c.ok;
    }
    // Close runs whether or not Open succeeded, before the object is released.
    fm->Close();
    loader.ReleaseObject(fm);
    return ok;
}

void PatchFixture::MakeUpdate(int dataFiles, bool packs)
{
    WriteFile(patch / "Updata" / "Tavu", "new program");
    for (int i = 0; i < dataFiles; ++i)
        WriteFile(patch / "Updata" / "res" / (std::to_string(i) + ".dat"), "new code " + std::to_string(i));
    if (packs) {
        MakePack(patch / "Updata" / "Music.pk2", newMusic);
        MakePack(patch / "Updata" / "Tavu.pk2", newMain);
    }
}

std::vector<std::string> PatchFixture::Boxes() const
{
    std::vector<std::string> texts;
    for (const plat::MessageBoxRecord& r : plat::MessageBoxService::Record())
        texts.push_back(r.text);
    return texts;
}

void PatchFixture::ExpectEveryInstalledFileOldOrNew()
{
    // The installed music pack is spelled "music.pk2", while the update's is "Music.pk2".
    for (const auto& [name, before, after] :
         {std::tuple{"music.pk2", &oldMusic, &newMusic}, std::tuple{"Tavu.pk2", &oldMain, &newMain}}) {
        PackFiles now;
        ASSERT_TRUE(ReadPack(install / "res" / name, &now)) << name << " no longer opens";
        for (const auto& [path, bytes] : *before) {
            ASSERT_TRUE(now.count(path)) << name << ": " << path << " was lost";
            auto nu = after->find(path);
            // A file passes if it holds its old bytes or the update's bytes. Files only in the
            // update, and extra files, are not checked here.
            EXPECT_TRUE(now[path] == bytes || (nu != after->end() && now[path] == nu->second))
                << name << ": " << path << " holds neither its old nor its new bytes (" << now[path].size()
                << " bytes)";
        }
    }
}

void PatchFixture::ExpectInstallationUnchanged()
{
    EXPECT_EQ(ReadFile(install / "Tavu"), "old program");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ReadFile(install / "res" / (std::to_string(i) + ".dat")), "old code " + std::to_string(i));
    PackFiles music, main;
    ASSERT_TRUE(ReadPack(install / "res" / "music.pk2", &music));
    EXPECT_EQ(music, oldMusic);
    ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
    EXPECT_EQ(main, oldMain);
}

PatchFixture::Files PatchFixture::Snapshot(const fs::path& folder)
{
    Files files;
    // Only regular files are recorded, so an empty folder that is added or removed leaves no mark.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = ReadFile(e.path());
    return files;
}

std::vector<std::string> PatchFixture::ChangedSince(const Files& before, const fs::path& folder)
{
    const Files now = Snapshot(folder);
    std::vector<std::string> changed;
    // Files in `before` are reported as removed or changed, files only in `now` as added, and an
    // empty result means the folder is the same.
    for (const auto& [name, bytes] : before) {
        auto it = now.find(name);
        if (it == now.end())
            changed.push_back(name + " (removed)");
        else if (it->second != bytes)
            changed.push_back(name);
    }
    for (const auto& [name, bytes] : now)
        if (before.count(name) == 0)
            changed.push_back(name + " (added)");
    return changed;
}

void PatchFixture::Start(CTavuPatchDlg& dlg)
{
    // OnInitDialog comes before SetOwnFolder, and the folder is given with a trailing "/".
    dlg.OnInitDialog();
    dlg.SetOwnFolder(patch.string() + "/");
}

std::string PatchFixture::Update(CTavuPatchDlg& dlg)
{
    Start(dlg);
    ::testing::internal::CaptureStderr();
    dlg.DoUpdate();
    return ::testing::internal::GetCapturedStderr();
}
