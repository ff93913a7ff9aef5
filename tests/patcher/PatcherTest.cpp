// The patcher against test installations: what it copies, how it merges
// packs, what it says, and that a damaged or interrupted update never
// damages the installed packs.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "PatchFixture.h"
#include "patcher/CTavuPatchDlg.h"
#include "patcher/CUpdatePackCheck.h"
#include "platform/host/RegistryStore.h"
#include "platform/host/TextCodec.h"
#include "tools/lib/pack/PackImage.h"

namespace {

PackFiles Merged(PackFiles installed, const PackFiles& update)
{
    for (const auto& [k, v] : update)
        installed[k] = v;
    return installed;
}

struct SRun {
    int status = -1;
    std::string out, err;
};

struct SRunOptions {
    int killAfterUs = 0;                                   // > 0: killed that long after the start
    std::vector<std::pair<std::string, std::string>> env;  // set in the patcher's environment
    rlim_t fileSizeLimit = 0;                              // > 0: the patcher's ulimit -f, in bytes
    std::vector<std::string> args;                         // its command line after the program
    int signalOnceCaught = 0;                              // sent as soon as the patcher's handler for it is in
};

// The patcher runs (the process is the program EXE) and its handler for the
// signal is in (/proc/PID/status, SigCgt), or it has ended.
bool CatchesOrEnded(pid_t pid, const fs::path& exe, int sig)
{
    std::error_code ec;
    if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) != exe)
        return ec.value() == ENOENT;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0 && line.find("zombie") != std::string::npos)
            return true;
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1) != 0;
    }
    return !status.is_open();
}

// Runs a copy of TavuPatch from the patch folder, headless.  Its standard
// error comes through a pipe, which no file-size limit cuts short.
SRun RunPatcher(const fs::path& patch, const SRunOptions& options = {})
{
    fs::path exe = patch / "TavuPatch";
    if (!fs::exists(exe))
        fs::copy_file(fs::path(TAVU_BIN_DIR) / "TavuPatch", exe);
    fs::path outFile = patch / "stdout.txt";
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : options.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int errPipe[2];
    if (pipe(errPipe) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(errPipe[0]);
        setenv("TAVU_PLATFORM", "headless", 1);
        for (const auto& [name, value] : options.env)
            setenv(name.c_str(), value.c_str(), 1);
        if (std::freopen(outFile.c_str(), "w", stdout) == nullptr || dup2(errPipe[1], 2) < 0)
            _exit(99);
        close(errPipe[1]);
        if (options.fileSizeLimit > 0) {
            // As a shell's ulimit -f leaves it: a write past the limit
            // raises SIGXFSZ, whose default ends the program.
            signal(SIGXFSZ, SIG_DFL);
            struct rlimit lim {
                options.fileSizeLimit, options.fileSizeLimit
            };
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
                _exit(97);
        }
        execv(exe.c_str(), argv.data());
        _exit(98);
    }
    close(errPipe[1]);
    SRun r;
    std::thread reader([&] {
        char buf[4096];
        for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;)
            r.err.append(buf, static_cast<size_t>(n));
    });
    if (options.killAfterUs > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(options.killAfterUs));
        kill(pid, SIGKILL);
    }
    if (options.signalOnceCaught > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!CatchesOrEnded(pid, fs::canonical(exe), options.signalOnceCaught) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        kill(pid, options.signalOnceCaught);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    reader.join();
    close(errPipe[0]);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
    r.out = PatchFixture::ReadFile(outFile);
    return r;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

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

// An update pack made from an extraction of the installed pack (each file
// changed on the disk, each entry taken back in by the pack library's
// imports) replaces every installed file under its own name: Korean names
// whose bytes are UTF-8 too (C2 A1, 징) and names with bytes that are no
// CP949 as well, none added beside its old self under another name.
TEST_F(PatchFixture, AnUpdateMadeByExtractingReplacesEachFileUnderItsName)
{
    oldMain = {{"Spr\\\xC2\xA1.spr", "jing"},
               {"\xC2\xBD\\\xC2\x81.txt", "hyeok"},
               {"\xC2\xBD\\ab\x80", "marked"},
               {"\xB1\xBC\xB8\xB2.txt", "gulim"},
               {"Param1.txt", "params"}};
    MakePack(install / "res" / "Tavu.pk2", oldMain);
    MakeUpdate(30, false);
    const fs::path made = root / "made";
    fs::create_directories(made);
    IFileManager* installed = loader.Create(FM_TYPE_PACK);
    ASSERT_TRUE(installed->Open((install / "res" / "Tavu.pk2").c_str(), 0, 0));
    SPackFindData d{};
    for (SPackFind f = installed->FindFirstFile("*.*", &d); f.bFound; f.bFound = installed->FindNextFile(&f, &d)) {
        if (d.byType == PACK_OBJ_FOLDER && d.szName[0] != '.') {
            EXPECT_TRUE(installed->ExportFolder("Z:\\", made.c_str(), d.szName, true)) << d.szName;
        } else if (d.byType == PACK_OBJ_FILE) {
            EXPECT_TRUE(installed->ExportFile("Z:\\", made.c_str(), d.szName, 0)) << d.szName;
        }
    }
    loader.ReleaseObject(installed);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(made))
        if (e.is_regular_file())
            WriteFile(e.path(), ReadFile(e.path()) + " new");
    IFileManager* update = loader.Create(FM_TYPE_PACK);
    ASSERT_TRUE(update->Create((patch / "Updata" / "Tavu.pk2").c_str(), 0));
    for (const fs::directory_entry& e : fs::directory_iterator(made)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory()) {
            EXPECT_TRUE(update->ImportFolder(made.c_str(), "Z:\\", name.c_str(), true)) << name;
        } else {
            EXPECT_TRUE(update->ImportFile(made.c_str(), "Z:\\", name.c_str(), true)) << name;
        }
    }
    loader.ReleaseObject(update);

    CTavuPatchDlg dlg;
    const std::string err = Update(dlg);
    ASSERT_TRUE(dlg.IsDone()) << err;
    PackFiles now, expected;
    for (const auto& [path, bytes] : oldMain)
        expected[path] = bytes + " new";
    ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &now));
    EXPECT_TRUE(now == expected);
    for (const auto& [path, bytes] : now)
        EXPECT_EQ(expected.count(path), 1u) << plat::TextCodec::Cp949ToShown(path) << " was added";
}

// Names that differ only in the trail byte of a CP949 character (갂 is
// 81 41, 갵 81 61) are two names: the check lets such an update through, and
// the merge puts each file under its own name beside an installed one it
// does not replace.
TEST_F(PatchFixture, NamesThatDifferInATrailByteMergeAsTwo)
{
    oldMain["Spr\\\x81\x41.spr"] = "installed";
    MakePack(install / "res" / "Tavu.pk2", oldMain);
    newMain = {{"Spr\\\x81\x61.spr", "updated"},
               {"Spr\\\x81\x5A\\f.txt", "one"},
               {"Spr\\\x81\x7A\\f.txt", "other"},
               {"Param1.txt", "new params"}};
    MakeUpdate(30, false);
    MakePack(patch / "Updata" / "Music.pk2", newMusic);
    // The update pack made byte by byte: it holds both names whatever the
    // library would take them for.
    PackImage img;
    img.AddFile(PackImage::ROOT, "Param1.txt", "new params");
    const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
    img.AddFile(spr, "\x81\x61.spr", "updated");
    img.AddFile(img.AddFolder(spr, "\x81\x5A"), "f.txt", "one");
    img.AddFile(img.AddFolder(spr, "\x81\x7A"), "f.txt", "other");
    ASSERT_TRUE(img.WriteTo((patch / "Updata" / "Tavu.pk2").string()));
    CTavuPatchDlg dlg;
    const std::string err = Update(dlg);
    ASSERT_TRUE(dlg.IsDone()) << err;
    PackFiles main;
    ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
    EXPECT_TRUE(main == Merged(oldMain, newMain)) << main.size() << " files";
}

// A merge that fails names the file as the check does: in UTF-8, a control
// byte as \xhh (the pack's own CP949 bytes are no text for a terminal).
TEST_F(PatchFixture, AFailedMergeShowsTheFilesName)
{
    newMain = {{"Spr\\\xC7\xD1\xB1\xDB\x01.spr", std::string(300000, 'k')}};  // 한글
    MakeUpdate();
    const SRun r = RunPatcher(patch, {0, {}, fs::file_size(install / "res" / "Tavu.pk2") + 100000, {}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Tavu.pk2: cannot write \\Spr\\한글\\x01.spr (from "), std::string::npos) << r.err;
    EXPECT_TRUE(plat::TextCodec::IsValidUtf8(r.err)) << r.err;
}

// The pack library's report of a merge that fails names the stored entries
// as the patcher's own words do (an installed pack made elsewhere, whose
// lookup of the new file finds an entry named as a pattern first: the check
// refuses such an update before the first copy, the merge on its own says
// the library's report).
TEST_F(PatchFixture, AFailedMergeShowsTheLibrarysReportWithItsNames)
{
    MakeUpdate();
    MakePack(patch / "Updata" / "Tavu.pk2", {{"Spr\\\xC7\xD1\xB1\xDB.spr", "new"}});  // 한글
    PackImage img;
    img.AddFile(PackImage::ROOT, "Param1.txt", "old params");
    img.AddFile(img.AddFolder(PackImage::ROOT, "Spr"), "*.spr", "old");
    ASSERT_TRUE(img.WriteTo((install / "res" / "Tavu.pk2").string()));
    CTavuPatchDlg dlg;
    Start(dlg);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(dlg.MergePack("Tavu.pk2"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string said = "cannot make \\Spr\\한글.spr (from " + (patch / "Updata" / "Tavu.pk2").string() +
                             "): (한글.spr)를 찾으면 검색 패턴인 이름의 항목(*.spr)이 먼저 찾아진다.";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    EXPECT_NE(dlg.FailureDetail().find(said), std::string::npos) << dlg.FailureDetail();
}

// Every file the update needs is looked at before the first copy: an
// update that cannot be applied whole changes nothing.
TEST_F(PatchFixture, RefusalsAndStops)
{
    std::unique_ptr<IFileManager, std::function<void(IFileManager*)>> holder;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* box;
        bool done;
        const char* detail = nullptr;  // the box names it
    };
    const Case cases[] = {
        {"no packs", [&] { MakeUpdate(30, false); }, "업데이트 완료", true},
        {"29 data files", [&] { MakeUpdate(29); }, "파일 복사를 실패 하였습니다.", false, "29.dat"},
        {"no program",
         [&] {
             MakeUpdate();
             fs::remove(patch / "Updata" / "Tavu");
         },
         "파일 복사를 실패 하였습니다.", false, "Updata/Tavu"},
        {"a data file that is a folder",
         [&] {
             MakeUpdate();
             fs::remove(patch / "Updata" / "res" / "12.dat");
             fs::create_directories(patch / "Updata" / "res" / "12.dat");
         },
         "파일 복사를 실패 하였습니다.", false, "12.dat: Is a directory"},
        {"an installed pack the game holds",
         [&] {
             MakeUpdate();
             IFileManager* game = loader.Create(FM_TYPE_PACK);
             ASSERT_TRUE(game->Open((install / "res" / "Tavu.pk2").c_str(), 0, 0));
             holder = {game, [this](IFileManager* fm) { loader.ReleaseObject(fm); }};
         },
         "파일 복사 실패!", false, "install/res/Tavu.pk2"},
        {"not installed",
         [&] {
             MakeUpdate();
             fs::remove(install / "Tavu");
         },
         "Tavu 게임 경로를 찾을 수가 없습니다. 게임을 인스톨 해주십시오", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holder.reset();
        TearDown();
        SetUp();
        c.prepare();
        // What copies a kill cut short left behind goes at the start, also
        // when the update then stops.
        WriteFile(install / "Tavu.tavu-new", "cut program");
        WriteFile(install / "res" / "29.dat.tavu-new", "cut code");
        CTavuPatchDlg dlg;
        Update(dlg);
        EXPECT_EQ(dlg.IsDone(), c.done);
        EXPECT_EQ(dlg.HasFailed(), !c.done);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_TRUE(StartsWith(Boxes().back(), c.box)) << Boxes().back();
        if (c.detail != nullptr) {
            EXPECT_NE(Boxes().back().find(c.detail), std::string::npos) << Boxes().back();
        }
        if (dlg.IsInstalled()) {
            EXPECT_FALSE(fs::exists(install / "Tavu.tavu-new"));
            EXPECT_FALSE(fs::exists(install / "res" / "29.dat.tavu-new"));
        }
        holder.reset();
        if (c.done)
            continue;
        PackFiles main;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        EXPECT_EQ(main, oldMain) << "no pack is merged";
        if (fs::exists(install / "Tavu"))
            ExpectInstallationUnchanged();
    }
}

// The game cannot be found: the box and stderr name the settings store and
// the line it needs, or the folder that holds no program.
TEST_F(PatchFixture, AMissingInstallationNamesTheSettingsLine)
{
    const std::string line = "Software\\Nalvex\\Tavu\\InstallPath=";
    // What each case does to a fresh installation, and what must be said
    // (paths in that installation's folder).
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<std::vector<std::string>()> said;
    };
    const Case cases[] = {
        {"no settings store", [&] { setenv("TAVU_REGISTRY", (root / "none").c_str(), 1); },
         [&] {
             return std::vector<std::string>{(root / "none").string(), "No such file or directory", line};
         }},
        {"a folder as the settings store",
         [&] {
             fs::create_directories(root / "folder");
             setenv("TAVU_REGISTRY", (root / "folder").c_str(), 1);
         },
         [&] {
             return std::vector<std::string>{(root / "folder").string(), "Is a directory", line};
         }},
        {"no InstallPath line", [&] { WriteFile(root / "registry", "Software\\Nalvex\\Tavu\\Other=1\n"); },
         [&] {
             return std::vector<std::string>{(root / "registry").string(), "has no line " + line};
         }},
        {"no program in the folder", [&] { fs::remove(install / "Tavu"); },
         [&] {
             return std::vector<std::string>{install.string(), (root / "registry").string(), "holds no program Tavu"};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        c.prepare();
        CTavuPatchDlg dlg;
        const std::string err = Update(dlg);
        EXPECT_FALSE(dlg.IsInstalled());
        EXPECT_TRUE(dlg.HasFailed());
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_TRUE(StartsWith(Boxes()[0], "Tavu 게임 경로를 찾을 수가 없습니다. 게임을 인스톨 해주십시오\n"))
            << Boxes()[0];
        for (const std::string& part : c.said()) {
            EXPECT_NE(Boxes()[0].find(part), std::string::npos) << part << " not in " << Boxes()[0];
            EXPECT_NE(err.find(part), std::string::npos) << part << " not in " << err;
        }
        EXPECT_NE(dlg.Status(), "/Tavu");
        EXPECT_EQ(err.find("TavuPatch: /Tavu"), std::string::npos) << err;
    }
}

// A damaged update pack: the merge on its own fails and leaves the installed
// pack as it was, and the update stops before its first copy, naming the
// pack.
TEST_F(PatchFixture, DamagedUpdatePackIsAFailureAndTheInstalledPackKeepsItsFiles)
{
    // An update pack with files to merge, to be damaged.
    auto made = [] {
        PackImage img;
        const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
        img.AddFile(PackImage::ROOT, "Param1.txt", "damaged update params");
        img.AddFile(spr, "a.spr", std::string(4000, 'A'));
        return img;
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"cut short",
         [&](const fs::path& p) {
             MakePack(p, newMain);
             fs::resize_file(p, fs::file_size(p) - 900000);
         }},
        {"a folder past the end",
         [&](const fs::path& p) {
             PackImage img = made();
             img.PutEntry(img.FreeEntry(PackImage::ROOT), PACK_OBJ_FOLDER, "far", uint64_t{1} << 40, 0);
             ASSERT_TRUE(img.WriteTo(p.string()));
         }},
        {"a folder loop",
         [&](const fs::path& p) {
             PackImage img = made();
             const uint64_t spr = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.PutEntry(img.FreeEntry(spr), PACK_OBJ_FOLDER, "back", PackImage::ROOT, 0);
             ASSERT_TRUE(img.WriteTo(p.string()));
         }},
        {"only a header",
         [&](const fs::path& p) {
             PackImage img = made();
             img.Bytes().resize(256);
             ASSERT_TRUE(img.WriteTo(p.string()));
         }},
        // A type byte no search shows: the folder Spr (and a.spr in it)
        // would be left out of the merge.
        {"a folder of unknown type",
         [&](const fs::path& p) {
             PackImage img = made();
             img.Put8(PackImage::EntryAt(PackImage::ROOT, 1), 33);
             ASSERT_TRUE(img.WriteTo(p.string()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        const fs::path upd = patch / "Updata" / "Tavu.pk2";
        c.damage(upd);
        {
            CTavuPatchDlg dlg;
            Start(dlg);
            EXPECT_FALSE(dlg.MergePack("Tavu.pk2"));
            PackFiles main;
            ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
            EXPECT_EQ(main, oldMain);
        }
        plat::MessageBoxService::ClearRecord();
        CTavuPatchDlg dlg;
        const std::string err = Update(dlg);
        EXPECT_FALSE(dlg.IsDone());
        EXPECT_TRUE(dlg.HasFailed());
        ASSERT_FALSE(Boxes().empty());
        EXPECT_TRUE(StartsWith(Boxes().back(), "파일 복사 실패!")) << Boxes().back();
        EXPECT_NE(Boxes().back().find(upd.string()), std::string::npos) << Boxes().back();
        EXPECT_NE(err.find(upd.string()), std::string::npos) << err;
        ExpectInstallationUnchanged();
    }
}

// An update pack the merge would stop in, or that would put a file
// somewhere other than its own path: found before the first copy, the
// installation byte for byte as it was, the box and stderr saying what it
// is.  Each pack also holds a changed Param1.txt that a merge would copy
// before it met the fault.
TEST_F(PatchFixture, WhatTheMergeWouldRefuseIsFoundBeforeAnythingChanges)
{
    // The update pack (the root and a folder Spr in it); installed: a change
    // to the installed Tavu.pk2.
    auto deep = [](int levels, const std::string& name = "d") {
        PackImage img;
        img.AddFile(PackImage::ROOT, "Param1.txt", "new params");
        uint64_t folder = PackImage::ROOT;
        for (int i = 0; i < levels; ++i)
            folder = img.AddFolder(folder, name);
        img.AddFile(folder, "bottom.txt", "at the bottom");
        return img;
    };
    struct Case {
        const char* name;
        std::function<void(PackImage&, uint64_t spr)> update;
        const char* said;  // in the box and on stderr
        std::function<void(const fs::path&)> installed = nullptr;
    };
    // An installed Tavu.pk2 made elsewhere: Param1.txt, then what `fill`
    // puts in its root.
    auto installedPack = [](std::function<void(PackImage&)> fill) {
        return [fill](const fs::path& p) {
            PackImage img;
            img.AddFile(PackImage::ROOT, "Param1.txt", "old params");
            fill(img);
            ASSERT_TRUE(img.WriteTo(p.string()));
        };
    };
    // The update's Spr\Aaa.spr, which a merge would take first, and
    // Spr\Brask.spr.
    auto twoSprites = [](PackImage& img, uint64_t spr) {
        img.AddFile(spr, "Aaa.spr", "new a");
        img.AddFile(spr, "Brask.spr", "new b");
    };
    const Case cases[] = {
        {"256 levels deep", [&](PackImage& img, uint64_t) { img = deep(256); }, "deeper than 255 levels"},
        {"a pattern as a name",
         [](PackImage& img, uint64_t spr) { img.AddFile(img.AddFolder(spr, "Player"), "*.spr", "x"); },
         "\\Spr\\Player\\*.spr: a name with \"*\" in it"},
        {"a \\ in a name", [](PackImage& img, uint64_t spr) { img.AddFile(spr, "Player\\Brask.spr", "x"); },
         "\\Spr\\Player\\Brask.spr: a name with \"\\\" in it"},
        {"a folder Z:", [](PackImage& img, uint64_t) { img.AddFile(img.AddFolder(PackImage::ROOT, "z:"), "map", "x"); },
         "the folder \\z:: a folder named Z:"},
        {"a file Z:", [](PackImage& img, uint64_t spr) { img.AddFile(spr, "Z:", "x"); },
         "the file \\Spr\\Z:: a file named Z:"},
        {"a file of unknown type",
         [](PackImage& img, uint64_t spr) { img.Put8(img.AddFile(spr, "new.spr", "x"), 130); },
         "is damaged: (Z:\\Spr\\new.spr) 알수 없는 종류(130)의 항목이다."},
        {"a folder of unknown type",
         [](PackImage& img, uint64_t spr) {
             img.AddFile(img.AddFolder(spr, "Player"), "b.spr", "y");
             img.Put8(PackImage::EntryAt(spr, 2), 9);
         },
         "is damaged: (Z:\\Spr\\Player) 알수 없는 종류(9)의 항목이다."},
        {"data over a folder block",
         [](PackImage& img, uint64_t spr) {
             img.PutEntry(img.FreeEntry(spr), PACK_OBJ_FILE, "over.spr", spr + 300, 10);
         },
         "is damaged: (Z:\\Spr\\, Z:\\Spr\\over.spr) 팩의 영역이 서로 겹친다."},
        {"a file ..", [](PackImage& img, uint64_t spr) { img.AddFile(spr, "..", "x"); }, "a file named .."},
        // Folders the walk passes over: their files would be left out.
        {"a folder .mods",
         [](PackImage& img, uint64_t spr) { img.AddFile(img.AddFolder(spr, ".mods"), "Brask.spr", "x"); },
         "holds the folder \\Spr\\.mods: a name beginning with \".\""},
        {"folders ... and .cache of the root, empty",
         [](PackImage& img, uint64_t) {
             img.AddFolder(PackImage::ROOT, "...");
             img.AddFolder(PackImage::ROOT, ".cache");
         },
         "holds the folder \\...: a name beginning with \".\", which the pack's walk passes over (the merge would "
         "leave out all it holds, and the installed pack makes no such folder); 1 more such folder"},
        // A free dot entry is where the next new entry of that folder goes.
        {"a folder's .. free", [](PackImage& img, uint64_t spr) { img.Put8(PackImage::EntryAt(spr, 1), 0); },
         "is damaged: (Z:\\Spr) 폴더의 .. 항목이 없다."},
        {"the installed root's . free", [](PackImage&, uint64_t) {}, "is damaged: (Z:\\) 폴더의 . 항목이 없다.",
         installedPack([](PackImage& img) { img.Put8(PackImage::EntryAt(PackImage::ROOT, 0), 0); })},
        {"a name too long", [](PackImage& img, uint64_t spr) { img.AddFile(spr, std::string(88, 'n'), "x"); },
         "a name of 88 characters"},
        {"no name", [](PackImage& img, uint64_t spr) { img.AddFile(spr, "", "x"); }, "without a name"},
        {"a control byte", [](PackImage& img, uint64_t spr) { img.AddFile(spr, "a\x01*", "x"); },
         "\\Spr\\a\\x01*: a name with"},
        {"names that differ in case",
         [](PackImage& img, uint64_t spr) {
             img.AddFile(spr, "a.spr", "x");
             img.AddFile(spr, "A.SPR", "y");
         },
         "\\Spr\\A.SPR beside \\Spr\\a.spr"},
        {"a file and a folder of one name",
         [](PackImage& img, uint64_t spr) {
             img.AddFile(spr, "player", "x");
             img.AddFile(img.AddFolder(spr, "Player"), "b.spr", "y");
         },
         "\\Spr\\Player beside \\Spr\\player"},
        {"a file where the installed pack has a folder",
         [](PackImage& img, uint64_t) { img.AddFile(PackImage::ROOT, "MAP", "x"); },
         "holds a folder \\MAP where the update pack"},
        {"an installed file beyond the end", [](PackImage&, uint64_t) {},
         "is damaged: (Z:\\far) 파일 데이터가 팩을 벗어 났다.", installedPack([](PackImage& img) {
             img.PutEntry(img.FreeEntry(PackImage::ROOT), PACK_OBJ_FILE, "far", uint64_t{1} << 40, 10);
         })},
        // Installed entries named as patterns, which the pack refuses to
        // write through, found first by a lookup of an update's name.
        {"an installed file named as a pattern", twoSprites,
         "holds \\Spr\\Brask.*, a name read as a search pattern, which a lookup of the file "
         "\\Spr\\Brask.spr finds first",
         installedPack([](PackImage& img) {
             const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
             img.AddFile(spr, "Brask.*", "old any");
             img.AddFile(spr, "Brask.spr", "old b");
         })},
        {"an installed folder named as a pattern", twoSprites,
         "holds \\Spr.*, a name read as a search pattern, which a lookup of the folder \\Spr finds first",
         installedPack([](PackImage& img) {
             img.AddFile(img.AddFolder(PackImage::ROOT, "Spr.*"), "Brask.spr", "old any");
             img.AddFile(img.AddFolder(PackImage::ROOT, "Spr"), "Brask.spr", "old b");
         })},
        // It answers for every name, the trial write's too.
        {"an installed *.* in the root", twoSprites,
         "holds \\*.*, a name read as a search pattern, which a lookup of the folder \\Spr finds first",
         installedPack([](PackImage& img) {
             img.AddFile(PackImage::ROOT, "*.*", "old any");
             img.AddFile(img.AddFolder(PackImage::ROOT, "Spr"), "Brask.spr", "old b");
         })},
        // Named as the installed pack spells its folders.
        {"an installed pattern for a new file", twoSprites,
         "holds \\spr\\*.spr, a name read as a search pattern, which a lookup of the file \\Spr\\Aaa.spr "
         "finds first",
         installedPack([](PackImage& img) { img.AddFile(img.AddFolder(PackImage::ROOT, "spr"), "*.spr", "old any"); })},
        // The merge would delete the installed file spr to make the folder
        // Spr, and then meet the folder SPR (or Spr.*) behind it.
        {"an installed file and a folder of one name", twoSprites,
         "holds a file \\spr and \\SPR beside it, both found by a lookup of the folder \\Spr",
         installedPack([](PackImage& img) {
             img.AddFile(PackImage::ROOT, "spr", "old file");
             img.AddFile(img.AddFolder(PackImage::ROOT, "SPR"), "Brask.spr", "old b");
         })},
        {"an installed file and a pattern of one name", twoSprites,
         "holds a file \\spr and \\Spr.* beside it, both found by a lookup of the folder \\Spr",
         installedPack([](PackImage& img) {
             img.AddFile(PackImage::ROOT, "spr", "old file");
             img.AddFile(PackImage::ROOT, "Spr.*", "old any");
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        if (c.installed)
            c.installed(install / "res" / "Tavu.pk2");
        PackImage img;
        img.AddFile(PackImage::ROOT, "Param1.txt", "new params");
        c.update(img, img.AddFolder(PackImage::ROOT, "Spr"));
        const fs::path upd = patch / "Updata" / "Tavu.pk2";
        ASSERT_TRUE(img.WriteTo(upd.string()));
        const Files before = Snapshot(install);
        CTavuPatchDlg dlg;
        const std::string err = Update(dlg);
        EXPECT_FALSE(dlg.IsDone());
        EXPECT_TRUE(dlg.HasFailed());
        ASSERT_FALSE(Boxes().empty());
        EXPECT_TRUE(StartsWith(Boxes().back(), "파일 복사 실패!\n")) << Boxes().back();
        EXPECT_NE(Boxes().back().find(c.said), std::string::npos) << Boxes().back();
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
        EXPECT_EQ(ChangedSince(before, install), std::vector<std::string>{});
    }

    // As deep as the installed pack makes folders, each name as long as it
    // takes: merged, however long the path is joined (over 22,000 bytes).
    TearDown();
    SetUp();
    MakeUpdate();
    const std::string longest(CUpdatePackCheck::LONGEST_NAME, 'n');
    ASSERT_TRUE(deep(255, longest).WriteTo((patch / "Updata" / "Tavu.pk2").string()));
    CTavuPatchDlg dlg;
    Update(dlg);
    EXPECT_TRUE(dlg.IsDone()) << Boxes().back();
    PackFiles main;
    ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
    std::string bottom;
    for (int i = 0; i < 255; ++i)
        bottom += longest + "\\";
    EXPECT_EQ(main[bottom + "bottom.txt"], "at the bottom");
}

// Installed entries that the merge gets past are no reason to refuse an
// update: a name read as a pattern that no lookup of the update's names
// finds first (the entry of the name comes before it), and a file where the
// update has a folder, which the folder replaces.
TEST_F(PatchFixture, WhatTheMergeGetsPastIsNotRefused)
{
    struct Case {
        const char* name;
        std::function<void(PackImage&)> installed;  // after Param1.txt
        PackFiles update;
        PackFiles merged;  // the installed pack's files after the merge
    };
    const Case cases[] = {
        {"a pattern behind the name",
         [](PackImage& img) {
             const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
             img.AddFile(spr, "Brask.spr", "old b");
             img.AddFile(spr, "*.spr", "old any");
         },
         {{"Spr\\Brask.spr", "new b"}},
         {{"Param1.txt", "old params"}, {"Spr\\Brask.spr", "new b"}, {"Spr\\*.spr", "old any"}}},
        {"*.* at the end of the root",
         [](PackImage& img) {
             img.AddFile(img.AddFolder(PackImage::ROOT, "Spr"), "Brask.spr", "old b");
             img.AddFile(PackImage::ROOT, "*.*", "old any");
         },
         {{"Param1.txt", "new params"}, {"Spr\\Brask.spr", "new b"}, {"Spr\\New.spr", "new n"}},
         {{"Param1.txt", "new params"}, {"Spr\\Brask.spr", "new b"}, {"Spr\\New.spr", "new n"}, {"*.*", "old any"}}},
        {"a file where the update has a folder",
         [](PackImage& img) { img.AddFile(PackImage::ROOT, "map", "old map file"); },
         {{"map\\20.syl", "new map"}},
         {{"Param1.txt", "old params"}, {"map\\20.syl", "new map"}}},
        // The walk passes over folders whose names begin with ".", not files.
        {"files whose names begin with .",
         [](PackImage&) {},
         {{".cfg", "new cfg"}, {"Spr\\.Brask.spr", "new b"}},
         {{"Param1.txt", "old params"}, {".cfg", "new cfg"}, {"Spr\\.Brask.spr", "new b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        PackImage img;
        img.AddFile(PackImage::ROOT, "Param1.txt", "old params");
        c.installed(img);
        ASSERT_TRUE(img.WriteTo((install / "res" / "Tavu.pk2").string()));
        MakePack(patch / "Updata" / "Tavu.pk2", c.update);
        CTavuPatchDlg dlg;
        Update(dlg);
        EXPECT_TRUE(dlg.IsDone()) << Boxes().back();
        PackFiles main;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        EXPECT_EQ(main, c.merged);
    }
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
    // An update pack that is only a header.
    WriteFile(patch / "Updata" / "res" / "7.dat", "new code 7");
    PackImage headerOnly;
    headerOnly.Bytes().resize(256);
    ASSERT_TRUE(headerOnly.WriteTo((patch / "Updata" / "Music.pk2").string()));
    SRun damaged = RunPatcher(patch);
    EXPECT_EQ(damaged.status, 1) << damaged.err;
    EXPECT_NE(damaged.err.find("파일 복사 실패!"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.err.find((patch / "Updata" / "Music.pk2").string()), std::string::npos) << damaged.err;
}

// The patcher takes no arguments: --help and --version answer, anything
// else is refused with the usage and exit 2, and none of them touches the
// installation (a whole update lies ready).
TEST_F(PatchFixture, ArgumentsAnswerOrAreRefusedAndNeverUpdate)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // stdout begins with it
        const char* err;  // stderr holds it ("" for nothing at all)
    };
    const Case cases[] = {
        {{"--version"}, 0, "TavuPatch 0.", ""},
        {{"--help"}, 0, "Usage: TavuPatch\n", ""},
        {{"-h"}, 0, "Usage: TavuPatch\n", ""},
        {{"-x"}, 2, "", "TavuPatch: -x: not understood"},
        {{"--versions"}, 2, "", "TavuPatch: --versions: not understood"},
        {{"Updata"}, 2, "", "TavuPatch: Updata: not understood"},
        // Nothing may follow the ones that answer.
        {{"--help", "x"}, 2, "", "TavuPatch: x: not understood"},
        {{"--version", "-x"}, 2, "", "TavuPatch: -x: not understood"},
        {{"-h", "--version"}, 2, "", "TavuPatch: --version: not understood"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += " " + a;
        SCOPED_TRACE("TavuPatch" + line);
        TearDown();
        SetUp();
        MakeUpdate();
        const Files before = Snapshot(install);
        const SRun r = RunPatcher(patch, {0, {}, 0, c.args});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(StartsWith(r.out, c.out)) << r.out;
        if (*c.err == '\0') {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("Usage: TavuPatch\n"), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "");
        }
        EXPECT_EQ(ChangedSince(before, install), std::vector<std::string>{});
    }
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
        RunPatcher(patch, {at, {}, 0, {}});
        ExpectEveryInstalledFileOldOrNew();
        SRun again = RunPatcher(patch);
        ASSERT_EQ(again.status, 0) << again.err;
        PackFiles main;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        EXPECT_EQ(main, Merged(oldMain, newMain));
    }
}

// SIGTERM or SIGINT at any point of an update (raised at the N-th file
// operation of the patcher, N over the whole run): the patcher ends with 143
// or 130 after the step under way, leaving nothing half made: every
// installed file old or new, no temporary file beside them, the copies done
// in order and no pack merged before them.  A rerun completes the update
// (tried once for a stop in the check, among the copies and in a merge).
TEST_F(PatchFixture, EndedBySignalStopsAfterTheStepUnderWay)
{
    if (!fs::exists(TAVU_SIGNAL_AFTER_CALLS_LIB))
        GTEST_SKIP() << "the signal preload library is not built";
    std::vector<std::string> copies{"Tavu"};
    for (int i = 0; i < 30; ++i)
        copies.push_back("res/" + std::to_string(i) + ".dat");
    int stopped = 0;
    // Where the stops came: in the check (nothing changed), among the
    // copies, and in a merge (a pack holds part of the update).
    std::set<std::string> stops;
    for (int at = 0, run = 0;; at += 7, ++run) {
        const int sig = run % 2 == 0 ? SIGTERM : SIGINT;
        SCOPED_TRACE("signal " + std::to_string(sig) + " at file operation " + std::to_string(at));
        ASSERT_LT(at, 5000) << "the update never completed";
        TearDown();
        SetUp();
        MakeUpdate();
        const SRun r = RunPatcher(patch, {0,
                                          {{"LD_PRELOAD", TAVU_SIGNAL_AFTER_CALLS_LIB},
                                           {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                           {"SIGNAL_AFTER_CALLS", std::to_string(at)},
                                           {"SIGNAL_NUMBER", std::to_string(sig)}},
                                          0,
                                          {}});
        if (r.status == 0)
            break;  // past the last operation: no signal came
        ++stopped;
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        EXPECT_NE(r.err.find("TavuPatch: ended by signal " + std::to_string(sig)), std::string::npos) << r.err;
        ExpectEveryInstalledFileOldOrNew();
        std::vector<std::string> left;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(install))
            if (e.path().extension() == ".tavu-new")
                left.push_back(e.path().string());
        EXPECT_EQ(left, std::vector<std::string>{});
        size_t copied = 0;
        while (copied < copies.size() && StartsWith(ReadFile(install / copies[copied]), "new "))
            ++copied;
        for (size_t i = copied; i < copies.size(); ++i) {
            EXPECT_TRUE(StartsWith(ReadFile(install / copies[i]), "old ")) << copies[i] << " copied out of order";
        }
        PackFiles music, main;
        ASSERT_TRUE(ReadPack(install / "res" / "music.pk2", &music));
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        const bool packsOld = music == oldMusic && main == oldMain;
        if (!packsOld) {
            EXPECT_EQ(copied, copies.size()) << "a pack merged before the copies were done";
        }
        const char* phase = copied == 0 && packsOld            ? "check"
                            : copied < copies.size()           ? "copies"
                            : main != Merged(oldMain, newMain) ? "merge"
                                                               : "end";
        // The first stop of each phase is run again, which completes it.
        if (!stops.insert(phase).second)
            continue;
        SRun again = RunPatcher(patch);
        ASSERT_EQ(again.status, 0) << again.err;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
        EXPECT_EQ(main, Merged(oldMain, newMain));
    }
    EXPECT_GT(stopped, 10);
    stops.erase("end");
    EXPECT_EQ(stops, (std::set<std::string>{"check", "copies", "merge"}));
}

// SIGTERM or SIGINT while the patcher starts, before its main: raised in
// the start-up code of a library it links, or sent from outside as soon as
// the patcher's handler is in.  It is noted as one that comes later is: the
// patcher ends with 143 or 130 and says so, and nothing is changed; also
// when it was only asked for its version, and while it loads the SDL
// backend's module for its dialog (on a display that is not there).
TEST_F(PatchFixture, ASignalWhileItStartsEndsItAsOneLaterDoes)
{
    if (!fs::exists(TAVU_SIGNAL_AFTER_CALLS_LIB))
        GTEST_SKIP() << "the signal preload library is not built";
    struct Case {
        const char* name;
        int sig;
        bool fromOutside;
        std::vector<std::string> args;
        bool onSdl = false;
    };
    const Case cases[] = {
        {"SIGTERM in start-up code", SIGTERM, false, {}},
        {"SIGINT in start-up code", SIGINT, false, {}},
        {"SIGINT in start-up code, --version", SIGINT, false, {"--version"}},
        {"SIGTERM from outside", SIGTERM, true, {}},
        {"SIGINT from outside", SIGINT, true, {}},
        {"SIGTERM from outside, on SDL", SIGTERM, true, {}, true},
    };
    const fs::path module = fs::path(TAVU_BIN_DIR) / "libTavuSdlBackend.so";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        const Files before = Snapshot(install);
        SRunOptions options;
        options.args = c.args;
        if (c.onSdl) {
            if (!fs::exists(module))
                continue;  // no SDL backend built
            fs::copy_file(module, patch / module.filename());
            options.env = {
                {"TAVU_PLATFORM", "sdl"}, {"DISPLAY", ":tavu-no-display"}, {"XDG_RUNTIME_DIR", patch.string()}};
        }
        if (c.fromOutside) {
            options.signalOnceCaught = c.sig;
        } else {
            options.env = {{"LD_PRELOAD", TAVU_SIGNAL_AFTER_CALLS_LIB},
                           {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                           {"SIGNAL_AT_START", "1"},
                           {"SIGNAL_NUMBER", std::to_string(c.sig)}};
        }
        const SRun r = RunPatcher(patch, options);
        EXPECT_EQ(r.status, 128 + c.sig) << r.err;
        EXPECT_NE(r.err.find("TavuPatch: ended by signal " + std::to_string(c.sig)), std::string::npos) << r.err;
        if (c.fromOutside) {
            // It may have come once the update was under way: every file
            // old or new then.
            ExpectEveryInstalledFileOldOrNew();
        } else {
            EXPECT_EQ(ChangedSince(before, install), std::vector<std::string>{});
        }
    }
}

// Runs the patcher on a fresh installation with a fault set up by the
// preloaded cut-off after 0, 1, 2 ... operations, until one run completes
// (the fault then comes too late to matter); after each run every installed
// file must hold its old or its new bytes, then `after` looks further.
// Returns the count at which the run completed.
int SweepFaults(PatchFixture& f, const std::function<std::vector<std::pair<std::string, std::string>>(int)>& fault,
                const std::function<void(const SRun&)>& after)
{
    int completed = -1;
    for (int cut = 0; cut < 300 && completed < 0; ++cut) {
        SCOPED_TRACE("the fault after " + std::to_string(cut) + " operations");
        f.TearDown();
        f.SetUp();
        f.MakeUpdate();
        std::vector<std::pair<std::string, std::string>> env = {{"LD_PRELOAD", TAVU_WRITE_CUTOFF_LIB},
                                                                {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
        for (const auto& e : fault(cut))
            env.push_back(e);
        const SRun r = RunPatcher(f.patch, {0, env, 0, {}});
        if (r.status == 0) {
            completed = cut;
        } else {
            EXPECT_EQ(r.status, 1) << r.err;
        }
        f.ExpectEveryInstalledFileOldOrNew();
        after(r);
    }
    return completed;
}

// A write into an installed pack that fails part-way (the disk full for
// one write, at any write of the merges, or a file-size limit): the update
// fails, every file of the installed packs keeps its old bytes or has all
// its new ones, and a rerun completes.
TEST_F(PatchFixture, FailedWritesDuringAMergeKeepTheInstalledFiles)
{
    if (!fs::exists(TAVU_WRITE_CUTOFF_LIB))
        GTEST_SKIP() << "the write cut-off library is not built";
    const int completed = SweepFaults(
        *this,
        [](int cut) {
            return std::vector<std::pair<std::string, std::string>>{
                {"WRITE_CUTOFF_AFTER", std::to_string(cut)}, {"WRITE_CUTOFF_ERRNO", "28"}, {"WRITE_CUTOFF_FAILS", "1"}};
        },
        [&](const SRun& r) {
            if (r.status != 0) {
                EXPECT_NE(r.err.find("파일 복사 실패!"), std::string::npos) << r.err;
            }
            SRun again = RunPatcher(patch);
            ASSERT_EQ(again.status, 0) << again.err;
            PackFiles main;
            ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &main));
            EXPECT_EQ(main, Merged(oldMain, newMain));
        });
    EXPECT_GT(completed, 0);
}

// ulimit -f, with SIGXFSZ at its default as a shell leaves it, at limits
// from below the size of the installed packs to above what the update
// makes of them: the patcher is never ended by the signal; a write that
// goes past the limit fails the update (exit 1) with the installed pack it
// went to and the system's reason, every installed file is old or new, and
// a rerun without the limit completes.
TEST_F(PatchFixture, UnderAFileSizeLimitTheFailedWriteIsNamedWithItsReason)
{
    const rlim_t music = fs::file_size(install / "res" / "music.pk2");
    const rlim_t main = fs::file_size(install / "res" / "Tavu.pk2");
    std::vector<rlim_t> limits{music / 2, music + 1,   music + 5000,  music + 12000,  main - 100,
                               main + 1,  main + 3000, main + 300000, main + 1400000, main + 4000000};
    std::set<std::string> failedPacks;
    bool completed = false;
    for (const rlim_t limit : limits) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " bytes");
        TearDown();
        SetUp();
        MakeUpdate();
        const SRun r = RunPatcher(patch, {0, {}, limit, {}});
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << r.err;
        if (r.status == 0) {
            completed = true;
            EXPECT_NE(r.err.find("업데이트 완료"), std::string::npos) << r.err;
        } else {
            EXPECT_NE(r.err.find("파일 복사 실패!"), std::string::npos) << r.err;
            bool named = false;
            for (const char* pack : {"music.pk2", "Tavu.pk2"}) {
                const std::string line = "TavuPatch: " + (install / "res" / pack).string() + ": ";
                const size_t at = r.err.find(line);
                if (at == std::string::npos)
                    continue;
                named = true;
                failedPacks.insert(pack);
                const std::string rest = r.err.substr(at, r.err.find('\n', at) - at);
                EXPECT_NE(rest.find("File too large"), std::string::npos) << rest;
            }
            EXPECT_TRUE(named) << "no installed pack named in\n" << r.err;
        }
        ExpectEveryInstalledFileOldOrNew();
        SRun again = RunPatcher(patch);
        ASSERT_EQ(again.status, 0) << again.err;
        PackFiles now;
        ASSERT_TRUE(ReadPack(install / "res" / "Tavu.pk2", &now));
        EXPECT_EQ(now, Merged(oldMain, newMain));
    }
    EXPECT_EQ(failedPacks, (std::set<std::string>{"music.pk2", "Tavu.pk2"}));
    EXPECT_TRUE(completed) << "no limit was high enough for the whole update";
}

// A read of the update pack that fails part-way through a merge (after the
// checks before the first copy went well, or while they run): the update
// fails and every installed file keeps its old bytes or has all its new
// ones.
TEST_F(PatchFixture, FailedReadsOfTheUpdateKeepTheInstalledFiles)
{
    if (!fs::exists(TAVU_WRITE_CUTOFF_LIB))
        GTEST_SKIP() << "the write cut-off library is not built";
    bool copied = false;  // a failure came after the program was copied
    const int completed = SweepFaults(
        *this,
        [&](int cut) {
            return std::vector<std::pair<std::string, std::string>>{
                {"READ_CUTOFF_FILE", fs::canonical(patch / "Updata" / "Tavu.pk2").string()},
                {"READ_CUTOFF_AFTER", std::to_string(cut)}};
        },
        [&](const SRun& r) { copied = copied || (r.status != 0 && ReadFile(install / "Tavu") == "new program"); });
    EXPECT_GT(completed, 0);
    EXPECT_TRUE(copied) << "no read failed during a merge";
}
