#pragma once
// The compiler's message log: an ordered list of text lines.
#include <cstddef>
#include <deque>
#include <string>

class CAIMessageLog {
public:
    // Appends a copy of a non-empty text; empty or absent texts are ignored.
    void AddLine(const char* text);
    void AddLine(const std::string& text) { AddLine(text.c_str()); }
    // Removes the oldest line and copies at most size - 1 characters of it,
    // NUL-terminated; false when size is below 1 or the log is empty.
    bool GetLine(char* buffer, size_t size);

    size_t Count() const { return m_Lines.size(); }
    const std::deque<std::string>& Lines() const { return m_Lines; }

private:
    std::deque<std::string> m_Lines;
};
