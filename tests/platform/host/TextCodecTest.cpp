// Names into the packs' code page: every character into its own CP949 code,
// or a refusal naming the one that has none; never a character dropped or
// changed for another while the conversion reports success.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/host/TextCodec.h"

using plat::TextCodec;
using plat::TextEncoding;

TEST(TextCodecNames, CharactersWithoutACp949CodeAreRefusedByName)
{
    const struct {
        const char* utf8;
        char32_t lacking;
    } refused[] = {
        {"emoji\xF0\x9F\x98\x80.txt", 0x1F600},  // an emoji
        {"cafe\xCC\x81.txt", 0x301},             // a combining accent
        {"zw\xE2\x80\x8B.txt", 0x200B},          // a zero-width space
        {"a\xF3\xA0\x80\xA2"
         "b.txt",
         0xE0022},                     // a tag character, which the converter drops
        {"\xEF\xBF\xBD.txt", 0xFFFD},  // the replacement character itself
        {"\xC2\xA5.txt", 0xA5},        // a yen sign (CP949 has only the full-width one)
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.utf8);
        std::string out = "untouched";
        char32_t lacking = 0;
        EXPECT_FALSE(TextCodec::Utf8ToCp949(c.utf8, &out, &lacking));
        EXPECT_EQ(out, "untouched");
        EXPECT_EQ(lacking, c.lacking);
        std::string problem;
        EXPECT_FALSE(TextCodec::NameToCp949(c.utf8, &out, &problem));
        EXPECT_EQ(out, "untouched");
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.lacking));
        EXPECT_EQ(problem, std::string(code) + " has no code in CP949, the pack's code page");
    }
    // What CP949 holds is converted, and reads back as typed.
    for (const char* utf8 : {"", "plain.txt", "효과\\소리.txt", "가¡", "tab\there"}) {
        SCOPED_TRACE(utf8);
        std::string out;
        ASSERT_TRUE(TextCodec::Utf8ToCp949(utf8, &out));
        EXPECT_EQ(TextCodec::Decode(out, TextEncoding::Cp949), TextCodec::Decode(utf8));
    }
    std::string out;
    ASSERT_TRUE(TextCodec::NameToCp949("굴림", &out));
    EXPECT_EQ(out, "\xB1\xBC\xB8\xB2");
}

// Bytes that are no UTF-8 are a name as stored (an extraction writes the
// stored bytes) when they read as CP949 throughout; otherwise they are
// refused, naming the first byte UTF-8 cannot read.
TEST(TextCodecNames, BytesThatAreNoUtf8AreTakenOnlyAsWholeCp949)
{
    std::string out, problem;
    ASSERT_TRUE(TextCodec::NameToCp949("\xB1\xBC\xB8\xB2.txt", &out, &problem));
    EXPECT_EQ(out, "\xB1\xBC\xB8\xB2.txt");
    EXPECT_FALSE(TextCodec::NameToCp949("caf\xE9.txt", &out, &problem));
    EXPECT_EQ(out, "\xB1\xBC\xB8\xB2.txt");
    EXPECT_EQ(problem, "its bytes are neither UTF-8 nor CP949 (byte 0xE9 at 3)");
    EXPECT_FALSE(TextCodec::NameToCp949("name\xA2\xE8", &out, &problem));  // a pair CP949 has no character for
}

// Names shown on a terminal: a control character as \xhh in either
// encoding (C1 ones too: U+009B is a terminal's CSI, U+0085 a line break),
// so that no escape sequence gets through and a name stays one line.
TEST(TextCodecNames, ShownNamesEscapeControlCharacters)
{
    EXPECT_EQ(TextCodec::ToShown("\x1b[31mred\n", TextEncoding::Utf8), "\\x1b[31mred\\x0a");
    EXPECT_EQ(TextCodec::ToShown("\x1b\xB1\xBC", TextEncoding::Cp949), "\\x1b굴");
    EXPECT_EQ(TextCodec::ToShown("효과\x7f", TextEncoding::Utf8), "효과\\x7f");
    EXPECT_EQ(TextCodec::ToShown("abcdef", TextEncoding::Utf8, 3), "abc...");
    EXPECT_EQ(TextCodec::ToShown("\xC2\x80\xC2\x9B"
                                 "31m\xC2\x85|\xC2\x9F\xC2\xA0",
                                 TextEncoding::Utf8),
              "\\x80\\x9b31m\\x85|\\x9f\xC2\xA0");  // U+00A0 is no control character
    EXPECT_EQ(TextCodec::Cp949ToShown("\xB1\xBC\n"), "굴\\x0a");
}

// Pack names on the disk and back: every byte, and every pair that starts
// with a byte above 0x7F (a CP949 code or not), comes back as it was
// stored.  A code is written as its character in UTF-8, also where its
// bytes are UTF-8 already and would read as another character (C2 A1, 징,
// is U+00A1 in UTF-8) or as none CP949 has (C2 81, 혖, is U+0081); bytes
// that are no code are marked.
TEST(TextCodecNames, DiskNamesGiveBackEveryStoredByte)
{
    int codes = 0, utf8Codes = 0;
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < (first < 0x80 ? 1 : 256); ++second) {
            std::string stored(1, static_cast<char>(first));
            if (second > 0)
                stored += static_cast<char>(second);
            const std::string disk = TextCodec::Cp949ToDiskName(stored);
            std::string back = "untouched";
            ASSERT_TRUE(TextCodec::DiskNameToCp949(disk, &back)) << first << " " << second << ": " << disk;
            ASSERT_EQ(back, stored) << disk;
            ASSERT_TRUE(TextCodec::IsValidUtf8(disk)) << disk;
            const std::u32string read = TextCodec::Decode(stored, TextEncoding::Cp949);
            if (first >= 0x80 && read.size() == 1 && read[0] != 0xFFFD) {
                ++codes;
                utf8Codes += TextCodec::IsValidUtf8(stored) ? 1 : 0;
                ASSERT_TRUE(TextCodec::Decode(disk) == read) << disk;
            } else if (first >= 0x80) {
                ASSERT_NE(disk.find("\xEF\xBF\xBD"), std::string::npos) << disk;
            } else {
                ASSERT_EQ(disk, stored);
            }
        }
    }
    // Every code of the code page was met, among them the 1,027 whose bytes
    // are UTF-8 too.
    EXPECT_EQ(codes, 17048);
    EXPECT_EQ(utf8Codes, 1027);
}

// The marked form and what is not it: a mark stands for a byte only as
// extract writes it (two small hex digits, for a byte that is no code
// where it stands); anything else is read as any name is, and a U+FFFD
// left in it is refused.  Names of older extractions (the stored bytes
// where they are no UTF-8) are still taken.
TEST(TextCodecNames, MarkedBytesAreReadOnlyInTheFormWritten)
{
    const std::string mark = "\xEF\xBF\xBD";
    const struct {
        std::string stored, disk;
    } written[] = {
        {"\xC2\xA1.txt", "징.txt"},
        {"\xC2\xA5\xC2\xA1", "짜징"},
        {"\xC2\xBD", "쩍"},
        {"\xC2\x81.txt", "혖.txt"},
        {"ab\x80", "ab" + mark + "80"},
        {"\xA2\xE8", mark + "a2" + mark + "e8"},  // a pair the code page has no character for
        {"x\xB1", "x" + mark + "b1"},             // a lead byte at the end
        {"\xC9\x41", mark + "c9A"},               // a trail byte this lead does not take
        {"\xFF\x80\xB1\xBC", mark + "ff" + mark + "80굴"},
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.disk);
        EXPECT_EQ(TextCodec::Cp949ToDiskName(w.stored), w.disk);
        std::string back;
        ASSERT_TRUE(TextCodec::DiskNameToCp949(w.disk, &back));
        EXPECT_EQ(back, w.stored);
    }
    for (const std::string& notWritten : {mark, "ab" + mark + "8", mark + "8A", mark + "41", mark + "00", mark + "b1A",
                                          mark + "b1" + mark + "bc", "x" + mark + "zz"}) {
        SCOPED_TRACE(notWritten);
        std::string out = "untouched", problem;
        EXPECT_FALSE(TextCodec::DiskNameToCp949(notWritten, &out, &problem));
        EXPECT_EQ(out, "untouched");
        EXPECT_EQ(problem, "U+FFFD has no code in CP949, the pack's code page");
    }
    std::string out;
    ASSERT_TRUE(TextCodec::DiskNameToCp949("\xB1\xBC\xB8\xB2.txt", &out));
    EXPECT_EQ(out, "\xB1\xBC\xB8\xB2.txt");
    ASSERT_TRUE(TextCodec::DiskNameToCp949("굴림", &out));
    EXPECT_EQ(out, "\xB1\xBC\xB8\xB2");
}

// The converters a thread keeps for its texts are taken down at its end; a
// text converted after that (by the destructor of another object of the
// thread's, or of the program's at its end) still converts.
TEST(TextCodecNames, TextsConvertWhileAThreadEnds)
{
    std::string stored;
    std::u32string read;
    std::thread([&] {
        struct SAtEnd {
            std::string* stored;
            std::u32string* read;
            ~SAtEnd()
            {
                TextCodec::Utf8ToCp949("굴림", stored);
                *read = TextCodec::Decode(*stored, TextEncoding::Cp949);
            }
        };
        // Made before the thread's converters, so taken down after them.
        thread_local SAtEnd atEnd{&stored, &read};
        atEnd.read->clear();
        EXPECT_EQ(TextCodec::Cp949ToUtf8("\xB1\xBC"), "굴");
    }).join();
    EXPECT_EQ(stored, "\xB1\xBC\xB8\xB2");
    EXPECT_EQ(read, U"굴림");
}
