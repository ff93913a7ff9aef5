#pragma once
// The names the library's reports hold.  A report goes to the host's
// callback, into a box (its text or its caption) and from there to a
// terminal, so a name goes into one only as it is shown here, never as its
// bytes: a pack's names are CP949 and may hold any byte but NUL (a
// newline, an escape), while the report texts around them are UTF-8.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/host/TextCodec.h"

// A name as a report shows it: UTF-8, every control character (C0, DEL and
// C1) written as \xhh, so that it stays on its line and holds no escape a
// terminal would obey.
struct SShownName {
    std::string text;
};

// The longest a report shows a pack path (a tree may be hundreds of
// folders deep): the rest is cut with "...".
inline constexpr std::size_t SHOWN_PACK_CHARS = 200;

// A pack's name or path (CP949).
inline SShownName PackName(std::string_view cp949) { return {plat::TextCodec::Cp949ToShown(cp949, SHOWN_PACK_CHARS)}; }

// A path or name of the disk (UTF-8 on this system).
inline SShownName DiskName(std::string_view path) { return {plat::TextCodec::ToShown(path, plat::TextEncoding::Utf8)}; }

// A report's text with each "%s", in order, replaced by a name as shown (a
// "%s" left over stays as it is).
inline std::string Format(const char* fmt, std::initializer_list<SShownName> names)
{
    std::string out;
    const char* rest = fmt;
    for (const SShownName& name : names) {
        const char* p = std::strstr(rest, "%s");
        if (p == nullptr)
            break;
        out.append(rest, p);
        out += name.text;
        rest = p + 2;
    }
    return out += rest;
}

inline std::string Format(const char* fmt, const SShownName& name) { return Format(fmt, {name}); }
