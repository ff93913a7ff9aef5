// The names the library's reports hold: a pack's names are CP949 and may
// hold any byte, the reports around them are UTF-8, and a report goes to a
// callback, a box and a terminal.  Every name in one is shown as a
// terminal can show it: UTF-8, control characters as \xhh.
#include <functional>

#include "PackTestSupport.h"
#include "platform/host/TextCodec.h"
#include "tools/lib/pack/PackImage.h"

namespace {

class PackReportNamesTest : public PackTest {};

// 한글 in CP949, and a name with a newline and a terminal escape in it.
const std::string KOREAN = "\xC7\xD1\xB1\xDB";
const std::string ODD = "a\nb\x1b[31m";
const std::string KOREAN_SHOWN = "한글";
const std::string ODD_SHOWN = "a\\x0ab\\x1b[31m";

TEST_F(PackReportNamesTest, EveryNameAReportHoldsIsShown)
{
    PackImage image;
    image.AddFile(PackImage::ROOT, KOREAN + ".txt", "k");
    // A pack made elsewhere: an entry whose name reads as a pattern.
    image.AddFile(image.AddFolder(PackImage::ROOT, "wild"), "*.spr", "w");
    ASSERT_TRUE(image.WriteTo(Path("names.pk2")));
    const std::string out = Path("out");
    std::filesystem::create_directories(out);

    struct Case {
        const char* what;
        std::function<void(IFileManager*)> before;  // what leads up to it (may be null)
        std::function<void(IFileManager*)> call;
        std::string text;     // the report, as the callback gets it
        std::string caption;  // its box's
    };
    const Case cases[] = {
        {"a delete of a name that is not there", nullptr,
         [&](IFileManager* fm) { fm->DeleteFile((KOREAN + ODD).c_str()); },
         "(" + KOREAN_SHOWN + ODD_SHOWN + ")없는 파일을 지우려고 합니다.", "VekFileManager"},
        {"a delete of an open file",
         [&](IFileManager* fm) { ASSERT_NE(fm->OpenFile((KOREAN + ".txt").c_str(), GENERIC_READ, 0), -1); },
         [&](IFileManager* fm) { fm->DeleteFile((KOREAN + ".txt").c_str()); },
         "(" + KOREAN_SHOWN + ".txt)이미 열려 있는 파일은 지울수 없습니다.", "VekFileManager"},
        {"an open of a file that is not there, captioned with its path", nullptr,
         [&](IFileManager* fm) { fm->OpenFile((KOREAN + ODD).c_str(), GENERIC_READ, 0); },
         "없는 파일을 열기 시도 했다.", KOREAN_SHOWN + ODD_SHOWN},
        {"an invalid id, captioned with the path that failed last",
         [&](IFileManager* fm) { fm->OpenFile((KOREAN + ODD).c_str(), GENERIC_READ, 0); },
         [&](IFileManager* fm) { fm->GetFileSize(-1, nullptr); }, "유효하지 않은 파일 객체 이다.",
         KOREAN_SHOWN + ODD_SHOWN},
        {"a write whose lookup finds a pattern first", nullptr,
         [&](IFileManager* fm) { fm->CreateWriteFile(("wild\\" + KOREAN + ".spr").c_str(), 1); },
         "(" + KOREAN_SHOWN + ".spr)를 찾으면 검색 패턴인 이름의 항목(*.spr)이 먼저 찾아진다.", "VekFileManager"},
        {"an export of a name no disk file can have", nullptr,
         [&](IFileManager* fm) { fm->ExportFile("Z:\\", out.c_str(), (KOREAN + "/" + ODD).c_str(), 0); },
         "(" + KOREAN_SHOWN + "/" + ODD_SHOWN + ") 쓸수 없는 이름이다.", "VekFileManager"},
        // A disk name (UTF-8) with an escape, and bytes that are no UTF-8.
        {"an import of a disk name the pack cannot hold", nullptr,
         [&](IFileManager* fm) { fm->ImportFile(out.c_str(), "Z:\\", "\x1b[2J\xF0\x9F\x98\x80\xFF.txt", true); },
         "(\\x1b[2J\xF0\x9F\x98\x80\xEF\xBF\xBD.txt) 팩에 넣을수 없는 이름이다: its bytes are neither UTF-8 nor "
         "CP949 (byte 0xFF at 8)",
         "VekFileManager"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int answer : {1, 0}) {
            for (IFileManager* old : m_objects)
                old->Close();
            IFileManager* fm = Make();
            ASSERT_EQ(fm->Open(Path("names.pk2").c_str(), 0, 1), 1);
            Answer() = 1;
            if (c.before)
                c.before(fm);
            Reports().clear();
            Answer() = answer;
            testing::internal::CaptureStderr();
            c.call(fm);
            const std::string boxes = testing::internal::GetCapturedStderr();
            EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{c.text});
            if (answer == 0)
                EXPECT_EQ(boxes, "[message box] " + c.caption + "\n" + c.text + "\n[answer] OK\n");
            else
                EXPECT_EQ(boxes, "");
        }
    }
}

}  // namespace
