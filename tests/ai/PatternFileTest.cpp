// Reading the attack-pattern files: where each value goes, the boxes of a
// missing value (each naming its entry, YES reading 0), the cursor after a
// missing value, missing lines and files, and the reader's bounds.
#include <string>
#include <vector>

#include "PatternTestSupport.h"
#include "ai/CMUnitPatternAX.h"
#include "ai/CUnitPatternAX.h"

namespace {

using pattern::SBox;

const char* const COMMON_LINES[4] = {
    "R1X 300 R1Y 100 R2X 150 R2Y 50 R3X 60 R3Y 20",
    "R1_FRONT 11 R1_SIDE 12 R1_BACK 13 R2_FRONT 21 R2_SIDE 22 R2_BACK 23 R3_FRONT 31 R3_SIDE 32 R3_BACK 33",
    "R1_ATT 1 R2_ATT 2 R3_ATT 3 R1_AT_A 14 R1_AT_B 15 R2_AT_A 24 R2_AT_B 25 R3_AT_A 34 R3_AT_B 35",
    "R1_Propensity_M 0 R1_Propensity_S 1 R2_Propensity_M 2 R2_Propensity_S 3 R3_Propensity_M 4 R3_Propensity_S 5",
};
const char* const MIDDLE_LINES[5] = {
    COMMON_LINES[0],
    COMMON_LINES[1],
    "R1_ATT 1 R2_ATT 2 R3_ATT 3 R1_AT_A 14 R1_AT_B 15 R1_AT_J 16 R1_AT_S 17 R2_AT_A 24 R2_AT_B 25 R2_AT_J 26 "
    "R2_AT_S 27 R3_AT_A 34 R3_AT_B 35 R3_AT_J 36 R3_AT_S 37",
    "R1_Propensity_M 6 R1_Propensity_S 7 R2_Propensity_M 8 R2_Propensity_S 9 R3_Propensity_M 0 R3_Propensity_S 1",
    "AT_S_R 210 AT_J_R 120",
};

std::string Join(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}
std::vector<std::string> Common() { return {COMMON_LINES, COMMON_LINES + 4}; }
std::vector<std::string> Middle() { return {MIDDLE_LINES, MIDDLE_LINES + 5}; }

class PatternFile : public pattern::PatternTest {};

TEST_F(PatternFile, CommonFileFillsEveryValue)
{
    // Comments, blank lines, tabs and words after the last value are allowed;
    // the key words are not compared with anything.
    Put("AX_DATA\\COMMONMOB\\KnifeA_N.txt", "// knife thug\r\n\r\n   \r\n/* note\r\n*/\r\n" +
                                                std::string(COMMON_LINES[0]) + " trailing words\r\n" +
                                                "A\t11 B\t12\tC 13 D 21 E 22 F 23 G 31 H 32 I 33 // a comment\r\n" +
                                                COMMON_LINES[2] + "\r\n" + COMMON_LINES[3]);
    CUnitPatternAX p;
    EXPECT_EQ(p.Load("KnifeA", 1), 1);
    EXPECT_TRUE(Boxes().empty());
    const float box[3][2] = {{300, 100}, {150, 50}, {60, 20}};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(p.m_fBox[n].x, box[n][0]);
        EXPECT_EQ(p.m_fBox[n].y, box[n][1]);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p.m_nMove[n][k], 10 * (n + 1) + k + 1);
        EXPECT_EQ(p.m_nAtt[n], n + 1);
        EXPECT_EQ(p.m_nAtA[n], 10 * (n + 1) + 4);
        EXPECT_EQ(p.m_nAtB[n], 10 * (n + 1) + 5);
        EXPECT_EQ(p.m_nAtJ[n], 0);
        EXPECT_EQ(p.m_nAtS[n], 0);
        EXPECT_EQ(p.m_nPropM[n], 2 * n);
        EXPECT_EQ(p.m_nPropS[n], 2 * n + 1);
    }
    // Untouched by loading.
    EXPECT_EQ(p.m_nLastMsg, 2);
    EXPECT_EQ(p.m_nTargetState, 2);
    EXPECT_EQ(p.m_nCand1State, 2);
    EXPECT_EQ(p.m_nCand2State, 2);
    EXPECT_EQ(files.GetOpenFileCount(), 0);
}

TEST_F(PatternFile, MiddleFileFillsEveryValue)
{
    Put("AX_DATA\\MIDDLEMOB\\M_Pipe_H.txt", Join(Middle()));
    CMUnitPatternAX p;
    EXPECT_EQ(p.Load("M_Pipe", CMUnitPatternAX::KIND_PIPE, 2), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(p.m_nKind, 4);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(p.m_nAtt[n], n + 1);
        EXPECT_EQ(p.m_nAtA[n], 10 * (n + 1) + 4);
        EXPECT_EQ(p.m_nAtB[n], 10 * (n + 1) + 5);
        EXPECT_EQ(p.m_nAtJ[n], 10 * (n + 1) + 6);
        EXPECT_EQ(p.m_nAtS[n], 10 * (n + 1) + 7);
        EXPECT_EQ(p.m_nMove[n][2], 10 * (n + 1) + 3);
    }
    EXPECT_EQ(p.m_nPropM[0], 6);
    EXPECT_EQ(p.m_nPropS[2], 1);
    EXPECT_EQ(p.m_nAtSR, 210);
    EXPECT_EQ(p.m_nAtJR, 120);
    EXPECT_EQ(p.m_fBox[2].x, 60.0f);
}

TEST_F(PatternFile, DifficultyChoosesTheSuffix)
{
    const struct {
        int difficulty;
        const char* path;
    } cases[] = {{0, "AX_DATA\\COMMONMOB\\JudoB_E.txt"},
                 {1, "AX_DATA\\COMMONMOB\\JudoB_N.txt"},
                 {2, "AX_DATA\\COMMONMOB\\JudoB_H.txt"},
                 {3, "AX_DATA\\COMMONMOB\\JudoB"},
                 {-1, "AX_DATA\\COMMONMOB\\JudoB"}};
    for (const auto& c : cases) {
        CMemoryFileManager only;
        g_pPackFile = &only;
        only.AddFile(c.path, "R1X 77 R1Y 1 R2X 1 R2Y 1 R3X 1 R3Y 1\r\n");
        CUnitPatternAX p;
        p.Load("JudoB", c.difficulty);
        EXPECT_EQ(p.m_fBox[0].x, 77.0f) << c.path;
        // The middle loader reads its own folder only.
        CMUnitPatternAX m;
        m.Load("JudoB", 2, c.difficulty);
        EXPECT_EQ(m.m_fBox[0].x, 0.0f) << c.path;
        std::string middle = c.path;
        middle.replace(8, 9, "MIDDLEMOB");
        only.AddFile(middle, "R1X 78 R1Y 1 R2X 1 R2Y 1 R3X 1 R3Y 1\r\n");
        m.Load("JudoB", 2, c.difficulty);
        EXPECT_EQ(m.m_fBox[0].x, 78.0f) << middle;
        g_pPackFile = &files;
    }
    EXPECT_TRUE(Boxes().empty());
}

// One line changed, the box it raises (text, line, source: that of its
// first missing value) and the values that line then holds.
struct SBadLine {
    const char* name;
    bool middle;
    int line;  // 0-based
    const char* text;
    SBox box;
    std::vector<int> values;  // of that line, in key order
};

std::vector<int> LineValues(const CUnitPatternAX& p, int line, bool middle)
{
    std::vector<int> v;
    switch (line) {
    case 0:
        for (int n = 0; n < 3; ++n) {
            v.push_back(static_cast<int>(p.m_fBox[n].x));
            v.push_back(static_cast<int>(p.m_fBox[n].y));
        }
        break;
    case 1:
        for (int n = 0; n < 9; ++n)
            v.push_back(p.m_nMove[n / 3][n % 3]);
        break;
    case 2:
        v.assign(p.m_nAtt, p.m_nAtt + 3);
        for (int n = 0; n < 3; ++n) {
            v.push_back(p.m_nAtA[n]);
            v.push_back(p.m_nAtB[n]);
            if (middle) {
                v.push_back(p.m_nAtJ[n]);
                v.push_back(p.m_nAtS[n]);
            }
        }
        break;
    case 3:
        for (int n = 0; n < 3; ++n) {
            v.push_back(p.m_nPropM[n]);
            v.push_back(p.m_nPropS[n]);
        }
        break;
    default: {
        const auto& m = static_cast<const CMUnitPatternAX&>(p);
        v = {m.m_nAtSR, m.m_nAtJR};
    }
    }
    return v;
}

// Every missing value reads as 0 with the cursor rules below; the file says
// so once, in the box of its first missing value.
TEST_F(PatternFile, MissingValuesReadZeroAndTheFirstRaisesTheBox)
{
    const std::string U = "UnitPatternAX", M = "MUnitPatternAX";
    const SBadLine cases[] = {
        // A word in place of a number: the word becomes the next key, and
        // the values after it shift one pair on (a second box, "(abc)
        // R2X!!", is not shown).
        {"word for R1Y",
         false,
         0,
         "R1X 10 R1Y abc R2X 30 R2Y 40 R3X 50 R3Y 60",
         {"(R1Y) R1Y!!", 93, U},
         {10, 0, 0, 30, 40, 50}},
        // The last value missing at the line's end: its key is read empty.
        {"no R3Y", false, 0, "R1X 10 R1Y 20 R2X 30 R2Y 40 R3X 50", {"() R3Y!!", 109, U}, {10, 20, 30, 40, 50, 0}},
        // Two pairs short: after the first box the cursor is back at the
        // line's start, so the last key takes the line's first value.
        {"no R3X R3Y", false, 0, "R1X 10 R1Y 20 R2X 30 R2Y 40", {"() R3X!!", 105, U}, {10, 20, 30, 40, 0, 10}},
        {"key without value",
         false,
         1,
         "a 1 b 2 c 3 d 4 e 5 f 6 g 7 h 8 R3_BACK",
         {"(R3_BACK) R3_BACK!!", 149, U},
         {1, 2, 3, 4, 5, 6, 7, 8, 0}},
        {"attack line",
         false,
         2,
         "R1_ATT 1 R2_ATT 2 R3_ATT 3 R1_AT_A 4 R1_AT_B 5 R2_AT_A 6 R2_AT_B 7 R3_AT_A - R3_AT_B 9",
         {"(R3_AT_A) R3_AT_A!!", 185, U},
         {1, 2, 3, 4, 5, 6, 7, 0, 0}},
        {"propensity line", false, 3, "p 1 q 2 r 3 s 4 t 5 u", {"(u) R3_Propensity_S!!", 217, U}, {1, 2, 3, 4, 5, 0}},
        // At the line's end the cursor goes back to its start, again and again.
        {"middle first line", true, 0, "R1X x", {"(R1X) R1X!!", 73, M}, {0, 0, 0, 0, 0, 0}},
        {"middle attack line end",
         true,
         2,
         "a 1 b 2 c 3 d 4 e 5 f 6 g 7 h 8 i 9 j 10 k 11 l 12 m 13 n 14",
         {"() R3_AT_S!!", 197, M},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}},
        {"middle propensity line", true, 3, "a 1 b 2 c 3 d 4 e", {"(e) R3_Propensity_M!!", 222, M}, {1, 2, 3, 4, 0, 1}},
        {"middle reach line", true, 4, "AT_S_R 5 AT_J_R x", {"(AT_J_R) AT_J_R!!", 238, M}, {5, 0}},
        {"middle reach line short", true, 4, "AT_S_R", {"(AT_S_R) AT_S_R!!", 234, M}, {0, 0}},
    };
    for (const SBadLine& c : cases) {
        plat::MessageBoxService::ClearRecord();
        CPatternFileReader::ForgetReports();
        std::vector<std::string> lines = c.middle ? Middle() : Common();
        lines[c.line] = c.text;
        std::vector<int> values;
        if (c.middle) {
            Put("AX_DATA\\MIDDLEMOB\\M_Judo_N.txt", Join(lines));
            CMUnitPatternAX p;
            p.Load("M_Judo", 2, 1);
            values = LineValues(p, c.line, true);
            // The other lines are read as usual.
            EXPECT_EQ(p.m_nAtSR, c.line == 4 ? values[0] : 210) << c.name;
        } else {
            Put("AX_DATA\\COMMONMOB\\ScampA_N.txt", Join(lines));
            CUnitPatternAX p;
            p.Load("ScampA", 1);
            values = LineValues(p, c.line, false);
            EXPECT_EQ(p.m_nPropS[2], c.line == 3 ? values[5] : 5) << c.name;
        }
        EXPECT_EQ(Boxes(), std::vector<SBox>{c.box}) << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
}

// A value is a 32-bit int.  A number beyond one is damage as a word is: the
// file's one box (at the first such value) and 0 in its place; the numbers
// at the ends of an int are read as written.
TEST_F(PatternFile, NumbersBeyondAnIntAreDamage)
{
    std::vector<std::string> lines = Common();
    lines[0] = "R1X 2147483647 R1Y -2147483648 R2X +2147483647 R2Y 0000000000000000050 R3X -0 R3Y 7";
    Put("AX_DATA\\COMMONMOB\\KnifeB_N.txt", Join(lines));
    CUnitPatternAX p;
    p.Load("KnifeB", 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(p.m_fBox[0].x, 2147483647.0f);
    EXPECT_EQ(p.m_fBox[0].y, -2147483648.0f);
    EXPECT_EQ(p.m_fBox[1].y, 50.0f);

    const struct {
        const char* value;
        int key;  // the pair that holds it, on line 2
    } cases[] = {{"2147483648", 0}, {"-2147483649", 4}, {"99999999999", 8}, {"4294967296", 2}};
    for (const auto& c : cases) {
        plat::MessageBoxService::ClearRecord();
        CPatternFileReader::ForgetReports();
        lines = Common();
        lines[1] =
            "R1_FRONT 11 R1_SIDE 12 R1_BACK 13 R2_FRONT 21 R2_SIDE 22 R2_BACK 23 R3_FRONT 31 R3_SIDE 32 R3_BACK 33";
        static const char* const keys[9] = {"R1_FRONT", "R1_SIDE",  "R1_BACK", "R2_FRONT", "R2_SIDE",
                                            "R2_BACK",  "R3_FRONT", "R3_SIDE", "R3_BACK"};
        const std::string key = std::string(keys[c.key]) + " ";
        const std::size_t at = lines[1].find(key) + key.size();
        lines[1].replace(at, 2, c.value);
        Put("AX_DATA\\COMMONMOB\\KnifeB_N.txt", Join(lines));
        CUnitPatternAX q;
        q.Load("KnifeB", 1);
        EXPECT_EQ(Boxes(), (std::vector<SBox>{{"(" + std::string(keys[c.key]) + ") " + keys[c.key] + "!!",
                                               117 + 4 * c.key, "UnitPatternAX"}}))
            << c.value;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(q.m_nMove[i / 3][i % 3], i == c.key ? 0 : 10 * (i / 3 + 1) + i % 3 + 1) << c.value;
        EXPECT_EQ(q.m_nPropS[2], 5) << c.value;  // the lines after it are read as usual
    }

    // A file of nothing but huge numbers, common and middle: one box each.
    plat::MessageBoxService::ClearRecord();
    CPatternFileReader::ForgetReports();
    std::string huge;
    for (int line = 0; line < 5; ++line) {
        for (int i = 0; i < 15; ++i)
            huge += "K" + std::to_string(i) + " 99999999999 ";
        huge += "\r\n";
    }
    Put("AX_DATA\\COMMONMOB\\KnifeB_N.txt", huge);
    Put("AX_DATA\\MIDDLEMOB\\M_Pipe_N.txt", huge);
    for (int i = 0; i < 3; ++i) {
        CUnitPatternAX c;
        c.Load("KnifeB", 1);
        EXPECT_EQ(c.m_fBox[0].x, 0.0f);
        EXPECT_EQ(c.m_nPropS[2], 0);
        CMUnitPatternAX m;
        m.Load("M_Pipe", CMUnitPatternAX::KIND_PIPE, 1);
        EXPECT_EQ(m.m_nAtJR, 0);
    }
    EXPECT_EQ(Boxes(), (std::vector<SBox>{{"(K0) R1X!!", 89, "UnitPatternAX"}, {"(K0) R1X!!", 73, "MUnitPatternAX"}}));
}

// The enemies of one kind are made from one file again and again: a damaged
// one (here bytes of no text at all) says so in one box in the run, with the
// word it read shown printable and short, and every enemy still reads the
// same values from it.
TEST_F(PatternFile, DamagedFileSaysSoOnceInTheRun)
{
    std::string noise;
    uint32_t seed = 7;
    for (int i = 0; i < 6000; ++i) {
        seed = pattern::NextSeed(seed);
        char c = static_cast<char>(seed >> 24);
        noise += c == '\n' || c == '\r' ? 'x' : c;  // one long line of bytes
        if (i % 1500 == 1499)
            noise += "\r\n";
    }
    Put("AX_DATA\\COMMONMOB\\KnifeA_N.txt", noise);
    Put("AX_DATA\\MIDDLEMOB\\M_Pipe_N.txt", noise);
    CUnitPatternAX first;
    first.Load("KnifeA", 1);
    for (int i = 0; i < 18; ++i) {
        CUnitPatternAX p;
        p.Load("KnifeA", 1);
        EXPECT_EQ(p.m_fBox[0].x, first.m_fBox[0].x);
        EXPECT_EQ(p.m_nPropS[2], first.m_nPropS[2]);
        CMUnitPatternAX m;
        m.Load("M_Pipe", CMUnitPatternAX::KIND_PIPE, 1);
    }
    const std::vector<SBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);  // one a file
    EXPECT_EQ(boxes[0].source, "UnitPatternAX");
    EXPECT_EQ(boxes[1].source, "MUnitPatternAX");
    for (const SBox& b : boxes) {
        const std::string shown = b.text.substr(1, b.text.find(") R") - 1);
        EXPECT_LE(shown.size(), 32u * 4 + 3) << b;  // at most 32 characters, each at most \xNN
        for (char ch : shown)
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << b;
    }
}

// A file the pack does not have: the pack reports it at the first enemy;
// the next ones only look whether it has come, and read it once it has.
TEST_F(PatternFile, MissingFileIsAskedForOnce)
{
    class CCountingFiles final : public CNullFileManager {
    public:
        int OpenFile(const char* path, uint32_t access, uint32_t size) override
        {
            ++opens;
            return inner.OpenFile(path, access, size);
        }
        int Access(const char* name, int mode) override { return inner.Access(name, mode); }
        uint32_t GetFileSize(int id, uint32_t* high) override { return inner.GetFileSize(id, high); }
        int ReadFile(int id, void* buffer, uint32_t count, uint32_t* read) override
        {
            return inner.ReadFile(id, buffer, count, read);
        }
        int CloseFile(int id) override { return inner.CloseFile(id); }
        CMemoryFileManager inner;
        int opens = 0;
    } counting;
    g_pPackFile = &counting;
    for (int i = 0; i < 5; ++i) {
        CUnitPatternAX p;
        p.Load("JapanB", 1);
    }
    EXPECT_EQ(counting.opens, 1);
    counting.inner.AddFile("AX_DATA\\COMMONMOB\\JapanB_N.txt", Join(Common()));
    CUnitPatternAX p;
    p.Load("JapanB", 1);
    EXPECT_EQ(counting.opens, 2);
    EXPECT_EQ(p.m_nPropS[2], 5);
    g_pPackFile = &files;
}

TEST_F(PatternFile, MissingLinesAndFilesLeaveValuesAsTheyWere)
{
    CUnitPatternAX p;
    p.Load("Nobody", 1);  // no such file: nothing read, no box
    EXPECT_EQ(p.m_fBox[0].x, 0.0f);
    EXPECT_EQ(p.m_nPropS[2], 0);

    Put("AX_DATA\\COMMONMOB\\KnifeC_N.txt", Join(Common()));
    p.Load("KnifeC", 1);
    // A second file of two lines changes only those lines.
    Put("AX_DATA\\COMMONMOB\\KnifeC_H.txt",
        "1 2 3 4 5 6 7 8 9 10 11 12\r\n// end\r\nx 1 x 2 x 3 x 4 x 5 x 6 x 7 x 8 x 9");
    p.Load("KnifeC", 2);
    EXPECT_EQ(p.m_fBox[1].x, 6.0f);  // keys are any words: "5 6" is key 5, value 6
    EXPECT_EQ(p.m_nMove[2][2], 9);
    EXPECT_EQ(p.m_nAtt[2], 3);  // lines 3 and 4 keep the first file's values
    EXPECT_EQ(p.m_nPropS[2], 5);
    // An empty file and a file of comments read nothing.
    Put("AX_DATA\\COMMONMOB\\KnifeC_E.txt", "");
    p.Load("KnifeC", 0);
    Put("AX_DATA\\COMMONMOB\\KnifeC", "/* all\r\n R1X 1\r\n");
    p.Load("KnifeC", 7);
    EXPECT_EQ(p.m_fBox[1].x, 6.0f);

    // A middle file of four lines: the reach stays 0.
    std::vector<std::string> four = Middle();
    four.pop_back();
    Put("AX_DATA\\MIDDLEMOB\\M_Fighter_N.txt", Join(four));
    CMUnitPatternAX m;
    m.Load("M_Fighter", 3, 1);
    EXPECT_EQ(m.m_nPropM[0], 6);
    EXPECT_EQ(m.m_nAtSR, 0);
    EXPECT_EQ(m.m_nAtJR, 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(files.GetOpenFileCount(), 0);
}

TEST_F(PatternFile, LongKeyIsCutToItsBuffer)
{
    // A key word far longer than the key buffer: the value is still read,
    // and the file's one box shows the word cut short.
    std::string longKey(5000, 'K');
    std::vector<std::string> lines = Common();
    lines[0] = longKey + " 10 " + longKey + " " + std::string(3000, 'v') + " R2X 30 R2Y 40 R3X 50 R3Y 60";
    Put("AX_DATA\\COMMONMOB\\BalkA_N.txt", Join(lines));
    CUnitPatternAX p;
    p.Load("BalkA", 1);
    EXPECT_EQ(p.m_fBox[0].x, 10.0f);
    std::vector<SBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "(" + std::string(32, 'K') + "...) R1Y!!");
    EXPECT_EQ(p.m_fBox[1].y, 30.0f);
    EXPECT_EQ(p.m_nPropS[2], 5);
}

TEST_F(PatternFile, FileIsParsedFromATemporaryBlock)
{
    Put("AX_DATA\\COMMONMOB\\JapanA_N.txt", Join(Common()));
    Put("AX_DATA\\MIDDLEMOB\\M_Gangster_N.txt", Join(Middle()));
    void* before = g_BlockMemory.Receive(64);
    ASSERT_NE(before, nullptr);
    uint32_t top = g_BlockMemory.Position();
    // Enemies spawned again and again leave the arena as they found it.
    for (int i = 0; i < 2000; ++i) {
        CUnitPatternAX p;
        p.Load("JapanA", 1);
        CMUnitPatternAX m;
        m.Load("M_Gangster", 1, 1);
        ASSERT_EQ(g_BlockMemory.Position(), top);
        ASSERT_EQ(m.m_nAtJR, 120);
    }
    EXPECT_TRUE(g_BlockMemory.CONFER(before));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PatternFile, NoBlockForTheFileReadsNothing)
{
    Put("AX_DATA\\COMMONMOB\\JudoA_N.txt", Join(Common()));
    Put("AX_DATA\\MIDDLEMOB\\M_Judo_N.txt", Join(Middle()));
    // Leave the arena too little room for the file.
    std::size_t room = static_cast<std::size_t>(g_BlockMemory.Units() - 4) * g_BlockMemory.UnitSize();
    void* filler = g_BlockMemory.Receive(room);
    ASSERT_NE(filler, nullptr);
    CUnitPatternAX p;
    p.Load("JudoA", 1);
    CMUnitPatternAX m;
    m.Load("M_Judo", 2, 1);
    // The arena's own box, once per load; the file is closed again.
    std::vector<SBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("Receive failed"), std::string::npos) << boxes[0];
    EXPECT_EQ(files.GetOpenFileCount(), 0);
    EXPECT_EQ(p.m_fBox[0].x, 0.0f);
    EXPECT_EQ(p.m_nPropS[2], 0);
    EXPECT_EQ(m.m_nAtJR, 0);
    EXPECT_EQ(m.m_nKind, 2);
    EXPECT_TRUE(g_BlockMemory.CONFER(filler));
    p.Load("JudoA", 1);
    EXPECT_EQ(p.m_nPropS[2], 5);
}

}  // namespace
