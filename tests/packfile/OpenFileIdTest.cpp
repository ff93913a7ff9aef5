// What a pack and a disk folder answer for the id of an open file: seeks
// from each origin, inside, at and past either end, and every call that
// takes an id with an id that is not open, with the reports each gives.
#include <climits>
#include <functional>

#include "PackTestSupport.h"

namespace {

constexpr const char* INVALID = "유효하지 않은 파일 객체 이다.";
constexpr const char* NO_CLOSE = "닫기 시도한 객체가 존재 하지 않습니다.";
constexpr const char* BEFORE_START = "파일 포인터가 시작 위치를 벗어 났다.";
constexpr const char* PAST_END = "파일 포인터가 끝 위치를 벗어 났다.";
constexpr const char* BAD_METHOD = "dwMoveMethod 가 알려지지 않은 값이다.";

class OpenFileIdTest : public PackTest {
protected:
    // A read-only pack and a disk folder, each holding a.bin of ten bytes.
    IFileManager* Pack()
    {
        IFileManager* fm = Make();
        EXPECT_EQ(fm->Create(Path("p.pk2").c_str(), 0), 1);
        EXPECT_TRUE(PutFile(fm, "a.bin", "0123456789"));
        fm->Close();
        EXPECT_EQ(fm->Open(Path("p.pk2").c_str(), 0, 0), 1);
        return fm;
    }
    IFileManager* Disk()
    {
        std::filesystem::create_directories(m_dir / "root");
        WriteHostFile(Path("root/a.bin"), "0123456789");
        IFileManager* fm = Make(FM_TYPE_DISK);
        fm->SetUserPath(Path("root").c_str());
        return fm;
    }
};

TEST_F(OpenFileIdTest, SeeksFromEachOriginAndPastEitherEnd)
{
    // One open file, step by step: a refused seek leaves the position where
    // it was.  The pack keeps the position within the file and says why it
    // refuses; the disk folder, as the system's seek, goes past the end and
    // refuses silently only before the start and at 0xFFFFFFFF (the failure
    // value itself).
    const struct {
        int distance, method;
        int pack;
        const char* packReport;
        int disk;
    } steps[] = {
        {4, FILE_BEGIN, 4, nullptr, 4},
        {3, FILE_CURRENT, 7, nullptr, 7},
        {-2, FILE_CURRENT, 5, nullptr, 5},
        {0, FILE_END, 10, nullptr, 10},
        {-10, FILE_END, 0, nullptr, 0},
        {10, FILE_BEGIN, 10, nullptr, 10},
        {-1, FILE_BEGIN, -1, BEFORE_START, -1},
        {0, FILE_CURRENT, 10, nullptr, 10},
        {1, FILE_CURRENT, -1, PAST_END, 11},
        {0, FILE_CURRENT, 10, nullptr, 11},
        {-12, FILE_END, -1, BEFORE_START, -1},
        {11, FILE_BEGIN, -1, PAST_END, 11},
        {1, FILE_END, -1, PAST_END, 11},
        {0, 3, -1, BAD_METHOD, -1},
        {0, -1, -1, BAD_METHOD, -1},
        {0, FILE_CURRENT, 10, nullptr, 11},
        {INT_MAX, FILE_BEGIN, -1, PAST_END, INT_MAX},
        {INT_MAX, FILE_CURRENT, -1, PAST_END, -2},
        {1, FILE_CURRENT, -1, PAST_END, -1},
        {INT_MIN, FILE_END, -1, BEFORE_START, -1},
        {INT_MIN, FILE_CURRENT, -1, BEFORE_START, INT_MAX - 1},
    };
    for (bool pack : {true, false}) {
        IFileManager* fm = pack ? Pack() : Disk();
        int id = fm->OpenFile("a.bin", GENERIC_READ, 0);
        ASSERT_GT(id, 0);
        for (const auto& s : steps) {
            SCOPED_TRACE((pack ? "pack: " : "disk: ") + std::to_string(s.distance) + ", " + std::to_string(s.method));
            Reports().clear();
            EXPECT_EQ(fm->SetFilePointer(id, s.distance, s.method), pack ? s.pack : s.disk);
            const std::vector<std::string> told =
                pack && s.packReport != nullptr ? std::vector<std::string>{s.packReport} : std::vector<std::string>{};
            EXPECT_EQ(Texts(FMCB_USAGE), told);
            EXPECT_EQ(Reports().size(), told.size());
        }
        EXPECT_TRUE(fm->CloseFile(id));
    }
}

TEST_F(OpenFileIdTest, EveryCallWithAnIdNotOpenIsRefusedWithOneReport)
{
    using Call = std::function<std::string(IFileManager*, int)>;
    const struct {
        const char* name;
        Call call;
        std::string answer;
    } calls[] = {
        {"CloseFile", [](IFileManager* fm, int id) { return std::to_string(fm->CloseFile(id)); }, "0"},
        {"ReadFile",
         [](IFileManager* fm, int id) {
             char b[4];
             uint32_t n = 77;
             int r = fm->ReadFile(id, b, 4, &n);
             return std::to_string(r) + " " + std::to_string(n);
         },
         "0 0"},
        {"WriteFile",
         [](IFileManager* fm, int id) {
             uint32_t n = 77;
             int r = fm->WriteFile(id, "ab", 2, &n);
             return std::to_string(r) + " " + std::to_string(n);
         },
         "0 0"},
        {"GetFileSize", [](IFileManager* fm, int id) { return std::to_string(fm->GetFileSize(id, nullptr)); }, "0"},
        {"GetFileName",
         [](IFileManager* fm, int id) {
             char b[64];
             return std::to_string(fm->GetFileName(id, b, sizeof b));
         },
         "0"},
        {"GetFileTime",
         [](IFileManager* fm, int id) {
             FILETIME c{}, w{};
             return std::to_string(fm->GetFileTime(id, &c, &w));
         },
         "0"},
        {"SetFileTime",
         [](IFileManager* fm, int id) {
             FILETIME t{1, 1};
             return std::to_string(fm->SetFileTime(id, &t, &t));
         },
         "0"},
        {"SetFilePointer",
         [](IFileManager* fm, int id) { return std::to_string(fm->SetFilePointer(id, 0, FILE_BEGIN)); }, "-1"},
    };
    for (bool pack : {true, false}) {
        IFileManager* fm = pack ? Pack() : Disk();
        int closed = fm->OpenFile("a.bin", GENERIC_READ, 0);
        ASSERT_GT(closed, 0);
        ASSERT_TRUE(fm->CloseFile(closed));
        int open = fm->OpenFile("a.bin", GENERIC_READ, 0);
        ASSERT_GT(open, 0);
        // The caption of an invalid-id box: the last path that failed to open.
        EXPECT_EQ(fm->OpenFile("gone.bin", GENERIC_READ, 0), -1);
        Answer() = 0;
        for (int id : {closed, 99, 0, -1}) {
            for (const auto& c : calls) {
                SCOPED_TRACE(std::string(pack ? "pack " : "disk ") + c.name + "(" + std::to_string(id) + ")");
                Reports().clear();
                testing::internal::CaptureStderr();
                EXPECT_EQ(c.call(fm, id), c.answer);
                const std::string boxes = testing::internal::GetCapturedStderr();
                // The pack's close has a text of its own and no caption.
                const bool ownClose = pack && std::string(c.name) == "CloseFile";
                EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{ownClose ? NO_CLOSE : INVALID});
                EXPECT_EQ(Reports().size(), 1u);
                EXPECT_EQ(boxes, std::string("[message box] ") + (ownClose ? "VekFileManager" : "gone.bin") + "\n" +
                                     (ownClose ? NO_CLOSE : INVALID) + "\n[answer] OK\n");
            }
        }
        Answer() = 1;
        // The open file was not touched.
        EXPECT_EQ(fm->GetOpenFileCount(), 1);
        EXPECT_EQ(fm->SetFilePointer(open, 0, FILE_CURRENT), 0);
        EXPECT_EQ(fm->GetFileSize(open, nullptr), 10u);
        EXPECT_TRUE(fm->CloseFile(open));
    }
}

}  // namespace
