/*
 * Copies printable bytes unchanged and spells each other byte as \xNN, with each source byte
 * counting as one shown character.
 */
#include "core/PrintableText.h"

#include <cstdio>

std::string PrintableShort(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The limit is checked before each byte, so a text of exactly maxChars ends without "...".
        if (shown == maxChars) {
            out += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        ++shown;
    }
    return out;
}
