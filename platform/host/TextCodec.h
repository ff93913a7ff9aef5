#pragma once
// The byte texts the game draws: UTF-8 (the program's own texts, as written
// in its source) or code page 949 (Korean texts that come from data files),
// converted with iconv.  Which one a text is depends on where it comes from:
// the bytes alone cannot tell, since hundreds of CP949 syllables are also
// valid UTF-8 (C2 A5 C2 A1 is "짜징" in CP949 and "¥¡" in UTF-8).
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class TextEncoding : uint8_t { Utf8, Cp949 };
enum class LetterCase : uint8_t { Upper, Lower };

class TextCodec {
public:
    // Bytes that are not valid in the encoding become U+FFFD and reading
    // goes on after them: in UTF-8 one for each byte passed over, in CP949
    // one for each undecodable sequence (a lead byte with its trail byte
    // where the code page has no character, or a byte that starts none).
    // Never fails.
    static std::u32string Decode(std::string_view bytes, TextEncoding encoding);
    // The program's own texts: UTF-8 (never read as CP949, whatever the
    // bytes).
    static std::u32string Decode(std::string_view utf8) { return Decode(utf8, TextEncoding::Utf8); }
    static std::string Cp949ToUtf8(std::string_view bytes);
    // A CP949 name (a pack's) for a terminal or a message: UTF-8, with every
    // control character (C0, DEL and C1: U+0080 to U+009F, which some
    // terminals obey as escapes) written as \xhh so that one name stays one
    // line, and cut with "..." after maxChars characters.
    static std::string Cp949ToShown(std::string_view bytes, std::size_t maxChars = std::string::npos)
    {
        return ToShown(bytes, TextEncoding::Cp949, maxChars);
    }
    // The same for a name in either encoding (a disk name is UTF-8).
    static std::string ToShown(std::string_view bytes, TextEncoding encoding, std::size_t maxChars = std::string::npos);
    // UTF-8 into CP949, every character into its own code and never one
    // dropped or changed for another; false (out untouched) when the text is
    // no valid UTF-8 or holds a character CP949 lacks (then *lacking, when
    // given, is the first such character).
    static bool Utf8ToCp949(std::string_view utf8, std::string* out, char32_t* lacking = nullptr);
    // A name typed or read from the disk, for a pack (whose names are
    // CP949): UTF-8 is converted as above; bytes that are no UTF-8 are kept
    // as they are when they read as CP949 throughout (a name an older
    // extraction wrote out as it was stored).  False (out untouched) when neither
    // holds, with *problem, when given, naming the character or the byte:
    // "U+1F600 has no code in CP949, the pack's code page".
    static bool NameToCp949(std::string_view name, std::string* out, std::string* problem = nullptr);
    // A pack's name as a file or folder of the disk, and back: the name in
    // UTF-8, character for character, so that DiskNameToCp949 gives back
    // every stored byte.  A byte that starts no CP949 character (a name
    // stored by something other than this library) is written as U+FFFD
    // followed by its two hex digits in small letters (the bytes 61 62 80
    // become "ab" U+FFFD "80"): CP949 has no U+FFFD, so no name that
    // NameToCp949 takes holds one.
    static std::string Cp949ToDiskName(std::string_view bytes);
    // A disk name for a pack: the form Cp949ToDiskName writes is read back
    // byte for byte; any other name as NameToCp949 takes it.
    static bool DiskNameToCp949(std::string_view name, std::string* out, std::string* problem = nullptr);
    static bool IsValidUtf8(std::string_view bytes);
    // Names without regard to letter case (a pack's names, compared, or
    // folded into keys): an ASCII letter folds only where it stands as a
    // character of its own.  In CP949 a lead byte (81-FE) and the byte after
    // it are one character, kept exactly as they are: its trail byte may be
    // a letter (갂 is 81 41, 갵 81 61), and folding it would take one name
    // for another.  A lead byte that ends the text is kept as well.  In
    // UTF-8 every byte below 80 is a character of its own.  FoldCase appends
    // the folded text to out.
    static void FoldCase(std::string_view bytes, TextEncoding encoding, LetterCase to, std::string* out);
    // Whether two CP949 names are the same name without regard to case.
    static bool EqualNoCase(std::string_view a, std::string_view b);
};

}  // namespace plat
