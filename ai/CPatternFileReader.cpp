#include "ai/CPatternFileReader.h"

#include "core/CDataFileLog.h"
#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "core/PrintableText.h"
#include "core/Verify.h"

namespace {

// Per run: enemies of one kind are made again and again from one file.
CDataFileLog g_PatternFiles;

}  // namespace

CPatternFileReader::~CPatternFileReader() { Release(); }

void CPatternFileReader::ForgetReports() { g_PatternFiles.Forget(); }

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
    m_strPath = path != nullptr ? path : "";
    m_bQuiet = g_PatternFiles.Told(m_strPath);
    IFileManager* pack = g_pPackFile;
    // Missing before and still missing: the pack said so at the first try.
    const int id = g_PatternFiles.OpenRead(pack, path);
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
        if (!ok && !m_bQuiet) {
            m_bQuiet = true;
            g_PatternFiles.NoteTold(m_strPath);
            const std::string shown = PrintableShort(word);
            VERIFYMSG_AT(false, m_pSource, firstBoxLine + 4 * i, "(%s) %s!!", shown.c_str(), keys[i]);
        }
        values[i] = ok ? v : 0;
    }
    return true;
}
