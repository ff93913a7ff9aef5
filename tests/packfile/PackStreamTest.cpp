// The buffered stream record over a pack file and over a disk file.
#include "PackTestSupport.h"

namespace {

class PackStreamTest : public PackTest {
protected:
    // Creates s.pk2 holding the bytes as Bgm\song.mp3; it uses EXPECT rather than ASSERT, so a
    // failed step does not stop the test here but shows up in the test's later checks.
    IFileManager* PackWith(const std::string& bytes)
    {
        IFileManager* fm = Make();
        EXPECT_TRUE(fm->Create(Path("s.pk2").c_str(), 0));
        EXPECT_TRUE(PutFile(fm, "Bgm\\song.mp3", bytes));
        return fm;
    }
    static std::string Pattern(size_t n)
    {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i)
            s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return s;
    }
    // Moves the pointer by 0 from FILE_CURRENT, so it only reports where the underlying file
    // stands.
    static int Position(SPackStream& s) { return s.pOwner->SetFilePointer(s.nFileId, 0, FILE_CURRENT); }
};

TEST_F(PackStreamTest, ReadsThroughTheBuffer)
{
    std::string bytes = Pattern(20000);
    IFileManager* fm = PackWith(bytes);
    SPackStream s;
    PackStreamInit(&s);
    ASSERT_TRUE(fm->OpenFileStream(&s, "Bgm\\song.mp3", GENERIC_READ, 0));
    EXPECT_EQ(s.pOwner, fm);
    EXPECT_EQ(s.bOpen, 1);
    EXPECT_EQ(s.bWrite, 0);
    EXPECT_EQ(s.pCur, s.pEnd);  // empty: the first read refills
    // 10,000 bytes: 8192 straight into the destination, then a refill for 1808.
    std::string got(10000, '\0');
    EXPECT_EQ(PackStreamRead(&s, got.data(), 10000), 10000u);
    EXPECT_EQ(got, bytes.substr(0, 10000));
    // The refill loads a whole 4096-byte buffer and takes 1808 bytes, leaving 2288 unread, so the
    // file pointer sits at 12288.
    EXPECT_EQ(s.pCur - s.buf, 1808);
    EXPECT_EQ(s.pEnd - s.buf, 4096);
    EXPECT_EQ(Position(s), 8192 + 4096);
    // Realigning gives back the buffered bytes not taken.
    PackStreamRealign(&s);
    // 12288 minus the 2288 untaken bytes gives 10000, and the buffer is left empty.
    EXPECT_EQ(Position(s), 10000);
    EXPECT_EQ(s.pCur, s.pEnd);
    // Small reads, across the end of the file.
    std::string rest;
    char c[3];
    uint32_t n;
    // A read returns 0 only at the end; the final call returns 1 byte, since 10000 = 3*3333+1.
    while ((n = PackStreamRead(&s, c, 3)) > 0)
        rest.append(c, n);
    EXPECT_EQ(rest, bytes.substr(10000));
    EXPECT_EQ(PackStreamRewind(&s), 0);
    EXPECT_EQ(PackStreamRead(&s, got.data(), 5), 5u);
    EXPECT_EQ(got.substr(0, 5), bytes.substr(0, 5));
    PackStreamClose(&s);
    EXPECT_EQ(s.nFileId, -1);
    EXPECT_EQ(fm->GetOpenFileCount(), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PackStreamTest, CloseAfterTakingPartOfARefill)
{
    IFileManager* fm = PackWith(Pattern(9000));
    SPackStream s;
    PackStreamInit(&s);
    ASSERT_TRUE(fm->OpenFileStream(&s, "Bgm\\song.mp3", GENERIC_READ, 0));
    char b[100];
    EXPECT_EQ(PackStreamRead(&s, b, 100), 100u);
    // Even a 100-byte read refills the whole buffer; realigning then gives back 3996 bytes.
    EXPECT_EQ(Position(s), 4096);
    int id = s.nFileId;
    PackStreamRealign(&s);
    EXPECT_EQ(fm->SetFilePointer(id, 0, FILE_CURRENT), 100);
}

TEST_F(PackStreamTest, FailedOpenKeepsNoFile)
{
    IFileManager* fm = PackWith("x");
    SPackStream s;
    PackStreamInit(&s);
    EXPECT_FALSE(fm->OpenFileStream(&s, "Bgm\\none.mp3", GENERIC_READ, 0));
    EXPECT_EQ(s.nFileId, -1);
    // A failed open leaves bOpen set but no file id, so read returns 0, rewind returns -1 and
    // close reports nothing.
    EXPECT_EQ(s.bOpen, 1);
    // Drops the report made by the failed open.
    Reports().clear();
    char b[4];
    EXPECT_EQ(PackStreamRead(&s, b, 4), 0u);
    EXPECT_EQ(PackStreamRewind(&s), -1);
    PackStreamClose(&s);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PackStreamTest, WritesThroughTheBuffer)
{
    std::string bytes = Pattern(10000);
    IFileManager* fm = Make();
    ASSERT_TRUE(fm->Create(Path("w.pk2").c_str(), 0));
    SPackStream s;
    PackStreamInit(&s);
    ASSERT_TRUE(fm->OpenFileStream(&s, "out.bin", GENERIC_WRITE, 0));
    EXPECT_EQ(s.bWrite, 1);
    // A write stream starts with an empty buffer to fill, so pCur is at buf.
    EXPECT_EQ(s.pCur, s.buf);
    for (size_t i = 0; i < bytes.size(); i += 1000)
        EXPECT_EQ(PackStreamWrite(&s, bytes.data() + i, 1000), 1000u);
    // dwFlushed holds only the last flush: two full 4096-byte buffers went out and 1808 bytes
    // wait, which close flushes.
    EXPECT_EQ(s.dwFlushed, 4096u);
    PackStreamClose(&s);
    EXPECT_EQ(s.dwFlushed, 10000u - 8192u);
    EXPECT_EQ(GetFile(fm, "out.bin"), bytes);
}

TEST_F(PackStreamTest, StreamOverADiskFolder)
{
    std::string bytes = Pattern(7000);
    WriteHostFile(Path("song.mp3"), bytes);
    IFileManager* fm = Make(FM_TYPE_DISK);
    fm->SetUserPath(m_dir.string().c_str());
    SPackStream s;
    PackStreamInit(&s);
    ASSERT_TRUE(fm->OpenFileStream(&s, "song.mp3", GENERIC_READ, 0));
    std::string got(7000, '\0');
    EXPECT_EQ(PackStreamRead(&s, got.data(), 7000), 7000u);
    EXPECT_EQ(got, bytes);
    PackStreamClose(&s);
    EXPECT_EQ(fm->GetOpenFileCount(), 0);
}

}  // namespace
