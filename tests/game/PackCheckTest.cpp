// The start-up check of the data set's packs through the loaded library:
// every damage the library's walk finds refuses the pack, naming what is
// damaged, including what no search shows.
#include <gtest/gtest.h>

#include <string>

#include "game/CPackCheck.h"
#include "packfile/CFileManagerLoader.h"
#include "packfile/IFileManager.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/pack/PackImage.h"

namespace {

TEST(PackCheck, EveryDamageTheWalkFindsRefusesThePack)
{
    CFileManagerLoader loader;
    ASSERT_TRUE(loader.Load(TAVU_BIN_DIR)) << loader.Error();
    ScratchDir scratch("pack-check-");
    struct Case {
        const char* what;
        void (*damage)(PackImage&, uint64_t spr, uint64_t file);
        const char* why;  // "" for a sound pack
    };
    const Case cases[] = {
        {"sound", [](PackImage&, uint64_t, uint64_t) {}, ""},
        {"a file of unknown type", [](PackImage& img, uint64_t, uint64_t file) { img.Put8(file, 130); },
         "is damaged ((Z:\\Spr\\a.spr) 알수 없는 종류(130)의 항목이다.)"},
        {"a folder of unknown type",
         [](PackImage& img, uint64_t, uint64_t) { img.Put8(PackImage::EntryAt(PackImage::ROOT, 1), 9); },
         "is damaged ((Z:\\Spr) 알수 없는 종류(9)의 항목이다.)"},
        {"data past the end", [](PackImage& img, uint64_t, uint64_t file) { img.Put32(file + 114, 1u << 24); },
         "is damaged ((Z:\\Spr\\a.spr) 파일 데이터가 팩을 벗어 났다.)"},
        {"data over a folder block",
         [](PackImage& img, uint64_t spr, uint64_t) {
             img.PutEntry(img.FreeEntry(PackImage::ROOT), PACK_OBJ_FILE, "over.txt", spr + 640, 64);
         },
         "is damaged ((Z:\\Spr\\, Z:\\over.txt) 팩의 영역이 서로 겹친다.)"},
        // The walk passes over a folder whose name begins with "."; the game
        // looks up no name in one, but the layout check looks into it too.
        {"a sound folder .mods",
         [](PackImage& img, uint64_t spr, uint64_t) { img.AddFile(img.AddFolder(spr, ".mods"), "b.spr", "b"); }, ""},
        {"damage in a folder .mods",
         [](PackImage& img, uint64_t spr, uint64_t) {
             img.Put8(img.AddFile(img.AddFolder(spr, ".mods"), "b.spr", "b"), 130);
         },
         "is damaged ((Z:\\Spr\\.mods\\b.spr) 알수 없는 종류(130)의 항목이다.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackImage img;
        const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
        const uint64_t file = img.AddFile(spr, "a.spr", std::string(3000, 'a'));
        img.AddFile(PackImage::ROOT, "Param1.txt", "params");
        c.damage(img, spr, file);
        const std::string path = (scratch.path / "Tavu.pk2").string();
        ASSERT_TRUE(img.WriteTo(path));
        IFileManager* fm = loader.Create(FM_TYPE_PACK);
        ASSERT_NE(fm, nullptr);
        std::string why = "unchanged";
        EXPECT_EQ(CPackCheck::OpenAndWalk(fm, path, &why), c.why[0] == '\0');
        EXPECT_EQ(why, c.why);
        fm->Close();
        loader.ReleaseObject(fm);
    }
}

}  // namespace
