// The patcher against test installations: what it copies, how it merges
// packs, what it says, and that a damaged or interrupted update never
// damages the installed packs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <tuple>

#include "PatchFixture.h"
#include "patcher/CTavuPatchDlg.h"
#include "platform/RegistryStore.h"

namespace {

PackFiles Merged(PackFiles installed, const PackFiles& update)
{
    for (const auto& [k, v] : update)
        installed[k] = v;
    return installed;
}

struct SRun {
    int status = -1;
    std::string err;
};

// Runs a copy of TavuPatch from the patch folder, headless; killAfterUs > 0
// kills it that long after the start.
SRun RunPatcher(const fs::path& patch, int killAfterUs = 0)
{
    fs::path exe = patch / "TavuPatch";
    if (!fs::exists(exe))
        fs::copy_file(fs::path(TAVU_BIN_DIR) / "TavuPatch", exe);
    fs::path errFile = patch / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("TAVU_PLATFORM", "headless", 1);
        if (std::freopen(errFile.c_str(), "w", stderr) == nullptr)
            _exit(99);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(98);
    }
    SRun r;
    if (killAfterUs > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
        kill(pid, SIGKILL);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    r.err = PatchFixture::ReadFile(errFile);
    return r;
}

}  // namespace

TEST_F(PatchFixture, FullUpdateCopiesAndMergesFileByFile)
{
    MakeUpdate();
    CTavuPatchDlg dlg;
    dlg.OnInitDialog();
    dlg.SetOwnFolder(patch.string() + "/");
    ASSERT_TRUE(dlg.IsInstalled());
    EXPECT_EQ(dlg.Status(), install.string());
    dlg.DoUpdate();
    EXPECT_TRUE(dlg.IsDone());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"업데이트 완료"});
    EXPECT_EQ(ReadFile(install / "Tavu"), "new program");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(ReadFile(install / "res" / (std::to_string(i) + ".dat")), "new code " + std::to_string(i));
    // New files added (nested folders too), changed ones replaced, files
    // only in the installed pack kept; "Music.pk2" found "music.pk2".
    PackFiles music, main;
    ASSERT_TRUE(ReadPack(install / "res" / "music.pk2", &music));
    EXPECT_EQ(music, Merged(oldMusic, newMusic));
    ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
    EXPECT_EQ(main, Merged(oldMain, newMain));
    EXPECT_FALSE(fs::exists(install / "res" / "Music.pk2"));
    // The progress went through every file of the last pack.
    EXPECT_EQ(dlg.ProgressHigh(), static_cast<int>(newMain.size()));
    EXPECT_EQ(dlg.Progress(), static_cast<int>(newMain.size()));

    // Once done, the button only says so.
    plat::MessageBoxService::ClearRecord();
    dlg.DoUpdate();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"이미 업데이트 완료!"});
}

TEST_F(PatchFixture, RefusalsAndStops)
{
    struct Case {
        const char* name;
        int dataFiles;
        bool packs;
        bool registered;
        const char* box;
        bool done;
    };
    const Case cases[] = {
        {"no packs", 30, false, true, "업데이트 완료", true},
        {"29 data files", 29, true, true, "파일 복사를 실패 하였습니다.", false},
        {"not installed", 30, true, false, "Tavu 게임 경로를 찾을 수가 없습니다. 게임을 인스톨 해주십시오", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate(c.dataFiles, c.packs);
        if (!c.registered)
            fs::remove(install / "Tavu");
        CTavuPatchDlg dlg;
        dlg.OnInitDialog();
        dlg.SetOwnFolder(patch.string() + "/");
        dlg.DoUpdate();
        EXPECT_EQ(dlg.IsDone(), c.done);
        EXPECT_EQ(dlg.HasFailed(), !c.done);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back(), c.box);
        PackFiles main;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        EXPECT_EQ(main, oldMain) << "no pack is merged";
        if (c.dataFiles == 29) {
            EXPECT_EQ(ReadFile(install / "res" / "28.dat"), "new code 28");  // earlier copies stay
            EXPECT_EQ(ReadFile(install / "res" / "29.dat"), "old code 29");
        }
    }
}

TEST_F(PatchFixture, DamagedUpdatePackIsAFailureAndTheInstalledPackKeepsItsFiles)
{
    MakeUpdate();
    // The update's main pack cut short: its directory opens, its files do not read.
    fs::path upd = patch / "Updata" / "Tavu.pk2";
    fs::resize_file(upd, fs::file_size(upd) - 900000);
    CTavuPatchDlg dlg;
    dlg.OnInitDialog();
    dlg.SetOwnFolder(patch.string() + "/");
    dlg.DoUpdate();
    EXPECT_FALSE(dlg.IsDone());
    EXPECT_EQ(Boxes().back(), "파일 복사 실패!");
    PackFiles main;
    ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
    for (const auto& [k, v] : oldMain)
        EXPECT_TRUE(main.count(k)) << k << " was lost";
}

TEST_F(PatchFixture, RegistryStoreLinesAndCase)
{
    WriteFile(root / "registry",
              "# comment\n\nsoftware\\NALVEX\\tavu\\installpath = /first\r\nOther\\Key\\X=1\n"
              "Software\\Nalvex\\Tavu\\InstallPath=/second\n");
    std::string v;
    ASSERT_TRUE(plat::RegistryStore::QueryString("Software\\Nalvex\\Tavu", "InstallPath", &v));
    EXPECT_EQ(v, "/second");
    EXPECT_FALSE(plat::RegistryStore::QueryString("Software\\Nalvex\\Tavu", "Missing", &v));
    ASSERT_TRUE(plat::RegistryStore::SetString("Software\\Nalvex\\Tavu", "InstallPath", "/third"));
    ASSERT_TRUE(plat::RegistryStore::QueryString("Software\\Nalvex\\Tavu", "InstallPath", &v));
    EXPECT_EQ(v, "/third");
    EXPECT_TRUE(plat::RegistryStore::QueryString("Other\\Key", "X", &v));
    setenv("TAVU_REGISTRY", (root / "none").c_str(), 1);
    EXPECT_FALSE(plat::RegistryStore::QueryString("Software\\Nalvex\\Tavu", "InstallPath", &v));
}

TEST_F(PatchFixture, HeadlessProgramExitsZeroOnlyWhenComplete)
{
    MakeUpdate();
    SRun ok = RunPatcher(patch);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.err.find("업데이트 완료"), std::string::npos) << ok.err;
    EXPECT_NE(ok.err.find("progress"), std::string::npos) << ok.err;
    fs::remove(patch / "Updata" / "res" / "7.dat");
    SRun bad = RunPatcher(patch);
    EXPECT_EQ(bad.status, 1) << bad.err;
    EXPECT_NE(bad.err.find("파일 복사를 실패 하였습니다."), std::string::npos) << bad.err;
}

TEST_F(PatchFixture, KilledAnywhereTheInstalledPacksStayWholeAndARerunCompletes)
{
    MakeUpdate();
    // The time of one whole run, then kills spread over it.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunPatcher(patch).status, 0);
    const int whole = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    std::mt19937 rng(1234);
    for (int k = 0; k < 24; ++k) {
        // Back to the old installation each time.
        TearDown();
        SetUp();
        MakeUpdate();
        const int at = static_cast<int>(rng() % static_cast<unsigned>(whole + 1));
        SCOPED_TRACE("killed after " + std::to_string(at) + " us");
        RunPatcher(patch, at);
        for (const auto& [name, before, after] :
             {std::tuple{"music.pk2", &oldMusic, &newMusic}, std::tuple{"Tavu.pk2", &oldMain, &newMain}}) {
            PackFiles now;
            ASSERT_TRUE(ReadPack(install / "res" / name, &now)) << name << " no longer opens";
            for (const auto& [path, bytes] : *before) {
                ASSERT_TRUE(now.count(path)) << name << ": " << path << " was lost";
                auto nu = after->find(path);
                EXPECT_TRUE(now[path] == bytes || (nu != after->end() && now[path] == nu->second))
                    << name << ": " << path << " holds neither its old nor its new bytes";
            }
        }
        SRun again = RunPatcher(patch);
        ASSERT_EQ(again.status, 0) << again.err;
        PackFiles main;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        EXPECT_EQ(main, Merged(oldMain, newMain));
    }
}
