#pragma once
// The byte texts the game draws: UTF-8 (the program's own texts) or code
// page 949 (Korean texts from outside), converted with iconv.
#include <string>
#include <string_view>

namespace plat {

class TextCodec {
public:
    // Valid UTF-8 is taken as it is; anything else is read as CP949.  Bytes
    // that fit neither become U+FFFD.  Never fails.
    static std::u32string Decode(std::string_view bytes);
    static std::string Cp949ToUtf8(std::string_view bytes);
    // UTF-8 into CP949; false (out untouched) when the text is no valid
    // UTF-8 or holds a character CP949 lacks.
    static bool Utf8ToCp949(std::string_view utf8, std::string* out);
    static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace plat
