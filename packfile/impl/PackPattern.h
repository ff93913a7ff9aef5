#pragma once
// Name patterns of pack searches.  A text splits into base and extension at
// a "." among its last four characters (never looking past a "\"); without
// one the whole text is the base.  "*" is a wildcard when it is the whole
// base and the extension is not empty, or the whole extension and the base
// is not empty.  Letters compare without case as TextCodec::EqualNoCase
// has it (ASCII letters that stand as characters of their own; the trail
// byte of a CP949 character is compared exactly).  So "*.*" matches every
// name, "*.spr" every .spr file, "abc.*" abc with any extension, and "*"
// alone only a name "*".
#include <string>
#include <string_view>

struct SPatternParts {
    std::string_view base;
    std::string_view ext;
    bool hasDot = false;
};

SPatternParts SplitPattern(std::string_view text);
bool MatchPattern(std::string_view pattern, std::string_view name);
// The same with the pattern split once, for scans over many names.
bool MatchSplit(const SPatternParts& pattern, std::string_view patternText, std::string_view name);
// Whether a text's base or extension is a wildcard.
bool HasWildPart(const SPatternParts& parts);
// Texts whose bases and extensions are equal without case share a key.
std::string PartsKey(const SPatternParts& parts);
void PartsKey(const SPatternParts& parts, std::string& key);
bool EqualNoCase(std::string_view a, std::string_view b);
