#include "platform/host/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {

namespace {

// One UTF-8 sequence at i, appended to out (when not null) with i moved past
// it; false, with i unchanged, when it is malformed.
bool DecodeOne(std::string_view s, size_t& i, std::u32string* out)
{
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int extra;
    if (c < 0x80) {
        cp = c;
        extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
        cp = c & 0x1F;
        extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        cp = c & 0x0F;
        extra = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
        cp = c & 0x07;
        extra = 3;
    } else {
        return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size() && extra > 0)
        return false;
    for (int k = 1; k <= extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF are refused.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    if (out != nullptr)
        out->push_back(cp);
    i += static_cast<size_t>(extra) + 1;
    return true;
}

// UTF-8 into out.  Strict (out null): false at the first malformed sequence.
// Otherwise a malformed byte becomes U+FFFD and decoding goes on after it.
bool DecodeUtf8(std::string_view s, std::u32string* out)
{
    size_t i = 0;
    while (i < s.size()) {
        if (DecodeOne(s, i, out))
            continue;
        if (out == nullptr)
            return false;
        out->push_back(0xFFFD);
        ++i;
    }
    return true;
}

// CP949: a byte below 0x80 is itself; a lead byte 81-FE with a trail byte
// (41-5A, 61-7A, 81-FE) is one double-byte character, or one undecodable
// sequence when the code page has no character there; any other byte is an
// undecodable sequence of its own (a trail byte that follows it is read
// again as the start of the next character).
bool IsCp949Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool IsCp949Trail(unsigned char c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

void AppendUtf32Le(const char* begin, const char* end, std::u32string& out)
{
    for (const char* p = begin; p + 4 <= end; p += 4) {
        auto b = reinterpret_cast<const unsigned char*>(p);
        out.push_back(static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24)));
    }
}

// The whole text in one conversion; false when iconv met anything it could
// not convert (its position after an error is not to be trusted: for some
// pairs it has already stepped over them).
bool ConvertWholeCp949(iconv_t cd, std::string_view s, std::u32string& out)
{
    std::vector<char> in(s.begin(), s.end());
    std::vector<char> buf(4 * in.size() + 16);
    char* src = in.data();
    size_t left = in.size();
    char* dst = buf.data();
    size_t room = buf.size();
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (r == static_cast<size_t>(-1) || left != 0)
        return false;
    AppendUtf32Le(buf.data(), dst, out);
    return true;
}

// One double-byte character; U+FFFD when the code page has none there.
char32_t ConvertCp949Pair(iconv_t cd, const char* pair)
{
    char in[2] = {pair[0], pair[1]};
    char buf[16];
    char* src = in;
    size_t left = 2;
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (r == static_cast<size_t>(-1) || left != 0 || dst - buf != 4)
        return 0xFFFD;
    std::u32string one;
    AppendUtf32Le(buf, dst, one);
    const char32_t c = one[0];
    return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
}

// Both directions of CP949, opened once for each thread that converts
// (names are converted a few at a time, in loops over a pack's entries).
class CCp949Codes {
public:
    CCp949Codes() : m_to(iconv_open("CP949", "UTF-8")), m_from(iconv_open("UTF-32LE", "CP949")) {}
    ~CCp949Codes()
    {
        if (m_to != kNone)
            iconv_close(m_to);
        if (m_from != kNone)
            iconv_close(m_from);
    }
    CCp949Codes(const CCp949Codes&) = delete;
    CCp949Codes& operator=(const CCp949Codes&) = delete;
    // The thread's own pair, kept for its next texts; null once the end of
    // the thread (or of the program) has taken it down.
    static const CCp949Codes* OfThisThread()
    {
        thread_local bool gone = false;
        struct SKept {
            CCp949Codes codes;
            ~SKept() { gone = true; }
        };
        if (gone)
            return nullptr;
        thread_local const SKept kept;
        return &kept.codes;
    }

    bool Ok() const { return m_to != kNone && m_from != kNone; }
    iconv_t From() const { return m_from; }
    // One double-byte code's character; U+FFFD when the code page has none.
    char32_t Read(const char* pair) const { return ConvertCp949Pair(m_from, pair); }
    // The code of one character c (its UTF-8 form utf8), checked by reading
    // it back: a conversion may drop a character (a tag character) or put a
    // look-alike in its place and still report success.
    bool Code(std::string_view utf8, char32_t c, std::string* code) const
    {
        char in[4];
        char made[16];
        utf8.copy(in, utf8.size());
        char* src = in;
        size_t left = utf8.size();
        char* dst = made;
        size_t room = sizeof made;
        const size_t r = iconv(m_to, &src, &left, &dst, &room);
        iconv(m_to, nullptr, nullptr, nullptr, nullptr);
        const std::string_view bytes(made, static_cast<size_t>(dst - made));
        std::u32string back;
        if (r != 0 || left != 0 || bytes.empty() || !ConvertWholeCp949(m_from, bytes, back) ||
            back != std::u32string(1, c))
            return false;
        code->assign(bytes);
        return true;
    }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t m_to, m_from;
};

// The thread's converters, or a pair of its own for a text converted after
// the thread's were taken down (by a destructor at the program's end).
class CCp949Use {
public:
    CCp949Use() : m_codes(CCp949Codes::OfThisThread())
    {
        if (m_codes == nullptr) {
            m_own = std::make_unique<CCp949Codes>();
            m_codes = m_own.get();
        }
    }
    CCp949Use(const CCp949Use&) = delete;
    CCp949Use& operator=(const CCp949Use&) = delete;
    const CCp949Codes* operator->() const { return m_codes; }

private:
    std::unique_ptr<CCp949Codes> m_own;
    const CCp949Codes* m_codes;
};

// CP949 into UTF-32: each undecodable sequence becomes one U+FFFD and
// reading goes on at the byte after it.
std::u32string DecodeCp949(std::string_view s)
{
    std::u32string out;
    const CCp949Use codes;
    iconv_t cd = codes->From();
    const bool haveIconv = cd != reinterpret_cast<iconv_t>(-1);
    if (haveIconv && ConvertWholeCp949(cd, s, out))
        return out;
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
        } else if (IsCp949Lead(c) && i + 1 < s.size() && IsCp949Trail(static_cast<unsigned char>(s[i + 1]))) {
            out.push_back(haveIconv ? ConvertCp949Pair(cd, s.data() + i) : char32_t{0xFFFD});
            i += 2;
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

// How many bytes the character at i takes, as far as case goes: two for a
// CP949 lead byte with a byte after it, else one (in UTF-8 the bytes of a
// longer character are all 80 or above, and none of them is a letter).
std::size_t CaseUnit(std::string_view s, std::size_t i, TextEncoding encoding)
{
    return encoding == TextEncoding::Cp949 && IsCp949Lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

char FoldLetter(char c, LetterCase to)
{
    if (to == LetterCase::Upper)
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool TextCodec::IsValidUtf8(std::string_view bytes) { return DecodeUtf8(bytes, nullptr); }

void TextCodec::FoldCase(std::string_view bytes, TextEncoding encoding, LetterCase to, std::string* out)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = CaseUnit(bytes, i, encoding);
        if (n == 1)
            out->push_back(FoldLetter(bytes[i], to));
        else
            out->append(bytes.substr(i, n));
        i += n;
    }
}

bool TextCodec::EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // A lead byte is never changed by folding, so where a has one b must
    // have the same: both texts pair their bytes alike up to any point
    // where they still agree.
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = CaseUnit(a, i, TextEncoding::Cp949);
        if (n == 1 ? FoldLetter(a[i], LetterCase::Upper) != FoldLetter(b[i], LetterCase::Upper)
                   : a.substr(i, n) != b.substr(i, n))
            return false;
        i += n;
    }
    return true;
}

std::u32string TextCodec::Decode(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Cp949)
        return DecodeCp949(bytes);
    std::u32string out;
    DecodeUtf8(bytes, &out);
    return out;
}

namespace {

void AppendUtf8(char32_t c, std::string* out)
{
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string TextCodec::Cp949ToUtf8(std::string_view bytes)
{
    std::string out;
    for (char32_t c : DecodeCp949(bytes))
        AppendUtf8(c, &out);
    return out;
}

std::string TextCodec::ToShown(std::string_view bytes, TextEncoding encoding, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    for (char32_t c : Decode(bytes, encoding)) {
        if (chars++ == maxChars)
            return out + "...";
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            AppendUtf8(c, &out);
        }
    }
    return out;
}

bool TextCodec::Utf8ToCp949(std::string_view utf8, std::string* out, char32_t* lacking)
{
    if (!IsValidUtf8(utf8))
        return false;
    const CCp949Use codes;
    if (!codes->Ok())
        return false;
    // One character at a time, each into its own code.
    std::string result, code;
    bool ok = true;
    for (size_t i = 0; i < utf8.size() && ok;) {
        const size_t start = i;
        std::u32string one;
        DecodeOne(utf8, i, &one);
        if (one[0] < 0x80) {
            result += static_cast<char>(one[0]);
            continue;
        }
        ok = codes->Code(utf8.substr(start, i - start), one[0], &code);
        if (ok)
            result += code;
        else if (lacking != nullptr)
            *lacking = one[0];
    }
    if (ok)
        *out = std::move(result);
    return ok;
}

bool TextCodec::NameToCp949(std::string_view name, std::string* out, std::string* problem)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (IsValidUtf8(name)) {
        char32_t lacking = 0;
        if (Utf8ToCp949(name, out, &lacking))
            return true;
        if (problem != nullptr) {
            std::string code;
            for (char32_t c = lacking; c != 0 || code.size() < 4; c >>= 4)
                code.insert(code.begin(), kHex[c & 15]);
            *problem = lacking != 0 ? "U+" + code + " has no code in CP949, the pack's code page"
                                    : "no converter to CP949, the pack's code page";
        }
        return false;
    }
    const std::u32string read = DecodeCp949(name);
    if (read.find(char32_t{0xFFFD}) == std::u32string::npos) {
        *out = std::string(name);
        return true;
    }
    if (problem != nullptr) {
        // The first byte that UTF-8 cannot read.
        size_t i = 0;
        while (i < name.size() && DecodeOne(name, i, nullptr)) {
        }
        const auto b = static_cast<unsigned char>(name[i]);
        *problem = std::string("its bytes are neither UTF-8 nor CP949 (byte ") + "0x" + kHex[b >> 4] + kHex[b & 15] +
                   " at " + std::to_string(i) + ")";
    }
    return false;
}

namespace {

// U+FFFD, which CP949 lacks: with two hex digits after it, a byte of a pack
// name that is no CP949 character, in a disk name.
constexpr std::string_view kByteMark = "\xEF\xBF\xBD";
constexpr char kSmallHex[] = "0123456789abcdef";

}  // namespace

std::string TextCodec::Cp949ToDiskName(std::string_view bytes)
{
    std::string out, utf8, code;
    const CCp949Use codes;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (codes->Ok() && IsCp949Lead(c) && i + 1 < bytes.size() &&
            IsCp949Trail(static_cast<unsigned char>(bytes[i + 1]))) {
            // The character, when its code is the one UTF-8 gives back.
            const char32_t u = codes->Read(bytes.data() + i);
            utf8.clear();
            AppendUtf8(u, &utf8);
            if (u >= 0x80 && u != 0xFFFD && codes->Code(utf8, u, &code) && code == bytes.substr(i, 2)) {
                out += utf8;
                i += 2;
                continue;
            }
        }
        out += kByteMark;
        out += kSmallHex[c >> 4];
        out += kSmallHex[c & 15];
        ++i;
    }
    return out;
}

bool TextCodec::DiskNameToCp949(std::string_view name, std::string* out, std::string* problem)
{
    // A name extract wrote with bytes marked: each mark and its two digits
    // is the byte, the text between them UTF-8; taken only when it is
    // exactly what those bytes are written as, so that every name of the
    // disk stands for one name of the pack.
    if (name.find(kByteMark) != std::string_view::npos && IsValidUtf8(name)) {
        std::string bytes;
        bool ok = true;
        size_t text = 0;
        auto takeText = [&](size_t end) {
            std::string converted;
            ok = ok && Utf8ToCp949(name.substr(text, end - text), &converted);
            bytes += converted;
        };
        auto digit = [&](size_t at) {
            const char* d = at < name.size() && name[at] != '\0' ? std::strchr(kSmallHex, name[at]) : nullptr;
            return d != nullptr ? static_cast<int>(d - kSmallHex) : -1;
        };
        for (size_t at = name.find(kByteMark); ok && at != std::string_view::npos; at = name.find(kByteMark, text)) {
            takeText(at);
            const size_t digits = at + kByteMark.size();
            const int hi = digit(digits), lo = digit(digits + 1);
            ok = ok && hi >= 0 && lo >= 0;
            if (ok)
                bytes += static_cast<char>(hi * 16 + lo);
            text = digits + 2;
        }
        if (ok)
            takeText(name.size());
        if (ok && Cp949ToDiskName(bytes) == name) {
            *out = std::move(bytes);
            return true;
        }
    }
    return NameToCp949(name, out, problem);
}

}  // namespace plat
