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
    // control character written as \xhh so that one name stays one line,
    // and cut with "..." after maxChars characters.
    static std::string Cp949ToShown(std::string_view bytes, std::size_t maxChars = std::string::npos);
    // UTF-8 into CP949; false (out untouched) when the text is no valid
    // UTF-8 or holds a character CP949 lacks.
    static bool Utf8ToCp949(std::string_view utf8, std::string* out);
    static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace plat
