/*
 * Keeps a first-in, first-out queue of lines: AddLine copies texts in at the back, and GetLine
 * drains them from the front.
 */
#include "ai/MirelAIScript/CAIMessageLog.h"

#include <cstring>

void CAIMessageLog::AddLine(const char* text)
{
    if (text != nullptr && *text != '\0')
        m_Lines.emplace_back(text);
}

bool CAIMessageLog::GetLine(char* buffer, size_t size)
{
    if (size < 1 || buffer == nullptr || m_Lines.empty())
        return false;
    const std::string& line = m_Lines.front();
    // Long lines are cut, not split: with size 8, a 20-character line yields its first 7
    // characters and the rest is lost with the pop.
    size_t n = line.size() < size - 1 ? line.size() : size - 1;
    std::memcpy(buffer, line.data(), n);
    buffer[n] = '\0';
    m_Lines.pop_front();
    return true;
}
