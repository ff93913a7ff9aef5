// Any bytes through the text decoder, as code page 949 (names and texts of
// the data) and as UTF-8: no crash, no read outside the input, at most one
// character per byte, and every undecodable sequence ends where it should,
// so that a byte that can start nothing else (a line feed) always comes out
// as itself; any bytes as a pack name written to the disk and read back, and
// folded to either case.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/TextCodec.h"

using plat::TextCodec;
using plat::TextEncoding;

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    seeds.push_back("AB\xA2\xE8xz");                       // a pair the code page has no character for
    seeds.push_back("name\xA2\xE8");                       // the same at the end of a text
    seeds.push_back("a\x81\x41\x81\x61z\x81");             // trail bytes that are letters, a lead at the end
    seeds.push_back("\xB1\xBC\xB8\xB2 \xC8\xBF\xB0\xFA");  // Korean syllables
    seeds.push_back("\xC2\xA5\xC2\xA1");                   // syllables that are also UTF-8
    seeds.push_back("\xA1 \x80\x41\xFF\xC9\xA1\xB0");      // a lead before a space, bytes that start nothing
    seeds.push_back("\xEA\xB5\xB4\xEB\xA6\xBC \xE0\xA0");  // UTF-8, and a cut sequence
    seeds.push_back(
        "a\xF3\xA0\x80\xA2"
        "b");  // a tag character, which iconv drops
    seeds.push_back(
        "ab\xEF\xBF\xBD"
        "80\xEF\xBF\xBD"
        "b1A");  // a disk name with marked bytes
    seeds.push_back(
        "\xEF\xBF\xBD"
        "8");  // a mark cut short
}

namespace {

[[noreturn]] void Fail(const char* what, std::string_view bytes)
{
    std::fprintf(stderr, "fuzz_text_codec: %s for %zu bytes:", what, bytes.size());
    for (unsigned char c : bytes)
        std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void CheckEncoding(std::string_view bytes, TextEncoding encoding)
{
    const std::u32string text = TextCodec::Decode(bytes, encoding);
    if (text.size() > bytes.size())
        Fail("more characters than bytes", bytes);
    for (char32_t c : text)
        if (!IsScalar(c))
            Fail("a decoded value that is no character", bytes);
    // A line feed is never part of another sequence: what comes before it
    // decodes as if the text ended there, and it comes out as itself.
    const std::string withBreak = std::string(bytes) + "\n" + std::string(bytes);
    const std::u32string split = TextCodec::Decode(withBreak, encoding);
    if (split != text + U"\n" + text)
        Fail("a sequence ran over a line feed", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckEncoding(bytes, TextEncoding::Cp949);
    CheckEncoding(bytes, TextEncoding::Utf8);
    if (!TextCodec::IsValidUtf8(TextCodec::Cp949ToUtf8(bytes)))
        Fail("CP949 text shown as invalid UTF-8", bytes);
    // A name typed in UTF-8 and stored in CP949 reads back as typed.
    std::string stored;
    if (TextCodec::Utf8ToCp949(bytes, &stored) &&
        TextCodec::Decode(stored, TextEncoding::Cp949) != TextCodec::Decode(bytes))
        Fail("a UTF-8 text stored as CP949 does not read back", bytes);
    // A name taken for a pack reads back as typed, or as the bytes kept.
    std::string name;
    if (TextCodec::NameToCp949(bytes, &name) &&
        TextCodec::Decode(name, TextEncoding::Cp949) !=
            (TextCodec::IsValidUtf8(bytes) ? TextCodec::Decode(bytes) : TextCodec::Decode(bytes, TextEncoding::Cp949)))
        Fail("a name taken for a pack does not read back", bytes);
    // A stored name written to the disk is valid UTF-8 and reads back as
    // the same bytes; a disk name taken for a pack is written back as
    // itself when it was valid UTF-8 (the form written, or a name in UTF-8).
    const std::string disk = TextCodec::Cp949ToDiskName(bytes);
    std::string back;
    if (!TextCodec::IsValidUtf8(disk) || !TextCodec::DiskNameToCp949(disk, &back) || back != bytes)
        Fail("a stored name does not come back from the disk", bytes);
    if (TextCodec::DiskNameToCp949(bytes, &back) && TextCodec::IsValidUtf8(bytes) &&
        TextCodec::Cp949ToDiskName(back) != bytes)
        Fail("a disk name taken for a pack is written back as another", bytes);
    // A name folded to either case is the same name, and folding changes
    // only the ASCII letters that read as characters of their own: every
    // CP949 character reads as before.
    std::string upper, lower;
    TextCodec::FoldCase(bytes, TextEncoding::Cp949, plat::LetterCase::Upper, &upper);
    TextCodec::FoldCase(bytes, TextEncoding::Cp949, plat::LetterCase::Lower, &lower);
    if (!TextCodec::EqualNoCase(bytes, upper) || !TextCodec::EqualNoCase(lower, upper))
        Fail("a name folded is another name", bytes);
    std::u32string read = TextCodec::Decode(bytes, TextEncoding::Cp949);
    for (char32_t& c : read)
        if (c >= U'a' && c <= U'z')
            c = c - U'a' + U'A';
    if (TextCodec::Decode(upper, TextEncoding::Cp949) != read)
        Fail("folding changed a character that is no letter of its own", bytes);
    return 0;
}
