/*
 * Exercises the script compiler from source text to stored code. CheckGroups places one bracketed
 * group in pattern 0 and compares the code written back by PatternText, or expects PatternCode
 * Error. to end the log. CheckLogTails compares only the last log lines of sources that must fail.
 * The tests cover each command's argument list, the condition grammar, the bracket scanners, the
 * exact output bytes, source text rules, error logs, numeric ranges, line, text and nesting
 * limits, and the message log that collects compiler lines. The fixture's TearDown requires that
 * no box was raised in any test.
 */
#include <string>
#include <vector>

#include "AITestSupport.h"
#include "ai/MirelAIScript/AIScriptParser.h"

using namespace aitest;

namespace {

class Compiler : public ::testing::Test {
protected:
    // Boxes are cleared first, so TearDown judges only the boxes raised during the test.
    void SetUp() override { ClearBoxes(); }
    void TearDown() override { EXPECT_TRUE(AssertBoxes().empty()) << "parsing never raises boxes"; }
};

// Zero or a negative count gives an empty string.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct Case {
    const char* group;     // the inside of one bracketed group
    const char* expected;  // its stored form written back, or null when refused
};

void CheckGroups(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        Compiled r = CompilePatterns(std::string("0:(") + c.group + ")\n");
        if (c.expected == nullptr) {
            EXPECT_FALSE(r.ok) << c.group;
            // The guard keeps a case that wrongly compiles from also comparing an unrelated last
            // log line, since EXPECT_FALSE has already reported it.
            if (!r.ok) {
                EXPECT_EQ(r.log.back(), "PatternCode Error.") << c.group;
            }
        } else {
            // The ASSERT leaves the helper at the first case that fails to compile, because
            // PatternText needs the code.
            ASSERT_TRUE(r.ok) << c.group;
            EXPECT_EQ(PatternText(*r.code, 0), std::string("(") + c.expected + ")") << c.group;
        }
    }
}

struct LogCase {
    std::string source;
    std::vector<std::string> tail;  // the last log lines
};

// Sources that fail to compile, and how their logs end.
void CheckLogTails(const std::vector<LogCase>& cases)
{
    // Only the tail is compared, so the header and earlier source lines need not be listed. The
    // ASSERT keeps the iterator arithmetic inside the log.
    for (const LogCase& c : cases) {
        Compiled r = CompileSource(c.source);
        EXPECT_FALSE(r.ok) << c.source;
        ASSERT_GE(r.log.size(), c.tail.size()) << c.source;
        EXPECT_EQ(std::vector<std::string>(r.log.end() - static_cast<long>(c.tail.size()), r.log.end()), c.tail)
            << c.source;
    }
}

}  // namespace

TEST_F(Compiler, GameCommandArgumentLists)
{
    // Numbers are read from their leading characters: abc gives 0, 12x gives 12 and +7 gives 7.
    // invincible keeps only whether its value is nonzero, so 7 comes back as 1. shadow drops the
    // fraction toward zero, so 3.9 gives 3 and -3.9 gives -3; nan gives 0, and 1e20 is refused.
    // jump takes two or six arguments, regen four to nine, and counters run from 0 to 99.
    CheckGroups({
        {"run:5", "run:5"},
        {"run:-3", "run:-3"},
        {"run:", nullptr},
        {"run:1,2", nullptr},
        {"run", nullptr},
        {"moveline:3", "moveline:3"},
        {"moveline:", nullptr},
        {"moverotate:-20", "moverotate:-20"},
        {"jump:5,45", "jump:5,45"},
        {"jump:5,45,3,1,0,100", "jump:5,45,3,1,0,100"},
        {"jump:5,45,3", nullptr},
        {"jump:5", nullptr},
        {"jump:1,2,3,4,5,6,7", nullptr},
        {"wait:10", "wait:10"},
        {"wait:10,", nullptr},
        {"wait:,10", nullptr},
        {"wait:abc", "wait:0"},
        {"wait:12x", "wait:12"},
        {"wait:+7", "wait:7"},
        {"attack:1", "attack:1"},
        {"attack:1,2", nullptr},
        {"settarget:u,w", "settarget:u,w"},
        {"settarget:u,2", "settarget:u,2"},
        {"settarget:u,f", "settarget:u,f"},
        {"settarget:x,w", nullptr},
        {"settarget:u,z", nullptr},
        {"settarget:u", nullptr},
        {"settarget:u,w,r", nullptr},
        {"setdest:a,10,20", "setdest:a,10,20"},
        {"setdest:m,1,2", "setdest:m,1,2"},
        {"setdest:t,3,4", "setdest:t,3,4"},
        {"setdest:tx,5", "setdest:tx,5"},
        {"setdest:ty,5", "setdest:ty,5"},
        {"setdest:td,5", "setdest:td,5"},
        {"setdest:ax,5", "setdest:ax,5"},
        {"setdest:tx,5,6", nullptr},
        {"setdest:a,10", nullptr},
        {"setdest:q,1,2", nullptr},
        {"setdest:", nullptr},
        {"faceto:t", "faceto:t"},
        {"faceto:d", "faceto:d"},
        {"faceto:l", "faceto:l"},
        {"faceto:r", "faceto:r"},
        {"faceto:!", "faceto:!"},
        {"faceto:n", "faceto:n"},
        {"faceto:x", nullptr},
        {"faceto:t,d", nullptr},
        {"defense:150", "defense:150"},
        {"superdefense:-5", "superdefense:-5"},
        {"defense:", nullptr},
        {"invincible:7", "invincible:1"},
        {"invincible:0", "invincible:0"},
        {"dash:1", "dash:1"},
        {"dash:", nullptr},
        {"hyperspeed:1.5", "hyperspeed:1.5"},
        {"hyperspeed:", nullptr},
        {"shadow:3.9", "shadow:3"},
        {"shadow:-3.9", "shadow:-3"},
        {"shadow:1e20", nullptr},
        {"shadow:nan", "shadow:0"},
        {"color:normal,0", "color:normal,0"},
        {"color:aurora,4", "color:aurora,4"},
        {"color:blue,4", nullptr},
        {"color:aurora", nullptr},
        {"regen:5,100,2,1", "regen:5,100,2,1"},
        {"regen:5,100,2,1,2,3,4,5,6", "regen:5,100,2,1,2,3,4,5,6"},
        {"regen:5,100,2", nullptr},
        {"regen:5,100,2,1,2,3,4,5,6,7", nullptr},
        {"setcount:0,5", "setcount:0,5"},
        {"setcount:99,-5", "setcount:99,-5"},
        {"setcount:100,5", nullptr},
        {"setcount:-1,5", nullptr},
        {"setcount:1", nullptr},
        {"addcount:3,-1", "addcount:3,-1"},
        {"addcount:100,1", nullptr},
        {"jumpp:1", nullptr},
        {"", nullptr},
        {":", nullptr},
    });
}

TEST_F(Compiler, LibraryCommandArgumentLists)
{
    // An if takes a condition, a then-block and an optional else-block; five arguments are
    // refused. interrupt takes only a condition and a block. call keeps 16 bits, so 70000 becomes
    // 70000 - 65536 = 4464. A group that starts with a bracket is stored as a nested block.
    CheckGroups({
        {"if:(mdm:),(wait:1)", "if:(mdm:),(wait:1)"},
        {"if:(mdm:),(wait:1)(attack:2),(wait:2)", "if:(mdm:),(wait:1)(attack:2),(wait:2)"},
        {"if:(mdm:),(wait:1),(wait:2),(wait:3)", "if:(mdm:),(wait:1)"},  // four: no else-block
        {"if:(mdm:)", nullptr},
        {"if:(xyz:),(wait:1)", nullptr},
        {"if:(mdm:),()", nullptr},
        {"if:(mdm:),wait:1", nullptr},
        {"if:(mdm:),(wait:1),(bad:1)", nullptr},
        {"if:(mdm:),(wait:1),(wait:2),(wait:3),(wait:4)", nullptr},
        {"interrupt:(mdm:),(wait:1)", "interrupt:(mdm:),(wait:1)"},
        {"interrupt:(mdm:),(wait:1),(wait:2)", nullptr},
        {"interrupt:(mdm:)", nullptr},
        {"reset:", "reset:"},
        {"reset", nullptr},
        {"reset:1", nullptr},
        {"return:", "return:"},
        {"end:", "end:"},
        {"call:5", "call:5"},
        {"call:70000", "call:4464"},
        {"call:", nullptr},
        {"call:1,2", nullptr},
        {"goto:5", "goto:5"},
        {"goto:", nullptr},
        {"(wait:1)(wait:2)", "(wait:1)(wait:2)"},  // a nested block
        {"((wait:1))", "((wait:1))"},
    });
}

TEST_F(Compiler, ConditionGrammar)
{
    struct C {
        const char* text;
        const char* expected;
    } cases[] = {
        {"(tdd:0,80)", "(tdd:0,80)"},
        {"(tdd:0)", nullptr},
        {"(tdd:0,80,1)", nullptr},
        {"(rnd:50)", "(rnd:50)"},
        {"(rnd:)", nullptr},
        {"(mdm:)", "(mdm:)"},
        {"(mdm:1)", nullptr},
        {"(mdm)", nullptr},
        {"(cnt:99,1)", "(cnt:99,1)"},
        {"(cnt:100,1)", nullptr},
        {"(cnr:5,1,2)", "(cnr:5,1,2)"},
        {"(cnr:-1,1,2)", nullptr},
        {"(cnr:5,1)", nullptr},
        {"(xyz:)", nullptr},
        {"(tddx:1,2)", nullptr},
        {"(tdx:-5,5)", "(tdx:-5,5)"},
        {"(men:0,50)", "(men:0,50)"},
        {"(atk:)", "(atk:)"},
        // operators combine left to right, without precedence
        {"((tdd:0,80)&(rnd:50)|(mdm:))", "(((tdd:0,80)&(rnd:50))|(mdm:))"},
        {"((mdm:)&((rnd:5)|(tam:)))", "((mdm:)&((rnd:5)|(tam:)))"},
        {"!(mdm:)", "!(mdm:)"},
        {"(!(mdm:)&(tam:))", "(!(mdm:)&(tam:))"},
        {"!(!(mdm:))", "!(!(mdm:))"},
        {"!((mdm:)|(tam:))", "!((mdm:)|(tam:))"},
        {"((mdm:))", "(mdm:)"},
        {"((mdm:)&)", "(mdm:)"},  // a trailing operator is ignored
        {"((mdm:)&&(tam:))", nullptr},
        {"((mdm:)x(tam:))", nullptr},
        {"(mdm:)&(tam:)", nullptr},
        {"!!(mdm:)", nullptr},
        {"()", nullptr},
        {"(", nullptr},
        {"", nullptr},
        {"mdm:", nullptr},
        {"((mdm:)&x(tam:))", nullptr},
        {")(mdm:)(", nullptr},
    };
    // Each condition becomes the first argument of an if whose then-block is wait 1, so the
    // written-back text shows how the parser grouped it. For example, (a)&(b)|(c) comes back as
    // ((a)&(b))|(c), and a spare bracket pair around a single condition disappears. A ! must be
    // followed directly by a bracketed condition, so !! is refused.
    for (const C& c : cases) {
        Compiled r = CompilePatterns(std::string("0:(if:") + c.text + ",(wait:1))\n");
        if (c.expected == nullptr) {
            EXPECT_FALSE(r.ok) << c.text;
        } else {
            ASSERT_TRUE(r.ok) << c.text;
            EXPECT_EQ(PatternText(*r.code, 0), std::string("(if:") + c.expected + ",(wait:1))") << c.text;
        }
    }
}

TEST_F(Compiler, BracketAndArgumentScanners)
{
    // Returns the index just past the bracket that closes the first group, counting a leading !:
    // "(a)(b)" gives 3 and "!(a(b))&(c)" gives 7. An unclosed group, a leading ) and empty text
    // give -1.
    EXPECT_EQ(FindClosingBracket("(a)(b)"), 3);
    EXPECT_EQ(FindClosingBracket("!(a(b))&(c)"), 7);
    EXPECT_EQ(FindClosingBracket("(a(b)"), -1);
    EXPECT_EQ(FindClosingBracket(")(a)"), -1);
    EXPECT_EQ(FindClosingBracket(""), -1);
    // Returns the index of the first comma outside brackets, or the length when there is none:
    // "(a,b),c" gives 5 and "abc" gives 3. A stray ) or an unclosed ( gives -1.
    EXPECT_EQ(FindArgumentEnd("a,b"), 1);
    EXPECT_EQ(FindArgumentEnd("(a,b),c"), 5);
    EXPECT_EQ(FindArgumentEnd("abc"), 3);
    EXPECT_EQ(FindArgumentEnd("a)"), -1);
    EXPECT_EQ(FindArgumentEnd("(a"), -1);
}

TEST_F(Compiler, ExactBytesOfTheCompiledOutput)
{
    // The expected file is built field by field after FileHeader(1), so any change in field order
    // or width shows here.
    Compiled r = CompilePatterns("0:(wait:10)\n");
    ASSERT_TRUE(r.ok);
    std::string expected = FileHeader(1);
    PutU16(expected, 0);   // key
    PutU16(expected, 0);   // pattern number
    PutU16(expected, 1);   // commands
    PutU16(expected, 0);   // category
    PutU16(expected, 4);   // wait
    PutU32(expected, 10);  // n
    EXPECT_EQ(Bytes(*r.code), expected);

    r = CompilePatterns(
        "7:(if:!(mdm:),(wait:1),(end:))(setdest:tx,5)(invincible:3)(hyperspeed:1.5)\n"
        "2:(if:((rnd:50)|(cnt:4,-2)),(regen:1,2,3,14,15))\n");
    ASSERT_TRUE(r.ok);
    // Pattern 2 is written before pattern 7, although it comes second in the source.
    expected = FileHeader(2);
    PutU16(expected, 2);
    PutU16(expected, 2);
    PutU16(expected, 1);
    PutU16(expected, 0), PutU16(expected, 1000);                                                    // if
    PutU8(expected, 1);                                                                             // condition present
    PutU16(expected, 1), PutU16(expected, 1001);                                                    // logic
    PutU16(expected, 1), PutU16(expected, 17), PutU32(expected, 50);                                // rnd 50
    PutU32(expected, 1);                                                                            // or
    PutU16(expected, 1), PutU16(expected, 19), PutU32(expected, 4), PutU32(expected, 0xFFFFFFFEu);  // cnt 4,-2
    PutU16(expected, 1);                                                                            // then-block
    PutU16(expected, 0), PutU16(expected, 16);                                                      // regen
    // regen stores how many kinds follow before the kinds themselves, so 14 and 15 produce the 2
    // written between 3 and 14.
    for (uint32_t v : {1u, 2u, 3u, 2u, 14u, 15u})
        PutU32(expected, v);
    PutU8(expected, 0);  // no else
    PutU16(expected, 7);
    PutU16(expected, 7);
    // Pattern 7 holds four commands: the if, setdest, invincible and hyperspeed.
    PutU16(expected, 4);
    PutU16(expected, 0), PutU16(expected, 1000);  // if
    PutU8(expected, 1);
    PutU16(expected, 1), PutU16(expected, 1000);  // not
    // The not carries no data of its own; the negated condition follows at once.
    PutU16(expected, 1), PutU16(expected, 13);    // mdm
    PutU16(expected, 1);
    PutU16(expected, 0), PutU16(expected, 4), PutU32(expected, 1);
    // Else flag 1, then a one-command else-block holding end, which is category 0, id 1006.
    PutU8(expected, 1);
    PutU16(expected, 1);
    PutU16(expected, 0), PutU16(expected, 1006);
    PutU16(expected, 0), PutU16(expected, 7);  // setdest tx 5: c and d (and b) stored as 0
    for (uint32_t v : {3u, 5u, 0u, 0u, 0u})
        PutU32(expected, v);
    // invincible:3 is stored as a single byte of 1.
    PutU16(expected, 0), PutU16(expected, 11), PutU8(expected, 1);
    // hyperspeed is stored as the bits of a 32-bit float, and 0x3FC00000 is 1.5 in IEEE 754 single
    // precision.
    PutU16(expected, 0), PutU16(expected, 13), PutU32(expected, 0x3FC00000u);
    EXPECT_EQ(Bytes(*r.code), expected);

    // The same source always gives the same bytes.
    EXPECT_EQ(Bytes(*CompilePatterns("7:(if:!(mdm:),(wait:1),(end:))(setdest:tx,5)(invincible:3)(hyperspeed:1.5)\n"
                                     "2:(if:((rnd:50)|(cnt:4,-2)),(regen:1,2,3,14,15))\n")
                         .code),
              expected);
}

TEST_F(Compiler, SourceTextRules)
{
    // Blanks, tabs and CR vanish anywhere; keywords are case-insensitive; the
    // log keeps the line as written minus the dropped characters.
    Compiled r = CompileSource("#MirelAIScriptFilesVer1--\r\n#PatternData--\r\n\t0 : ( W a I t : 1 0 )\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PatternText(*r.code, 0), "(wait:10)");
    // The logged line keeps the case as written, WaIt, while the stored code is the same as for
    // wait.
    EXPECT_EQ(r.log, (std::vector<std::string>{"#MirelAIScriptFilesVer1--", "#PatternData--", "0:(WaIt:10)"}));

    // Patterns continue over lines; a file may end without a line feed;
    // comments and empty lines are skipped (comments are logged).
    r = CompilePatterns("0:(wait:1)\n\n   \n// note\n(attack:2)\n5:\n(run:3)");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PatternText(*r.code, 0), "(wait:1)(attack:2)");
    EXPECT_EQ(PatternText(*r.code, 5), "(run:3)");
    // The seven logged lines leave out the empty line and the blank line, while the comment is
    // kept.
    EXPECT_EQ(r.log.size(), 7u);

    // The header and initialising-information sections accept any line.
    r = CompileSource(
        "#MirelAIScriptFilesVer1--\nname=boss\n#InitializingInformation--\nanything at all\n"
        "#PatternData--\n0:(wait:1)\n");
    // Lines in these two sections are taken without parsing, so name=boss and free text both pass.
    EXPECT_TRUE(r.ok);

    // A marker in the middle of a pattern leaves the pattern open.
    r = CompilePatterns("0:(wait:1)\n#MirelAIScriptFilesVer1--\n#PatternData--\n(wait:2)\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PatternText(*r.code, 0), "(wait:1)(wait:2)");

    // Pattern numbers are kept modulo 65536.
    r = CompilePatterns("65536:(wait:1)\n");
    // 65536 keeps its low 16 bits, which are 0, so pattern 0 is found. The next source fails
    // because 65536 then repeats key 0.
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PatternText(*r.code, 0), "(wait:1)");
    EXPECT_FALSE(CompilePatterns("0:(wait:1)\n65536:(wait:2)\n").ok);

    // A NUL byte ends the text of its line.
    r = CompilePatterns(std::string("0:(wait:1)\0garbage\n", 19));
    // The explicit length 19 keeps the NUL inside the string. The text after the NUL is ignored
    // rather than refused.
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(PatternText(*r.code, 0), "(wait:1)");
}

TEST_F(Compiler, ErrorLogs)
{
    CheckLogTails({
        {"#bogus--\n", {"#bogus--", "System Define Error."}},
        {"hello\n" + std::string(kHeader) + "0:(wait:1)\n", {"hello"}},  // before any marker: no message
        {std::string(kHeader) + "5\n", {"5", "Process Data Error."}},
        {std::string(kHeader) + "5:(wait:1)\n5:(wait:2)\n", {"5:(wait:2)", "Process Data Error."}},
        {std::string(kHeader) + "(wait:1)\n", {"(wait:1)", "Process Data Error."}},
        {std::string(kHeader) + "0:(wait:1)\n1:(jumpp:1)\n2:(wait:1)\n",
         {"2:(wait:1)", "PatternCode Error.", "Process Data Error."}},
        {std::string(kHeader) + "0:(wait:1)\n1:(jumpp:1)\n", {"1:(jumpp:1)", "PatternCode Error."}},
        {std::string(kHeader) + "0:\n", {"0:", "PatternCode Error."}},
        {std::string(kHeader) + "0:(wait:1)x\n", {"0:(wait:1)x", "PatternCode Error."}},
        {std::string(kHeader) + "0:x(wait:1)\n", {"0:x(wait:1)", "PatternCode Error."}},
        {std::string(kHeader) + "0:(wait:1))\n", {"0:(wait:1))", "PatternCode Error."}},
    });
    // A comment before the first marker is fine.
    EXPECT_TRUE(CompileSource("// boss\n" + std::string(kHeader) + "0:(wait:1)\n").ok);
    // The first failed line stops the compilation.
    Compiled r = CompileSource("#bogus--\n#also bad--\n");
    // Only the first bad line and its message are logged; the second marker is never read.
    EXPECT_EQ(r.log.size(), 2u);
}

// A number beyond what its field holds fails its pattern (a wait of
// 99999999999 frames used to run as 2147483647) and the log names the line
// it stands on; the pattern numbers, kept to 16 bits, take the low bits of
// what an int holds, as do the other narrow fields.
TEST_F(Compiler, NumbersBeyondTheirFieldsFailNamingTheirLine)
{
    // Each field has its own range. wait takes the full signed 32-bit range, and leading zeros do
    // not count. hyperspeed takes what a float holds, so 1e38 comes back as the nearest float and
    // 1e-50 as 0, while 1e39 and inf are refused. 70000 fits an int and wraps to 4464 in call's 16
    // bits, but 4294967296 does not fit an int and is refused.
    CheckGroups({
        {"wait:2147483647", "wait:2147483647"},
        {"wait:-2147483648", "wait:-2147483648"},
        {"wait:0000000000002147483647", "wait:2147483647"},
        {"wait:99999999999", nullptr},
        {"wait:2147483648", nullptr},
        {"wait:-2147483649x", nullptr},
        {"run:18446744073709551617", nullptr},
        {"jump:5,45,3,1,0,4294967296", nullptr},
        {"setcount:4294967296,5", nullptr},  // 0 as its low bits: a counter that exists
        {"regen:5,100,2,1,2,99999999999", nullptr},
        {"invincible:4294967296", nullptr},  // its low bits are 0
        {"call:70000", "call:4464"},
        {"call:4294967296", nullptr},
        {"hyperspeed:1e38", "hyperspeed:9.99999968e+37"},
        {"hyperspeed:1e39", nullptr},
        {"hyperspeed:1e-50", "hyperspeed:0"},
        {"shadow:-2147483648", "shadow:-2147483648"},
        {"shadow:2147483648", nullptr},
        {"shadow:inf", nullptr},
        {"if:(tdd:0,99999999999),(wait:1)", nullptr},
        {"if:(rnd:50),(wait:1),((attack:1)(wait:4294967296))", nullptr},
    });

    const std::string h = kHeader;
    CheckLogTails({
        {h + "0:(wait:1)\n1:(wait:2)\n  (if:(rnd:50),(wait:99999999999))\n2:(wait:1)\n",
         {"2:(wait:1)", "Number Error. (line 5: 99999999999 is out of range)", "PatternCode Error.",
          "Process Data Error."}},
        {h + "0:(wait:1)\n\n\n(wait:3)(attack:-99999999999)\n",
         {"(wait:3)(attack:-99999999999)", "Number Error. (line 6: -99999999999 is out of range)",
          "PatternCode Error."}},
        {h + "0:(wait:1)\n99999999999:(wait:1)\n",
         {"99999999999:(wait:1)", "Number Error. (line 4: 99999999999 is out of range)", "Process Data Error."}},
        {h + "0:(wait:1)\n0" + std::string(80, '9') + ":(wait:1)\n",
         {"0" + std::string(80, '9') + ":(wait:1)",
          "Number Error. (line 4: 0" + std::string(63, '9') + "... is out of range)", "Process Data Error."}},
    });
    // 70000 is pattern 4464, as the field keeps it.
    Compiled r = CompilePatterns("70000:(wait:1)\n");
    ASSERT_TRUE(r.ok);
    EXPECT_NE(r.code->FindPattern(4464), nullptr);
}

TEST_F(Compiler, LineLimit)
{
    // "//" and 1021 x make 1023 characters, which the compiler still accepts and logs whole.
    std::string ok = "//" + std::string(1021, 'x');
    Compiled r = CompileSource(ok + "\n" + kHeader + "0:(wait:1)\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.log.front(), ok);

    // One more kept character: the line is logged cut to 1023 and refused,
    // whatever the section.  Blanks do not count.
    r = CompileSource(ok + "x \t\n" + kHeader + "0:(wait:1)\n");
    EXPECT_FALSE(r.ok);
    // The refused line is logged as its first 1023 characters, which equal ok, and compiling stops
    // there.
    EXPECT_EQ(r.log, (std::vector<std::string>{ok, "Process Data Error."}));

    std::string longPattern = "0:(wait:1)" + Repeat("(end:)", 169);  // 1024 characters
    // 10 characters of 0:(wait:1) and 169 × 6 characters of (end:) give 10 + 1014 = 1024, so the
    // log keeps the first 1023.
    r = CompilePatterns(longPattern + "\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.log.back(), "Process Data Error.");
    EXPECT_EQ(r.log[r.log.size() - 2], longPattern.substr(0, 1023));
}

TEST_F(Compiler, TextLimitsOfOneCommand)
{
    // The argument text of one command holds at most 1023 characters; a
    // pattern's code spread over lines may be longer as a whole.
    auto ifWith = [](const std::string& body) {
        // Spreads the if's arguments over lines of at most eight characters, so no single line
        // nears its limit and only the joined argument text can exceed 1023. The closing bracket
        // stands on its own line.
        std::string s = "0:(if:(mdm:),\n";
        for (size_t i = 0; i < body.size(); i += 8)
            s += body.substr(i, 8) + "\n";
        return s + ")\n";
    };
    std::string body1023 = Repeat("(wait:1)", 127);                // "(mdm:)," + 1016 = 1023
    std::string body1024 = Repeat("(wait:1)", 126) + "(wait:10)";  // 1024
    EXPECT_TRUE(CompilePatterns(ifWith(body1023)).ok);
    // The final (wait:10) adds the one extra character: 7 for "(mdm:)," plus 126 × 8 plus 9 gives
    // 1024.
    Compiled r = CompilePatterns(ifWith(body1024));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.log.back(), "PatternCode Error.");

    // A long pattern of many commands is fine.
    std::string many = "0:\n";
    for (int i = 0; i < 500; ++i)
        many += "(wait:" + std::to_string(i) + ")\n";
    // Five hundred commands on separate lines, each well under the limits, all land in pattern 0's
    // block.
    r = CompilePatterns(many);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.code->FindPattern(0)->pCommandBlock->Count(), 500);
}

TEST_F(Compiler, NestingLimit)
{
    // Puts the given number of extra bracket pairs around one group, so nested(255, ...) adds 255
    // blocks around the innermost one.
    auto nested = [](int blocks, const std::string& inner) {
        return "0:" + Repeat("(", blocks) + "(" + inner + ")" + Repeat(")", blocks) + "\n";
    };
    // The pattern's block is level 1: 255 nested blocks reach level 256.
    EXPECT_TRUE(CompilePatterns(nested(255, "wait:1")).ok);
    Compiled r = CompilePatterns(nested(256, "wait:1"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.log.back(), "PatternCode Error.");

    // Negations nest as conditions.
    std::string deepNot = "if:" + Repeat("!(", 300) + "(mdm:)" + Repeat(")", 300) + ",(wait:1)";
    // Three hundred nested negations are each a condition level and exceed the depth the compiler
    // takes.
    EXPECT_FALSE(CompilePatterns("0:(" + deepNot + ")\n").ok);

    // Operator chains deepen the tree without deepening the parse: a tree
    // that could not be stored and loaded again is refused as well.
    std::string chain5 = "if:(" + Repeat("(mdm:)&", 4) + "(mdm:)),(wait:1)";
    std::string chain6 = "if:(" + Repeat("(mdm:)&", 5) + "(mdm:)),(wait:1)";
    // Inside 250 blocks, five conditions joined by & compile and six do not. Left-to-right joining
    // makes each extra operand one level deeper in the stored tree, even though the text gains no
    // brackets.
    EXPECT_TRUE(CompilePatterns(nested(250, chain5)).ok);
    r = CompilePatterns(nested(250, chain6));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.log.back(), "PatternCode Error.");

    // Very deep brackets over many lines fail cleanly.
    std::string deep = "0:\n";
    // The 100,000 opening brackets are spread over lines because a single line holds at most 1023
    // characters.
    for (int i = 0; i < 100; ++i)
        deep += Repeat("(", 1000) + "\n";
    r = CompilePatterns(deep + "(wait:1)\n");
    EXPECT_FALSE(r.ok);
}

TEST_F(Compiler, MessageLogHandsOutLinesOldestFirst)
{
    CAIMessageLog log;
    // AddLine ignores an empty string and a null pointer, so only two lines are counted.
    log.AddLine("");
    log.AddLine(static_cast<const char*>(nullptr));
    log.AddLine("first line");
    log.AddLine("second");
    EXPECT_EQ(log.Count(), 2u);
    // GetLine copies the oldest line and removes it. Size 0 returns false without taking a line.
    // Size 6 gives the five characters of first plus the terminator, and size 1 takes out second
    // as an empty string, leaving nothing.
    char buf[6];
    EXPECT_FALSE(log.GetLine(buf, 0));
    ASSERT_TRUE(log.GetLine(buf, sizeof buf));
    EXPECT_STREQ(buf, "first");  // cut to size - 1
    ASSERT_TRUE(log.GetLine(buf, 1));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(log.GetLine(buf, sizeof buf));
}
