#pragma once
// Argument words of the game's commands: the stored number is the word's
// position in its list.
#include <cstring>
#include <string>

template <size_t N>
int FindAIScriptWord(const char* const (&words)[N], const char* text)
{
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(words[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

template <size_t N>
std::string AIScriptWordAt(const char* const (&words)[N], int index)
{
    if (index >= 0 && static_cast<size_t>(index) < N)
        return words[index];
    return "?" + std::to_string(index);
}
