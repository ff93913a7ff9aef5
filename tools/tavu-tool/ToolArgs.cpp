/*
 * Each declaration adds an option with its kind and a pointer to the caller's variable. Parse then
 * walks argv, keeping plain words apart, matching each option by exact name, taking the next
 * argument as its value unless it is a flag, and writing the result through Take. An option is
 * marked given once it is taken, so a repeat is caught. Every failure goes through UsageError,
 * which prints the reason and the usage and returns 2, while -1 lets the command go on. Options
 * must be declared before Parse; Given and Words are read after it.
 */
#include "ToolArgs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/DecimalNumber.h"

void CToolArgs::Flag(const char* name, bool* set)
{
    // A flag takes no value, so it has no text for what is wanted.
    m_options.push_back({name, Kind::Flag, set, 0, 0, 0, 0, nullptr, false});
}

void CToolArgs::Text(const char* name, std::string* value)
{
    m_options.push_back({name, Kind::Text, value, 0, 0, 0, 0, "a value", false});
}

void CToolArgs::Number(const char* name, long long min, long long max, long long* value, const char* wanted)
{
    m_options.push_back({name, Kind::Number, value, min, max, 0, 0, wanted, false});
}

void CToolArgs::Real(const char* name, double min, double max, double* value, const char* wanted)
{
    m_options.push_back({name, Kind::Real, value, 0, 0, min, max, wanted, false});
}

// A name that was never declared also gives false.
bool CToolArgs::Given(const char* name) const
{
    for (const SOption& o : m_options)
        if (o.name == name)
            return o.given;
    return false;
}

// ReadDecimal must consume the whole text and fit the range: "" and "12x" fail, and so does a
// value past max.
bool CToolArgs::ReadNumber(const std::string& text, long long min, long long max, long long* value)
{
    const SDecimal d = ReadDecimal(text, min, max);
    if (d.length == 0 || d.length != text.size() || !d.fits)
        return false;
    *value = d.value;
    return true;
}

bool CToolArgs::Take(SOption& o, const std::string& value)
{
    switch (o.kind) {
    case Kind::Flag:
        *static_cast<bool*>(o.target) = true;
        return true;
    case Kind::Text:
        *static_cast<std::string*>(o.target) = value;
        return true;
    case Kind::Number:
        return ReadNumber(value, o.minInt, o.maxInt, static_cast<long long*>(o.target));
    case Kind::Real: {
        // strtod passes over leading white space; a value may not begin with it.
        if (value.empty() || std::isspace(static_cast<unsigned char>(value[0])))
            return false;
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // The range is open below: "above 0" is what a length of time wants.
        if (end == value.c_str() || *end != '\0' || !std::isfinite(v) || v <= o.minReal || v > o.maxReal)
            return false;
        *static_cast<double*>(o.target) = v;
        return true;
    }
    }
    return false;
}

int CToolArgs::Parse(int argc, char** argv)
{
    bool wordsOnly = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // An empty argument and a lone "-" are plain words, not options.
        if (wordsOnly || a.empty() || a[0] != '-' || a == "-") {
            m_words.push_back(a);
            continue;
        }
        if (a == "--") {
            wordsOnly = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            // --help must be the only argument. The argument named in the error is argv[0] when
            // help is not first, otherwise the one right after it.
            if (argc != 1)
                return UsageError(NotAlone(a, i > 0 ? argv[0] : argv[i + 1]));
            std::fputs(m_usage, stdout);
            return 0;
        }
        SOption* option = nullptr;
        // Names must match exactly, with no prefixes; if a name were declared twice, the later
        // declaration would win.
        for (SOption& o : m_options)
            if (o.name == a)
                option = &o;
        if (option == nullptr)
            return UsageError("unknown option " + a);
        // Given twice, one of the two would be lost without a word.
        if (option->given)
            return UsageError(a + " is given twice");
        std::string value;
        if (option->kind != Kind::Flag) {
            if (i + 1 >= argc)
                return UsageError(a + " wants " + option->wanted);
            // The next argument is always taken as the value, even when it starts with '-', so
            // "--mode -1" reads -1.
            value = argv[++i];
        }
        if (!Take(*option, value))
            return UsageError(a + " wants " + option->wanted + ", not '" + value + "'");
        // given is set only after Take succeeds, because a failed value has already returned an
        // error.
        option->given = true;
    }
    return -1;
}

int CToolArgs::UsageError(const std::string& reason) const
{
    std::string why = reason;
    // With no reason of its own, the error quotes each word read so far, in singular or plural
    // form.
    if (why.empty() && m_words.empty()) {
        why = "a word is missing: see the forms below";
    } else if (why.empty()) {
        why = m_words.size() == 1 ? "the word" : "the words";
        for (const std::string& w : m_words)
            why += " '" + w + "'";
        why += m_words.size() == 1 ? " fits none of the forms below" : " fit none of the forms below";
    }
    std::fprintf(stderr, "%s: %s\n", m_command.c_str(), why.c_str());
    std::fputs(m_usage, stderr);
    return 2;
}

// For each usage line, "usage: " and the leading spaces are stripped, then words must match a
// prefix that ends at the end of the line or at a space. So "tavu-tool sprite" matches "tavu-tool
// sprite FILE.spr", but "tavu-tool spr" does not.
bool CToolArgs::UsageNames(const char* usage, const std::string& words)
{
    std::string_view rest(usage);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.substr(0, 7) == "usage: ")
            line.remove_prefix(7);
        // The min keeps a line of only spaces from passing npos, which would leave it empty
        // instead.
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.substr(0, words.size()) == words && (line.size() == words.size() || line[words.size()] == ' '))
            return true;
    }
    return false;
}

std::string CToolArgs::NotAlone(const std::string& option, const std::string& other)
{
    return option + " stands alone: no other argument may come with it (" + other + ")";
}
