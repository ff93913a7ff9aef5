// The unit parameter table read from a parameter text in a real pack, made
// and read through the loaded pack library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/CObjChild.h"
#include "core/CUnitParam.h"
#include "core/EntityTypeTable.h"
#include "core/RunFailure.h"
#include "core/RuntimeClass.h"
#include "packfile/IFileManager.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/Module.h"
#include "tests/support/ScratchDir.h"

class CParamTestKnife : public CObjChild {
    DECLARE_RTCLASS(CParamTestKnife)
};
IMPLEMENT_RTCLASS_TYPE(CParamTestKnife, CObjChild, ETT_KNIFE_A, "ETT_KnifeAE")

class CParamTestBoss : public CObjChild {
    DECLARE_RTCLASS(CParamTestBoss)
};
// A boss of its own name on the first hero fought as a boss.
IMPLEMENT_RTCLASS_TYPE(CParamTestBoss, CObjChild, ETT_BOSS_BRASK, "ETT_BossK")

namespace {

// Fourteen attack groups and the last group.
std::string Groups(int base)
{
    std::string s;
    for (int i = 0; i < 14; ++i)
        s += "{" + std::to_string(base + i) + "," + std::to_string(10 * i) + "," + std::to_string(1 + i % 4) + "},";
    return s + "{7, 1, 2, 30, 80, 9}";
}

class UnitParamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string lib = std::string(TAVU_BIN_DIR) + "/" + plat::Module::LibraryFileName("VekFileManager");
        if (!std::filesystem::exists(lib))
            GTEST_SKIP() << "the pack library is not built";
        m_module = plat::Module::LoadLibrary(lib);
        ASSERT_NE(m_module, nullptr) << plat::Module::LastError();
        auto create =
            reinterpret_cast<PfnVekDllCreateObject>(plat::Module::GetProcAddress(m_module, "VekDllCreateObject"));
        m_release =
            reinterpret_cast<PfnVekDllReleaseObject>(plat::Module::GetProcAddress(m_module, "VekDllReleaseObject"));
        create(FM_TYPE_PACK, &m_pack, FILE_MANAGER_VERSION);
        ASSERT_NE(m_pack, nullptr);
        m_path = (m_scratch / "param.pk2").string();
        ASSERT_TRUE(m_pack->Create(m_path.c_str(), 0));
        g_Memory.Init();
        ResetUnitParams();
        plat::MessageBoxService::ClearRecord();
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
        g_pPackFile = m_pack;
    }
    void TearDown() override
    {
        g_pPackFile = nullptr;
        plat::MessageBoxService::SetHeadlessAnswer(0);
        if (m_pack != nullptr)
            m_release(m_pack);
        ResetUnitParams();
    }
    void Put(const char* name, const std::string& text)
    {
        int id = m_pack->CreateWriteFile(name, static_cast<uint32_t>(text.size()));
        uint32_t put = 0;
        ASSERT_TRUE(m_pack->WriteFile(id, text.data(), static_cast<uint32_t>(text.size()), &put));
        ASSERT_TRUE(m_pack->CloseFile(id));
    }
    // The boxes shown, in order: the first bad piece's text and its check's
    // line ("(ETT_KnifeAE) HP오류!! @226").
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const auto& r : plat::MessageBoxService::Record()) {
            std::string t = r.text;
            auto a = t.find("문장 : ");
            auto b = t.find("\n라인 : ");
            auto c = t.find("\n파일 : ");
            if (a != std::string::npos && b != std::string::npos && c != std::string::npos) {
                std::string message = t.substr(a + 9, b - a - 9);
                message = message.substr(0, message.find("\n\n"));
                if (!message.empty() && message.back() == ' ')
                    message.pop_back();  // the blank after a one-line statement
                out.push_back(message + " @" + t.substr(b + 10, c - b - 10));
            }
        }
        return out;
    }
    // What the boxes say of the file: "P.txt: line 3 is damaged, ...", the
    // whole line (no blank after it).
    static std::vector<std::string> Places()
    {
        std::vector<std::string> out;
        for (const auto& r : plat::MessageBoxService::Record()) {
            auto a = r.text.find("\n\n", r.text.find("문장 : "));
            auto b = r.text.find("\n라인 : ");
            if (a != std::string::npos && b != std::string::npos && a < b)
                out.push_back(r.text.substr(a + 2, b - a - 2));
        }
        return out;
    }

    plat::ModuleHandle m_module = nullptr;
    PfnVekDllReleaseObject m_release = nullptr;
    IFileManager* m_pack = nullptr;
    ScratchDir m_scratch{"unit-param-"};
    std::string m_path;
};

TEST_F(UnitParamTest, DefaultsAndLookup)
{
    EXPECT_EQ(GetParam(MAX_UNIT_PARAM), nullptr);
    EXPECT_EQ(GetParam(-1), nullptr);
    const SUnitParam* zero = GetParam(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->m_nUnitType, 0);
    EXPECT_EQ(zero->m_nHP, 0);
    for (int t : {ETT_BRASK, ETT_KORRIN, ETT_BOSS_BRASK, ETT_QUEN}) {
        const SUnitParam* p = GetParam(t);
        EXPECT_EQ(p->m_nUnitType, t);
        EXPECT_EQ(p->m_wReserved1, 100);
        EXPECT_EQ(p->m_wReserved2, 150);
        EXPECT_EQ(p->m_nHP, 100);
        EXPECT_EQ(p->m_nReserved3, 10);
        EXPECT_EQ(p->m_Attack[13].m_wAttack, 0);
    }
    EXPECT_EQ(GetParam(28)->m_nHP, 0);  // a number without a row
    EXPECT_EQ(GetParam(ETT_QUEN_WEAPON)->m_nUnitType, 0);
}

TEST_F(UnitParamTest, ParameterTextFillsTheTable)
{
    Put("Param1.txt",
        "// difficulty 0\r\n"
        "/* a block\r\n comment */\r\n"
        "etT_kNifeae = 350 hp , " +
            Groups(100) +
            " trailing words\r\n"
            "\r\n"
            "ETT_BossK\t= 900," +
            Groups(500) +
            "\r\n"
            "ETT_BossK = 901," +
            Groups(600));
    ReadParam("Param1.txt");
    EXPECT_TRUE(Boxes().empty());
    const SUnitParam* k = GetParam(ETT_KNIFE_A);
    EXPECT_EQ(k->m_nHP, 350);
    EXPECT_EQ(k->m_Attack[0].m_wAttack, 100);
    EXPECT_EQ(k->m_Attack[13].m_wAttack, 113);
    EXPECT_EQ(k->m_Attack[13].m_nScore, 130);
    EXPECT_EQ(k->m_Attack[13].m_nDamageType, 2);
    EXPECT_EQ(k->m_nLastAttack, 7);
    EXPECT_EQ(k->m_rcLastBox.left, 1);
    EXPECT_EQ(k->m_rcLastBox.right, 2);
    EXPECT_EQ(k->m_rcLastBox.top, -30);
    EXPECT_EQ(k->m_rcLastBox.bottom, -80);
    EXPECT_EQ(k->m_nLastSpeed, 9);
    // The later line of a type named twice wins.
    EXPECT_EQ(GetParam(ETT_BOSS_BRASK)->m_nHP, 901);
    EXPECT_EQ(GetParam(ETT_BOSS_BRASK)->m_Attack[0].m_wAttack, 600);

    // A second file keeps what it does not name.
    Put("Param2.txt", "ETT_BossK = 5," + Groups(1));
    ReadParam("Param2.txt");
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, 350);
    EXPECT_EQ(GetParam(ETT_BOSS_BRASK)->m_nHP, 5);
    // A file that does not open leaves the table as it was.
    ReadParam("Param3.txt");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"0 @153"});
    EXPECT_EQ(GetParam(ETT_BOSS_BRASK)->m_nHP, 5);
}

TEST_F(UnitParamTest, ADamagedLineNamesItsFirstMissingPiece)
{
    // The box names the first piece a line lacks; a missing mark sends the
    // search to the end of the line, and what the line lacks after it is
    // the same damage.
    struct Case {
        std::string line;
        std::string box;
    };
    std::string g = Groups(100);
    std::string lastFree = g.substr(0, g.rfind('{'));
    const std::string K = "(ETT_KnifeAE) ";
    const Case cases[] = {
        {"ETT_Nobody = 1," + g + "\r\nETT_KnifeAE = 2," + g, "(ETT_Nobody) 이라는 이름은 없습니다. @221"},
        {"ETT_KnifeAE 350," + g, "(ETT_KnifeAE)=을 찾을수 없어요 @222"},
        {"ETT_KnifeAE = ," + g, K + "HP오류!! @226"},
        {"ETT_KnifeAE = 77", K + "HP오류!! @227"},
        {"ETT_KnifeAE = 1,{1,2,3},{4,,6}," + g.substr(16), K + "점수 오류!! @258"},
        {"ETT_KnifeAE = 1," + lastFree + "{7, 1, 2, x, 80, 9}", K + "Top 오류!! @285"},
        {"ETT_KnifeAE = 1," + lastFree + "{7, 1, 2, 30, 80, 9", K + "} 오류!! @296"},
        {"ETT_KnifeAE = 1," + lastFree + "{7, 1, 2, 30, 80 9}", K + ", 오류!! @290"},
    };
    for (const Case& c : cases) {
        ResetUnitParams();
        plat::MessageBoxService::ClearRecord();
        m_pack->DeleteFile("P.txt");
        Put("P.txt", c.line);
        ReadParam("P.txt");
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.line;
        EXPECT_EQ(Places(), std::vector<std::string>{"P.txt: line 1 is damaged (no other line is)"}) << c.line;
    }
    // The values read before the damage stay; a missing value is 0.
    ResetUnitParams();
    m_pack->DeleteFile("P.txt");
    Put("P.txt", cases[4].line);
    ReadParam("P.txt");
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[0].m_wAttack, 1);
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[1].m_wAttack, 4);
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[1].m_nScore, 0);
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[1].m_nDamageType, 6);
    ResetUnitParams();
    m_pack->DeleteFile("P.txt");
    Put("P.txt", cases[3].line);
    ReadParam("P.txt");
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, 77);
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[0].m_wAttack, 0);
}

// A number that no int holds is damage, told as a word in its place is (a
// hit-point count read by its low 32 bits gave an enemy that never dies);
// the 16-bit fields keep the low 16 bits of what an int holds.
TEST_F(UnitParamTest, NumbersNoIntHoldsAreDamage)
{
    struct Case {
        std::string line;
        std::string box;  // "" for none
        int hp;
        int attack0;
    };
    const std::string g = Groups(100);
    const std::string K = "(ETT_KnifeAE) ";
    const Case cases[] = {
        {"ETT_KnifeAE = -2147483649," + g, K + "HP오류!! @226", 0, 100},
        {"ETT_KnifeAE = 2147483648," + g, K + "HP오류!! @226", 0, 100},
        {"ETT_KnifeAE = 99999999999999999999999," + g, K + "HP오류!! @226", 0, 100},
        {"ETT_KnifeAE = 2147483647," + g, "", INT32_MAX, 100},
        {"ETT_KnifeAE = 5,{4294967297,0,1}," + g.substr(g.find('}') + 2), K + "공격력 오류!! @254", 5, 0},
        {"ETT_KnifeAE = 5,{70000,0,1}," + g.substr(g.find('}') + 2), "", 5, 70000 - 65536},
    };
    for (const Case& c : cases) {
        ResetUnitParams();
        runfailure::Clear();
        plat::MessageBoxService::ClearRecord();
        m_pack->DeleteFile("Param2.txt");
        Put("Param2.txt", "// normal\r\n" + c.line);
        ReadParam("Param2.txt");
        EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, c.hp) << c.line;
        EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[0].m_wAttack, c.attack0) << c.line;
        EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[13].m_wAttack, 113) << c.line;  // the rest of the line is read
        if (c.box.empty()) {
            EXPECT_TRUE(Boxes().empty()) << c.line;
            EXPECT_FALSE(runfailure::Noted()) << c.line;
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.line;
            EXPECT_EQ(Places(), std::vector<std::string>{"Param2.txt: line 2 is damaged (no other line is)"}) << c.line;
            EXPECT_TRUE(runfailure::Noted()) << c.line;
        }
    }
    runfailure::Clear();
}

// A file with many damaged lines, read at every stage start: one box for
// the file in the whole run, naming its first damaged line and how many
// more there are, not one box for every missing piece.  A file that is not
// there says so once as well.
TEST_F(UnitParamTest, ADamagedFileGivesOneBoxInTheRun)
{
    const std::string g = Groups(100);
    std::string text = "// unit parameters\r\n\r\n";
    for (int i = 0; i < 30; ++i) {
        std::string line = (i % 2 == 0 ? "ETT_KnifeAE = " : "ETT_BossK = ") + std::to_string(200 + i) + "," + g;
        if (i == 4)
            line.erase(line.find('='), 1);  // the first damaged line: file line 7
        else if (i % 5 == 4)
            line.resize(line.size() / 2);  // cut in the middle
        else if (i == 17)
            line.replace(line.find("{102"), 4, "{x");
        text += line + "\r\n";
    }
    Put("Param2.txt", text);
    runfailure::Clear();
    for (int stage = 0; stage < 3; ++stage)
        ReadParam("Param2.txt");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"(ETT_KnifeAE)=을 찾을수 없어요 @222"});
    EXPECT_EQ(Places(), std::vector<std::string>{"Param2.txt: line 7 is damaged, and 6 more lines after it"});
    EXPECT_EQ(plat::MessageBoxService::Record()[0].style & plat::MB_TYPEMASK, plat::MB_YESNO);
    EXPECT_TRUE(runfailure::Noted());
    runfailure::Clear();
    // Every line was read as far as it holds: the last good ones stand.
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, 228);
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_Attack[13].m_wAttack, 113);
    EXPECT_EQ(GetParam(ETT_BOSS_BRASK)->m_nHP, 229);  // read before the cut

    // Another damaged file has its own box.
    plat::MessageBoxService::ClearRecord();
    Put("Param3.txt", "ETT_KnifeAE = 5");
    ReadParam("Param3.txt");
    ReadParam("Param2.txt");
    EXPECT_EQ(Places(), std::vector<std::string>{"Param3.txt: line 1 is damaged (no other line is)"});

    // A file the pack does not have: one box, however often it is asked
    // for; once it is there it is read.
    plat::MessageBoxService::ClearRecord();
    ReadParam("Param1.txt");
    ReadParam("Param1.txt");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"0 @153"});
    Put("Param1.txt", "ETT_KnifeAE = 61," + g);
    ReadParam("Param1.txt");
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, 61);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"0 @153"});
}

TEST_F(UnitParamTest, UnsafeInputIsRefused)
{
    // A name longer than the reader's buffer names nothing; the box shows
    // it printable and short, not the kilobyte the file holds.
    Put("Long.txt", "\xFE\xFF" + std::string(1500, 'N') + " = 5," + Groups(1) + "\r\nETT_KnifeAE = 6," + Groups(1));
    ReadParam("Long.txt");
    std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "(\\xFE\\xFF" + std::string(30, 'N') + "...) 이라는 이름은 없습니다. @221");
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, 6);
    EXPECT_EQ(GetParam(0)->m_nHP, 0);  // nothing was stored anywhere

    // A text too big for a parameter file.
    plat::MessageBoxService::ClearRecord();
    Put("Big.txt", "ETT_KnifeAE = 9," + Groups(1) + std::string(MAX_PARAM_FILE, ' '));
    ReadParam("Big.txt");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"size <= MAX_PARAM_FILE @157"});
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nHP, 6);

    // The most negative box edges: negated without overflow, kept to 16 bits.
    std::string groups = Groups(1);
    groups.resize(groups.rfind('{'));
    Put("Edge.txt", "ETT_KnifeAE = 9," + groups + "{7, 1, 2, -2147483648, -2147483647, 9}");
    ReadParam("Edge.txt");
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_rcLastBox.top, 0);
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_rcLastBox.bottom, -1);  // 0x7FFFFFFF
    EXPECT_EQ(GetParam(ETT_KNIFE_A)->m_nLastSpeed, 9);
}

// A fighter that no file read names keeps the built-in record (attacks of
// power 0: a stage it is needed in can never be won).  Its first unit says
// so in one plain box; before any file is read nothing is said.
TEST_F(UnitParamTest, AFighterNoFileNamesSaysSoOnce)
{
    auto plainBoxes = []() {
        std::vector<std::string> out;
        for (const auto& r : plat::MessageBoxService::Record())
            if (r.text.find("문장 : ") == std::string::npos)
                out.push_back(r.text);
        return out;
    };
    runfailure::Clear();
    EXPECT_EQ(GetParamForUnit(ETT_KNIFE_A), GetParam(ETT_KNIFE_A));
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());

    Put("Named.txt", "ETT_KnifeAE = 42," + Groups(1));
    Put("Cut.txt", "// Unit parameters: hit points, 14 attack groups\r\n");
    ReadParam("Named.txt");
    ReadParam("Cut.txt");
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());  // a file of comments is no damaged file
    // Named by the earlier file: its values stand, nothing to say.
    EXPECT_EQ(GetParamForUnit(ETT_KNIFE_A)->m_nHP, 42);
    EXPECT_TRUE(plainBoxes().empty());
    EXPECT_FALSE(runfailure::Noted());

    for (int i = 0; i < 3; ++i) {
        const SUnitParam* boss = GetParamForUnit(ETT_BOSS_BRASK);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->m_nHP, 100);
        EXPECT_EQ(boss->m_Attack[0].m_wAttack, 0);
    }
    GetParamForUnit(ETT_GENTLE3);  // no fighter: it has no parameters to miss
    GetParamForUnit(MAX_UNIT_PARAM);
    std::vector<std::string> boxes = plainBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("ETT_BossK (type " + std::to_string(ETT_BOSS_BRASK) + ")"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("Named.txt, Cut.txt"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("100 HP"), std::string::npos) << boxes[0];
    EXPECT_EQ(plat::MessageBoxService::Record().back().caption, "RParam");
    EXPECT_TRUE(runfailure::Noted());
    runfailure::Clear();
}

TEST_F(UnitParamTest, GetAttackEntries)
{
    SUnitParam* p = GetParam(ETT_KNIFE_A);
    for (int i = 0; i < 14; ++i)
        p->m_Attack[i] = SAttackParam{static_cast<uint16_t>(100 + i), static_cast<int16_t>(-i), 1};
    p->m_Attack[4].m_nDamageType = 4;
    struct Case {
        int state;
        short step;
        int entry;  // -1: none
    };
    const Case cases[] = {{25, 0, 0},  {25, 1, 0},  {25, 2, 1},  {25, 5, 4},  {25, 6, -1}, {25, -1, -1},
                          {26, 9, 5},  {29, 0, 6},  {30, 0, 7},  {30, 1, 8},  {30, 2, -1}, {33, 0, 9},
                          {31, 3, 10}, {32, 0, 11}, {27, 0, 12}, {28, 7, 13}, {24, 0, -1}, {34, 0, -1}};
    for (const Case& c : cases) {
        int score = 12345;
        unsigned short attack = 999;
        int type = GetAttack(ETT_KNIFE_A, c.state, c.step, &score, &attack);
        if (c.entry < 0) {
            EXPECT_EQ(type, 0) << c.state << "/" << c.step;
            EXPECT_EQ(score, 12345);
            EXPECT_EQ(attack, 999);
        } else {
            EXPECT_EQ(attack, 100 + c.entry) << c.state << "/" << c.step;
            EXPECT_EQ(score, -c.entry);
            // Damage type 4 returns 0 but power and score are stored.
            EXPECT_EQ(type, c.entry == 4 ? 0 : 1);
        }
    }
    int score = 1;
    EXPECT_EQ(GetAttack(MAX_UNIT_PARAM, 25, 0, &score, nullptr), 0);
    EXPECT_EQ(score, 1);
}

}  // namespace
