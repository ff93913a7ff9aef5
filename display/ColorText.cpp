// Splitting texts into colour runs and packing them for the text queue.
#include <cstring>

#include "display/SDrawText.h"

const plat::ColorRef g_TextColors[kTextColorCount] = {
    0x000000, 0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xCACACA, 0xE1E1E1,
    0x808080, 0xFFFFFF, 0xFCE4E4, 0xF0F0F0, 0xF8FCC8, 0x2A8DC1, 0xCA7036, 0xAAB1B1,
};

namespace {

class CRunWriter {
public:
    explicit CRunWriter(SColorTextList* list) : m_list(list)
    {
        m_list->nCount = 1;
        Run().byLength = 0;
        Run().byColor = 255;
    }
    void Append(char c)
    {
        if (Run().byLength == 255 && !Start(Run().byColor))
            return;  // no room for another run: the character is dropped
        Run().szText[Run().byLength++] = c;
    }
    // A code: its colour starts a run (an empty current run is reused).
    void Code(uint8_t color)
    {
        if (Run().byLength == 0)
            Run().byColor = color;
        else
            Start(color);
    }
    // The closing empty run of colour 0 is not part of the result.
    void Finish() {}

private:
    SColorTextRun& Run() { return m_list->Runs[m_list->nCount - 1]; }
    bool Start(uint8_t color)
    {
        // One slot stays for the closing run, so a list holds at most 255
        // runs of text besides it.
        if (m_list->nCount >= SColorTextList::kMaxRuns - 1)
            return false;
        ++m_list->nCount;
        Run().byLength = 0;
        Run().byColor = color;
        return true;
    }
    SColorTextList* m_list;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void SplitColorText(const char* pText, size_t nLength, uint32_t dwFlags, SColorTextList* pOut)
{
    CRunWriter w(pOut);
    if (pText == nullptr)
        return;
    const bool runs = (dwFlags & DT_RUNS) != 0, keep = (dwFlags & DT_KEEPCODES) != 0;
    if (keep && !runs) {
        for (size_t i = 0; i < nLength; ++i)
            w.Append(pText[i]);
        return;
    }
    size_t i = 0;
    while (i < nLength) {
        const char c = pText[i];
        if (c != '/' || i + 1 >= nLength || !IsDigit(pText[i + 1])) {
            w.Append(c);  // "/" before a non-digit or at the end is text
            ++i;
            continue;
        }
        int code = pText[i + 1] - '0';
        size_t len = 2;
        if (i + 2 < nLength && IsDigit(pText[i + 2]) && code * 10 + (pText[i + 2] - '0') < 26) {
            code = code * 10 + (pText[i + 2] - '0');
            len = 3;
        }
        if (runs)
            w.Code(static_cast<uint8_t>(code));
        if (keep)
            for (size_t k = 0; k < len; ++k)
                w.Append(pText[i + k]);
        i += len;
    }
    w.Finish();
}

size_t PackColorText(const SColorTextList& list, uint8_t* pOut, size_t nCapacity)
{
    size_t total = 3;
    for (int r = 0; r < list.nCount; ++r)
        total += 2u + list.Runs[r].byLength;
    if (pOut == nullptr || total > nCapacity || total > 0xFFFF || list.nCount > 255)
        return 0;
    pOut[0] = static_cast<uint8_t>(total >> 8);
    pOut[1] = static_cast<uint8_t>(total & 0xFF);
    pOut[2] = static_cast<uint8_t>(list.nCount);
    size_t p = 3;
    for (int r = 0; r < list.nCount; ++r) {
        const SColorTextRun& run = list.Runs[r];
        pOut[p++] = run.byLength;
        pOut[p++] = run.byColor;
        std::memcpy(pOut + p, run.szText, run.byLength);
        p += run.byLength;
    }
    return total;
}
