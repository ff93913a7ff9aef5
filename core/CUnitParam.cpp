#include "core/CUnitParam.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/CClassRegistry.h"
#include "core/CDataFileLog.h"
#include "core/CLineReader.h"
#include "core/CMemory.h"
#include "core/EntityTypeTable.h"
#include "core/PrintableText.h"
#include "core/RunFailure.h"
#include "core/SClassRecord.h"
#include "core/Verify.h"
#include "packfile/IFileManager.h"
#include "platform/dialog/MessageBox.h"

// The game defines the pack pointer; this one gives way to it.

namespace {

// The texts' source name and the lines its boxes report.
constexpr const char* SOURCE = "RParam";
constexpr std::size_t NAME_BUFFER = 1024;

// What the reads of this run have told: each fighter type that no file
// names gets one box, and each file that is missing or damaged one box.
struct SParamReadState {
    bool anyFileRead = false;         // some parameter file was opened and parsed
    bool named[MAX_UNIT_PARAM] = {};  // a line of some file filled the type's record
    bool told[MAX_UNIT_PARAM] = {};   // its "no parameters" box was shown
    std::vector<std::string> files;   // the files read, for that box
    CDataFileLog fileLog;             // files that have shown their box, or were missing
};
SParamReadState g_ParamRead;

bool Listed(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The damage one read of a file found: its first missing piece, with the
// line of the file it is on, and how many lines hold one.
class CParamDamage {
public:
    void StartLine(int fileLine)
    {
        m_nFileLine = fileLine;
        m_bLineBad = false;
    }
    void Missing(int boxLine, const char* text, const char* name)
    {
        if (m_bLineBad)
            return;
        m_bLineBad = true;
        if (m_nBadLines++ > 0)
            return;
        m_nFirstLine = m_nFileLine;
        m_nBoxLine = boxLine;
        // The name comes from the file: shown printable and short.
        m_strPiece = text;
        const std::size_t at = m_strPiece.find("%s");
        if (at != std::string::npos)
            m_strPiece.replace(at, 2, PrintableShort(name != nullptr ? name : ""));
    }
    bool Any() const { return m_nBadLines > 0; }
    // One box for the file: the first bad piece, the file and its line, and
    // how many more lines are bad.
    void Report(const std::string& file) const
    {
        const int more = m_nBadLines - 1;
        char where[160];
        if (more == 0)
            std::snprintf(where, sizeof where, "line %d is damaged (no other line is)", m_nFirstLine);
        else
            std::snprintf(where, sizeof where, "line %d is damaged, and %d more line%s after it", m_nFirstLine, more,
                          more == 1 ? "" : "s");
        const std::string shownFile = PrintableShort(file, 64);
        VERIFYMSG_AT(false, SOURCE, m_nBoxLine, "%s\n\n%s: %s", m_strPiece.c_str(), shownFile.c_str(), where);
    }

private:
    int m_nFileLine = 0;
    bool m_bLineBad = false;
    int m_nBadLines = 0;
    int m_nFirstLine = 0;
    int m_nBoxLine = 0;
    std::string m_strPiece;
};

constexpr SUnitParam UnitDefault(int type)
{
    SUnitParam p{};
    p.m_nUnitType = type;
    p.m_nReserved0 = 0;
    p.m_wReserved1 = 100;
    p.m_wReserved2 = 150;
    p.m_nHP = 100;
    p.m_nReserved3 = 10;
    return p;
}

constexpr SUnitParam DefaultFor(int type) { return IsFighterType(type) ? UnitDefault(type) : SUnitParam{}; }

bool SameNameNoCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
        char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

// Passes over the characters up to a mark and steps over it.  Without the
// mark the cursor stays at the end of the line (never wrapping back to its
// start).
bool SkipTo(CTextScanner* line, char mark)
{
    for (;;) {
        char c = line->GetChar(true);
        if (c == '\0') {
            line->m_nPos = line->m_nLen;
            return false;
        }
        line->GetChar(false);
        if (c == mark)
            return true;
    }
}

// The box's top and bottom are stored negated, kept to 16 bits; the
// negation is done wide so the most negative number does not overflow.
int16_t Negated16(int v) { return static_cast<int16_t>(-static_cast<int64_t>(v)); }

// A number at the cursor (blanks first); without one, or with one that no
// int holds (damage alike, as the scanner reads it), 0 and the cursor where
// it was.  The 16-bit fields keep the low 16 bits of what an int holds.
int ReadNumber(CTextScanner* line, bool* ok)
{
    int at = line->m_nPos;
    int v = line->ReadInt(ok, true);
    if (!*ok)
        line->m_nPos = at;
    return v;
}

class CParamLine {
public:
    CParamLine(CTextScanner* line, const char* name, CParamDamage* damage)
        : m_line(line), m_name(name), m_damage(damage)
    {
    }

    void Mark(char mark, int boxLine, const char* text)
    {
        if (!SkipTo(m_line, mark))
            m_damage->Missing(boxLine, text, m_name);
    }
    int Number(int boxLine, const char* text)
    {
        bool ok = false;
        int v = ReadNumber(m_line, &ok);
        if (!ok)
            m_damage->Missing(boxLine, text, m_name);
        return ok ? v : 0;
    }

private:
    CTextScanner* m_line;
    const char* m_name;
    CParamDamage* m_damage;
};

void ReadLine(CTextScanner* line, CParamDamage* damage)
{
    // The name: a registered entity type name, ended by a space, a tab or
    // the end of the line.  One that does not fit the buffer names nothing.
    char name[NAME_BUFFER];
    line->SkipBlanks();
    int start = line->m_nPos;
    line->ReadToken(name, sizeof name, false, ' ', '\t', '\0', false);
    bool fits = static_cast<std::size_t>(line->m_nPos - start) < NAME_BUFFER;
    SUnitParam* p = nullptr;
    for (int type = 1; fits && type < MAX_UNIT_PARAM && p == nullptr; ++type) {
        // A type whose class the program does not have yet still has its
        // name in the type table, and its row is filled as any other.
        SClassRecord* rec = GetClassByType(type);
        const STypeEntry* entry = g_Registry.TypeEntry(type);
        const char* typeName = rec != nullptr ? rec->pszTypeName : entry != nullptr ? entry->pszTypeName : nullptr;
        if (typeName != nullptr && SameNameNoCase(typeName, name)) {
            p = GetParam(type);
            g_ParamRead.named[type] = true;
        }
    }
    if (p == nullptr) {
        // Nothing to fill: the rest of the line is passed over.
        damage->Missing(221, "(%s) 이라는 이름은 없습니다.", name);
        return;
    }

    CParamLine in(line, name, damage);
    in.Mark('=', 222, "(%s)=을 찾을수 없어요");
    p->m_nHP = in.Number(226, "(%s) HP오류!!");
    in.Mark(',', 227, "(%s) HP오류!!");
    for (SAttackParam& a : p->m_Attack) {
        in.Mark('{', 251, "(%s) { 오류!!");
        a.m_wAttack = static_cast<uint16_t>(in.Number(254, "(%s) 공격력 오류!!"));
        in.Mark(',', 255, "(%s) , 오류!!");
        a.m_nScore = static_cast<int16_t>(in.Number(258, "(%s) 점수 오류!!"));
        in.Mark(',', 259, "(%s) , 오류!!");
        a.m_nDamageType = static_cast<int16_t>(in.Number(262, "(%s) 데미지 타입 오류!!"));
        in.Mark('}', 264, "(%s) } 오류!!");
        in.Mark(',', 265, "(%s) , 오류!!");
    }
    in.Mark('{', 269, "(%s) { 오류!!");
    p->m_nLastAttack = static_cast<int16_t>(in.Number(273, "(%s) 공격력 오류!!"));
    in.Mark(',', 274, "(%s) , 오류!!");
    p->m_rcLastBox.left = static_cast<int16_t>(in.Number(277, "(%s) Left 오류!!"));
    in.Mark(',', 278, "(%s) , 오류!!");
    p->m_rcLastBox.right = static_cast<int16_t>(in.Number(281, "(%s) Right 오류!!"));
    in.Mark(',', 282, "(%s) , 오류!!");
    p->m_rcLastBox.top = Negated16(in.Number(285, "(%s) Top 오류!!"));
    in.Mark(',', 286, "(%s) , 오류!!");
    p->m_rcLastBox.bottom = Negated16(in.Number(289, "(%s) Bottom 오류!!"));
    in.Mark(',', 290, "(%s) , 오류!!");
    p->m_nLastSpeed = static_cast<int16_t>(in.Number(293, "(%s) Speed 오류!!"));
    in.Mark('}', 296, "(%s) } 오류!!");
}

}  // namespace

// Constant-initialised: the defaults stand before any code runs.
#define TAVU_P(n) DefaultFor(n)
#define TAVU_P5(n) TAVU_P(n), TAVU_P(n + 1), TAVU_P(n + 2), TAVU_P(n + 3), TAVU_P(n + 4)
#define TAVU_P25(n) TAVU_P5(n), TAVU_P5(n + 5), TAVU_P5(n + 10), TAVU_P5(n + 15), TAVU_P5(n + 20)
constinit SUnitParam g_UnitParam[MAX_UNIT_PARAM] = {TAVU_P25(0), TAVU_P25(25), TAVU_P25(50)};
#undef TAVU_P25
#undef TAVU_P5
#undef TAVU_P

void ResetUnitParams()
{
    for (int t = 0; t < MAX_UNIT_PARAM; ++t)
        g_UnitParam[t] = DefaultFor(t);
    g_ParamRead = SParamReadState{};
}

SUnitParam* GetParam(int type) { return type >= 0 && type < MAX_UNIT_PARAM ? &g_UnitParam[type] : nullptr; }

void ReadParam(const char* fileName) { ReadParam(g_pPackFile, fileName); }

void ReadParam(IFileManager* files, const char* fileName)
{
    // Each stage reads its difficulty's file again: a file that is missing
    // or damaged says so once in the run.  One the pack did not have is
    // opened again only once it is there (the pack reported it the first
    // time).
    const std::string file = fileName != nullptr ? fileName : "";
    CDataFileLog& log = g_ParamRead.fileLog;
    const bool told = log.Told(file);
    int id = log.OpenRead(files, fileName);
    if (id == -1) {
        if (log.FirstReport(file))
            VERIFY_AT(0, SOURCE, 153);
        return;
    }
    uint32_t size = files->GetFileSize(id, nullptr);
    if (size > MAX_PARAM_FILE) {
        files->CloseFile(id);
        if (log.FirstReport(file))
            VERIFY_AT(size <= MAX_PARAM_FILE, SOURCE, 157);
        return;
    }
    char* text = static_cast<char*>(g_BlockMemory.Receive(size + 1));
    if (!VERIFY_AT(text != nullptr, SOURCE, 159)) {
        files->CloseFile(id);
        return;
    }
    uint32_t got = 0;
    files->ReadFile(id, text, size, &got);  // a short read is parsed as far as it got
    if (got > size)
        got = 0;
    files->CloseFile(id);
    // Only what was read is parsed.
    text[got] = '\0';

    g_ParamRead.anyFileRead = true;
    if (!Listed(g_ParamRead.files, file))
        g_ParamRead.files.push_back(file);
    // Every line is read, as far as it holds; what is missing is said in
    // one box for the file when the whole of it has been read.
    CParamDamage damage;
    CLineReader reader;
    reader.Init(text, static_cast<int>(got));
    while (CTextScanner* line = reader.NextLine()) {
        damage.StartLine(reader.LineNumber());
        ReadLine(line, &damage);
    }
    if (!told && damage.Any()) {
        log.NoteTold(file);
        damage.Report(file);
    }
}

const SUnitParam* GetParamForUnit(int type)
{
    SUnitParam* p = GetParam(type);
    if (p == nullptr || !IsFighterType(type) || !g_ParamRead.anyFileRead || g_ParamRead.named[type] ||
        g_ParamRead.told[type])
        return p;
    // A fighter that no parameter file names keeps the built-in record: it
    // cannot hurt anyone, and the stage may never end.  Said once a type.
    g_ParamRead.told[type] = true;
    SClassRecord* rec = GetClassByType(type);
    const STypeEntry* entry = g_Registry.TypeEntry(type);
    const char* typeName = rec != nullptr ? rec->pszTypeName : entry != nullptr ? entry->pszTypeName : nullptr;
    const std::string name = PrintableShort(typeName != nullptr ? typeName : "?");
    std::string read;
    for (const std::string& f : g_ParamRead.files)
        read += (read.empty() ? "" : ", ") + PrintableShort(f);
    char text[1024];
    std::snprintf(text, sizeof text,
                  "No parameters for %s (type %d): no parameter file read (%s) names it, so it fights "
                  "with %d HP and attacks of no power.",
                  name.c_str(), type, read.c_str(), p->m_nHP);
    runfailure::Note();
    MsgBox(text, SOURCE, plat::MB_OK);
    return p;
}

int GetAttack(int type, int state, short step, int* score, unsigned short* attack)
{
    SUnitParam* p = GetParam(type);
    if (p == nullptr)
        return 0;
    int entry = -1;
    switch (state) {
    case 25:  // MSG_ATTACK_N1
        if (step >= 0 && step <= 5)
            entry = step <= 1 ? 0 : step - 1;
        break;
    case 26:
        entry = 5;
        break;  // MSG_ATTACK_N2
    case 29:
        entry = 6;
        break;  // MSG_ATTACK_JA1
    case 30:    // MSG_ATTACK_JA2
        if (step == 0 || step == 1)
            entry = 7 + step;
        break;
    case 33:
        entry = 9;
        break;
    case 31:
        entry = 10;
        break;  // MSG_ATTACK_DA
    case 32:
        entry = 11;
        break;  // MSG_ATTACK_CA
    case 27:
        entry = 12;
        break;  // MSG_ATTACK_S1
    case 28:
        entry = 13;
        break;  // MSG_ATTACK_S2
    default:
        break;
    }
    if (entry < 0)
        return 0;
    const SAttackParam& a = p->m_Attack[entry];
    if (attack != nullptr)
        *attack = a.m_wAttack;
    if (score != nullptr)
        *score = a.m_nScore;
    return a.m_nDamageType >= 1 && a.m_nDamageType <= 3 ? a.m_nDamageType : 0;
}
