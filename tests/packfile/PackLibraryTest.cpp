// The library as hosts see it: two exports, the version check, object types,
// and reports through the callback or a box.
#include "PackTestSupport.h"
#include "platform/host/Module.h"

namespace {

class PackLibraryTest : public PackTest {};

TEST_F(PackLibraryTest, ExportsOnlyTheFactoryFunctions)
{
    void* h = plat::Module::LoadLibrary(Library().Path());
    ASSERT_NE(h, nullptr);
    EXPECT_NE(plat::Module::GetProcAddress(h, "VekDllCreateObject"), nullptr);
    EXPECT_NE(plat::Module::GetProcAddress(h, "VekDllReleaseObject"), nullptr);
    // Neither the library's classes nor the platform code linked into it.
    for (const char* hidden : {"_ZN16CPackFileManager4OpenEPKcii", "_ZTV16CPackFileManager",
                               "_ZN4plat17MessageBoxService4ShowEPvPKcS3_j", "_ZN4plat8Settings3GetEPKc"})
        EXPECT_EQ(plat::Module::GetProcAddress(h, hidden), nullptr) << hidden;
    plat::Module::FreeLibrary(h);
}

TEST_F(PackLibraryTest, WrongVersionShowsTheVersionBoxAndGivesNull)
{
    IFileManager* fm = reinterpret_cast<IFileManager*>(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Library().CreateObject(FM_TYPE_PACK, &fm, 0x1001), 0);
    std::string box = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fm, nullptr);
    // The first line names the library's version, the second the caller's.
    EXPECT_NE(box.find("Invalid Version(VekFileManager.dll)\nDll Version(1002)\nNecessary Version(1001)"),
              std::string::npos)
        << box;
}

TEST_F(PackLibraryTest, TypesAndRelease)
{
    IFileManager* fm = reinterpret_cast<IFileManager*>(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Library().CreateObject(3, &fm, FILE_MANAGER_VERSION), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(fm, nullptr);

    IFileManager* pack = Library().Create(FM_TYPE_PACK);
    IFileManager* disk = Library().Create(FM_TYPE_DISK);
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(pack->GetType(), FM_TYPE_PACK);
    EXPECT_EQ(disk->GetType(), FM_TYPE_DISK);
    EXPECT_EQ(pack->GetVersion(), 0x1002);
    EXPECT_FALSE(pack->IsOpen());
    EXPECT_TRUE(disk->IsOpen());
    // The host program's folder and name.
    EXPECT_EQ(std::string(pack->GetModuleName()), "packfile_tests");
    EXPECT_EQ(std::filesystem::path(pack->GetModuleFolder()) / "packfile_tests",
              std::filesystem::path(std::string(TAVU_BIN_DIR) + "/../tests/packfile_tests").lexically_normal());
    EXPECT_EQ(Library().ReleaseObject(pack), 0);
    EXPECT_EQ(Library().ReleaseObject(disk), 0);
    EXPECT_EQ(Library().ReleaseObject(nullptr), 0);
}

TEST_F(PackLibraryTest, CheckVersionReportsThroughTheCallback)
{
    IFileManager* fm = Make();
    EXPECT_EQ(fm->CheckVersion(0x1002), 1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(fm->CheckVersion(0x1003), 0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].kind, FMCB_USAGE);
    EXPECT_EQ(Reports()[0].text, "Dll Version(1002)\nNecessary Version(1003)");
}

TEST_F(PackLibraryTest, CallbackDecidesWhetherABoxAppears)
{
    IFileManager* fm = Make();
    // Silent: the callback answers nonzero.
    testing::internal::CaptureStderr();
    EXPECT_EQ(fm->OpenFile("x.txt", GENERIC_READ, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Boxes: the callback answers 0; the caption of a failed open is its path.
    Answer() = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fm->OpenFile("x.txt", GENERIC_READ, 0), -1);
    EXPECT_EQ(fm->GetFileSize(-1, nullptr), 0u);
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find("[message box] x.txt\n없는 파일을 열기 시도 했다."), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("[message box] x.txt\n유효하지 않은 파일 객체 이다."), std::string::npos) << boxes;
    // Without a callback every report is a box; one without a caption of its
    // own says whose it is.
    fm->SetCallback(nullptr);
    testing::internal::CaptureStderr();
    fm->CloseFile(77);
    IFileManager* disk = Make(FM_TYPE_DISK);
    disk->SetCallback(nullptr);
    disk->CloseFile(77);
    boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find("[message box] VekFileManager\n닫기 시도한 객체가 존재 하지 않습니다."), std::string::npos)
        << boxes;
    EXPECT_EQ(boxes.find("[message box] \n"), std::string::npos) << boxes;
}

TEST_F(PackLibraryTest, ProgressNeverShowsABox)
{
    IFileManager* fm = Make();
    ASSERT_TRUE(fm->Create(Path("p.pk2").c_str(), 0));
    WriteHostFile(Path("a.bin"), std::string(5000, 'a'));
    Answer() = 0;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(fm->ImportFile(m_dir.string().c_str(), "Z:\\", "a.bin", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Texts(FMCB_FILE), std::vector<std::string>{"a.bin"});
}

}  // namespace
