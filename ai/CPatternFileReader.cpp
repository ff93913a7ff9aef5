#include "ai/CPatternFileReader.h"

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "core/Verify.h"

CPatternFileReader::~CPatternFileReader() { Release(); }

void CPatternFileReader::Release()
{
    if (m_pText != nullptr)
        g_BlockMemory.CONFER(m_pText);
    m_pText = nullptr;
    m_Lines.Init(nullptr, 0);
}

bool CPatternFileReader::Open(const char* path)
{
    Release();
    m_bEnded = false;
    IFileManager* pack = g_pPackFile;
    int id = pack != nullptr ? pack->OpenFile(path, GENERIC_READ, 0) : -1;
    if (id == -1)
        return false;
    uint32_t size = pack->GetFileSize(id, nullptr);
    // The arena shows its own box when it cannot give the block; the file
    // then counts as not opened.
    char* text = static_cast<char*>(g_BlockMemory.Receive(static_cast<std::size_t>(size) + 1));
    if (text == nullptr) {
        pack->CloseFile(id);
        return false;
    }
    uint32_t got = 0;
    pack->ReadFile(id, text, size, &got);  // a short read is parsed as far as it got
    if (got > size)
        got = 0;
    pack->CloseFile(id);
    text[got] = '\0';
    m_pText = text;
    m_Lines.Init(text, static_cast<int>(got));
    return true;
}

bool CPatternFileReader::ReadLine(const char* const* keys, int count, int firstBoxLine, int* values)
{
    if (m_pText == nullptr || m_bEnded)
        return false;
    CTextScanner* line = m_Lines.NextLine();
    if (line == nullptr) {
        m_bEnded = true;
        return false;
    }
    char word[KEY_BUFFER];
    for (int i = 0; i < count; ++i) {
        line->ReadToken(word, sizeof word, true, ' ', '\t', '\0', false);
        bool ok = false;
        int v = line->ReadInt(&ok, true);
        if (!ok)
            VERIFYMSG_AT(false, m_pSource, firstBoxLine + 4 * i, "(%s) %s!!", word, keys[i]);
        values[i] = ok ? v : 0;
    }
    return true;
}
