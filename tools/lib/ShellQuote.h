#pragma once
// A word for a shell command line: the data-set tools run Debian's encoders.
#include <string>

inline std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}
