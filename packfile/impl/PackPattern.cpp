/*
 * Splits names into base and extension and matches them against search patterns, falling back to a
 * whole-text comparison without case. PartsKey turns split parts into an upper-cased CP949 key, so
 * texts whose parts are equal without case share one key.
 */
#include "packfile/impl/PackPattern.h"

#include "platform/host/TextCodec.h"

bool EqualNoCase(std::string_view a, std::string_view b) { return plat::TextCodec::EqualNoCase(a, b); }

SPatternParts SplitPattern(std::string_view text)
{
    SPatternParts parts;
    parts.base = text;
    std::size_t n = text.size();
    // Only the last four characters are scanned, and a backslash ends the search: for "a.spr"
    // (n=5) the dot turns up at k=3, index 1, giving base "a" and ext "spr".
    for (std::size_t k = 0; k < 4 && k < n; ++k) {
        char c = text[n - 1 - k];
        if (c == '\\')
            break;
        if (c == '.') {
            parts.base = text.substr(0, n - 1 - k);
            parts.ext = text.substr(n - k);
            parts.hasDot = true;
            break;
        }
    }
    return parts;
}

bool HasWildPart(const SPatternParts& s)
{
    return (s.base == "*" && !s.ext.empty()) || (s.ext == "*" && !s.base.empty());
}

bool MatchSplit(const SPatternParts& p, std::string_view patternText, std::string_view name)
{
    SPatternParts n = SplitPattern(name);
    auto baseWild = [](const SPatternParts& s) { return s.base == "*" && !s.ext.empty(); };
    auto extWild = [](const SPatternParts& s) { return s.ext == "*" && !s.base.empty(); };
    // A wildcard on either side counts, so the name may carry the "*" as well; the extension is
    // tested only once the bases agree.
    bool baseOk = baseWild(p) || baseWild(n) || EqualNoCase(p.base, n.base);
    bool extOk = baseOk && (extWild(p) || extWild(n) || EqualNoCase(p.ext, n.ext));
    if (baseOk && extOk)
        return true;
    // When the split comparison fails, the whole texts are compared, which is how a lone "*"
    // matches only a name "*".
    return EqualNoCase(patternText, name);
}

bool MatchPattern(std::string_view pattern, std::string_view name)
{
    return MatchSplit(SplitPattern(pattern), pattern, name);
}

void PartsKey(const SPatternParts& parts, std::string& key)
{
    key.clear();
    plat::TextCodec::FoldCase(parts.base, plat::TextEncoding::Cp949, plat::LetterCase::Upper, &key);
    // The separator keeps base "ab" with ext "c" ("AB\x01C") apart from base "a" with ext "bc"
    // ("A\x01BC"); hasDot is not part of the key, so "abc" and "abc." share one.
    key += '\x01';
    plat::TextCodec::FoldCase(parts.ext, plat::TextEncoding::Cp949, plat::LetterCase::Upper, &key);
}

std::string PartsKey(const SPatternParts& parts)
{
    std::string key;
    PartsKey(parts, key);
    return key;
}
