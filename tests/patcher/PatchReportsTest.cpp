// What the patcher says when a pack is held by another program, when the
// update or the installation holds two names it takes for one, and how it
// shows the installed folder the settings store names.
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "PatchFixture.h"
#include "patcher/CTavuPatchDlg.h"
#include "platform/host/TextCodec.h"
#include "tests/support/ChildProcess.h"

namespace {

bool Begins(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

}  // namespace

// A pack another program has open: the one box names the update pack being
// merged or checked and says why, and nothing of the installation changes.
TEST_F(PatchFixture, AHeldPackIsNamedWithItsReasonAndItsUpdatePack)
{
    struct Case {
        const char* name;
        bool installed;    // the installed pack (else the update's)
        const char* pack;  // the update pack of that name
        bool duringMerge;  // held once the check has passed (else from the start)
    };
    const Case cases[] = {
        {"the installed main pack, from the start", true, "Tavu.pk2", false},
        {"the update's main pack, from the start", false, "Tavu.pk2", false},
        {"the installed music pack, once checked", true, "Music.pk2", true},
        {"the update's music pack, once checked", false, "Music.pk2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        const fs::path update = patch / "Updata" / c.pack;
        const fs::path held =
            c.installed ? install / "res" / (c.pack == std::string("Music.pk2") ? "music.pk2" : c.pack) : update;
        // The game reads the installed packs; a tool writing the update pack
        // holds it alone.
        auto hold = [&] {
            IFileManager* other = loader.Create(FM_TYPE_PACK);
            EXPECT_TRUE(other->Open(held.c_str(), 0, c.installed ? 0 : 1));
            return std::unique_ptr<IFileManager, std::function<void(IFileManager*)>>(
                other, [this](IFileManager* fm) { loader.ReleaseObject(fm); });
        };
        const Files before = Snapshot(install);
        CTavuPatchDlg dlg;
        std::string detail;
        if (c.duringMerge) {
            Start(dlg);
            ASSERT_TRUE(dlg.CheckUpdate());
            auto holder = hold();
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(dlg.MergePack(c.pack));
            ::testing::internal::GetCapturedStderr();
            detail = dlg.FailureDetail();
        } else {
            auto holder = hold();
            Update(dlg);
            EXPECT_FALSE(dlg.IsDone());
            ASSERT_EQ(Boxes().size(), 1u) << "the library's own box came too";
            ASSERT_TRUE(Begins(Boxes()[0], "파일 복사 실패!\n")) << Boxes()[0];
            detail = Boxes()[0].substr(Boxes()[0].find('\n') + 1);
        }
        EXPECT_TRUE(Begins(detail, update.string() + "\n")) << detail;
        EXPECT_NE(detail.find(held.string() + " cannot be opened"), std::string::npos) << detail;
        EXPECT_NE(detail.find("another program holds it"), std::string::npos) << detail;
        EXPECT_EQ(ChangedSince(before, install), std::vector<std::string>{});
    }
}

// Two names the patcher takes for one, in the update or among the installed
// packs: refused before anything changes, the box naming the folder and both
// names (before, one was taken and the other passed over without a word).
TEST_F(PatchFixture, TwoNamesTakenForOneAreRefusedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* box;
        std::function<std::string()> said;  // in this installation's folders
    };
    const Case cases[] = {
        {"Tavu.pk2 and tavu.pk2 in Updata",
         [&] { fs::copy_file(patch / "Updata" / "Tavu.pk2", patch / "Updata" / "tavu.pk2"); }, "파일 복사 실패!",
         [&] { return (patch / "Updata").string() + " holds both Tavu.pk2 and tavu.pk2"; }},
        {"music.pk2 and MUSIC.PK2 in Updata, neither as the patcher spells it",
         [&] {
             fs::rename(patch / "Updata" / "Music.pk2", patch / "Updata" / "music.pk2");
             fs::copy_file(patch / "Updata" / "music.pk2", patch / "Updata" / "MUSIC.PK2");
         },
         "파일 복사 실패!", [&] { return (patch / "Updata").string() + " holds both MUSIC.PK2 and music.pk2"; }},
        {"Music.pk2 and music.pk2 installed",
         [&] { fs::copy_file(install / "res" / "music.pk2", install / "res" / "Music.pk2"); }, "파일 복사 실패!",
         [&] { return (install / "res").string() + " holds both Music.pk2 and music.pk2"; }},
        {"a program Tavu and tavu", [&] { WriteFile(patch / "Updata" / "tavu", "another program"); },
         "파일 복사를 실패 하였습니다.", [&] { return (patch / "Updata").string() + " holds both Tavu and tavu"; }},
        {"a folder res and RES", [&] { WriteFile(patch / "Updata" / "RES" / "0.dat", "other code"); },
         "파일 복사를 실패 하였습니다.", [&] { return (patch / "Updata").string() + " holds both RES and res"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        MakeUpdate();
        c.make();
        const Files before = Snapshot(install);
        CTavuPatchDlg dlg;
        const std::string err = Update(dlg);
        EXPECT_FALSE(dlg.IsDone());
        EXPECT_TRUE(dlg.HasFailed());
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_TRUE(Begins(Boxes()[0], std::string(c.box) + "\n")) << Boxes()[0];
        EXPECT_NE(Boxes()[0].find(c.said()), std::string::npos) << Boxes()[0];
        EXPECT_NE(err.find(c.said()), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
        EXPECT_EQ(ChangedSince(before, install), std::vector<std::string>{});
    }
}

// The installed folder comes from the settings store and may hold any
// bytes: the headless patcher says it once, labelled, shown as a name is
// (control bytes as \xhh, no byte that is not UTF-8), and names the files
// it copies within it.
TEST_F(PatchFixture, TheInstalledFolderIsSaidOnceAndShownAsANameIs)
{
    const std::string odd = "inst \x1b[31mred\x1b[0m \xff\xfe end";
    const fs::path oddInstall = root / odd;
    fs::rename(install, oddInstall);
    install = oddInstall;
    WriteFile(root / "registry", "Software\\Nalvex\\Tavu\\InstallPath=" + install.string() + "\n");
    MakeUpdate();
    fs::copy_file(fs::path(TAVU_BIN_DIR) / "TavuPatch", patch / "TavuPatch");
    const std::string out = (root / "out").string(), err = (root / "err").string();
    ChildProcess patcher({(patch / "TavuPatch").string()}, {"TAVU_PLATFORM=headless"}, out, err);
    ASSERT_TRUE(patcher.WaitExit());
    const std::string said = ChildProcess::ReadFile(err);
    EXPECT_EQ(patcher.Ended(), "exit 0") << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_TRUE(plat::TextCodec::IsValidUtf8(said)) << said;
    const std::string shown = plat::TextCodec::ToShown(install.string(), plat::TextEncoding::Utf8);
    const std::string label = "TavuPatch: the installed game: " + shown + "\n";
    EXPECT_NE(said.find(label), std::string::npos) << said;
    std::size_t count = 0;
    for (std::size_t at = said.find(shown); at != std::string::npos; at = said.find(shown, at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << said;
    EXPECT_NE(said.find("TavuPatch: copying Tavu\n"), std::string::npos) << said;
    EXPECT_NE(said.find("TavuPatch: copying res/29.dat\n"), std::string::npos) << said;
    EXPECT_NE(said.find("TavuPatch: merging Tavu.pk2 into res/Tavu.pk2\n"), std::string::npos) << said;
    EXPECT_EQ(ReadFile(install / "Tavu"), "new program");
}
