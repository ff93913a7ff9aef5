// The bosses' scripts as the data set ships them: every source compiles
// cleanly, its compiled file is what the game's compiler makes of it, the
// scripts together use the whole vocabulary, and each one, run against a
// sparring partner, really attacks, summons and changes its looks.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AITestSupport.h"
#include "ai/BossScript/CAITestUnit.h"
#include "ai/MirelAIScript/CAICmdIf.h"
#include "ai/MirelAIScript/CAICmdInterrupt.h"
#include "ai/MirelAIScript/CAIScriptManager.h"
#include "ai/MirelAIScript/IAIScriptManager.h"
#include "ai/MirelAIScript/SAICommandKeyword.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"
#include "ai/StdRandom.h"
#include "entities/EntityTypes.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/dataset-texts/ParamDataModule.h"
#include "tools/lib/scripts/CBossScriptSources.h"

using namespace aitest;
namespace fs = std::filesystem;

namespace {

// Keeps what a data-set module writes.
class CCapture final : public DataSetWriter {
public:
    bool AddMain(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool AddMusic(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool AddDiskFile(const std::string& relPath, const std::vector<uint8_t>& bytes) override
    {
        return files.emplace(relPath, std::string(bytes.begin(), bytes.end())).second;
    }
    std::string OutDir() const override { return {}; }
    std::string TempDir() override { return {}; }

    std::map<std::string, std::string> files;
};

// The program-folder files of the "scripts" module, made once.
const std::map<std::string, std::string>& ShippedFiles()
{
    static const std::map<std::string, std::string> s_files = [] {
        CCapture out;
        for (const DataSetModule* m = DataSetModule::First(); m != nullptr; m = m->Next())
            if (std::string(m->name) == "scripts") {
                EXPECT_TRUE(m->build(out));
            }
        return out.files;
    }();
    return s_files;
}

const char* const kErrors[] = {"Invalid Filename.",    "Cannot Open Script File.",
                               "System Define Error.", "Intializing Information Error.",
                               "PatternCode Error.",   "Process Data Error."};

// Every command of a code at any depth (inside blocks, ifs and interrupts).
void CollectCommands(const CAICommandBlock& block, std::vector<const CAICommand*>& out)
{
    for (const auto& c : block.commandlist) {
        out.push_back(c.get());
        if (auto* nested = dynamic_cast<const CAICommandBlock*>(c.get()))
            CollectCommands(*nested, out);
        if (auto* i = dynamic_cast<const CAICmdIf*>(c.get())) {
            CollectCommands(*i->m_pThen, out);
            if (i->m_pElse)
                CollectCommands(*i->m_pElse, out);
        }
        if (auto* i = dynamic_cast<const CAICmdInterrupt*>(c.get()))
            CollectCommands(*i->m_pBlock, out);
    }
}

class BossScripts : public ::testing::Test {
protected:
    void SetUp() override { ClearBoxes(); }

    static std::unique_ptr<CAICode> LoadShipped(int fileNumber)
    {
        auto code = std::make_unique<CAICode>();
        const auto& files = ShippedFiles();
        auto it = files.find(CBossScriptSources::CompiledName(fileNumber));
        if (it == files.end() || !LoadBytes(it->second, *code))
            return nullptr;
        return code;
    }
};

}  // namespace

TEST_F(BossScripts, EveryClassAndNumberHasItsSourceAndCompiledFile)
{
    const auto& files = ShippedFiles();
    const auto& table = CBossScriptSources::Files();
    ASSERT_EQ(table.size(), 30u);
    EXPECT_EQ(files.size(), 60u);
    // The file names the boss classes build: "<Word><d + p + 1>.txt" and
    // "res\<first + d + p>.dat"; the heroes one of each.
    const std::pair<const char*, int> expected[] = {
        {"Pelvadrun1.txt", 0}, {"Pelvadrun4.txt", 3}, {"Ordavenk1.txt", 4}, {"Dravik2.txt", 9},
        {"Tessalo3.txt", 14},  {"Toskarel4.txt", 19}, {"Korrin1.txt", 20},  {"Quen3.txt", 26},
        {"Quen4.txt", 27},     {"Brask.txt", 28},     {"Velmaron.txt", 29},
    };
    for (const auto& [source, number] : expected) {
        const std::string name = source;  // clang 14 lambdas cannot capture a structured binding
        auto it = std::find_if(table.begin(), table.end(), [&](const auto& f) { return f.source == name; });
        ASSERT_NE(it, table.end()) << source;
        EXPECT_EQ(it->fileNumber, number) << source;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].fileNumber, static_cast<int>(i));
        EXPECT_EQ(files.count(table[i].source), 1u) << table[i].source;
        EXPECT_EQ(files.count(CBossScriptSources::CompiledName(table[i].fileNumber)), 1u) << i;
    }
}

TEST_F(BossScripts, PhasesAreTunedForTheLifeTheParameterFilesGive)
{
    auto life = [](int type, int difficulty) {
        std::string text = MakeParamText(difficulty);
        std::string key = std::string(EntityTypeName(type)) + "\t= ";
        size_t at = text.find(key);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
    };
    for (const CBossScriptSources::SFile& f : CBossScriptSources::Files()) {
        SCOPED_TRACE(f.source);
        bool numbered = f.type != ETT_BOSS_BRASK && f.type != ETT_BOSS_VELMARON;
        if (numbered) {
            // Script n is loaded by one player at difficulty n - 1 (and by
            // two players one difficulty lower).
            int n = f.source[f.source.size() - 5] - '0';
            EXPECT_EQ(f.hitPoints, life(f.type, std::min(n - 1, 2)));
        } else {
            EXPECT_GE(f.hitPoints, life(f.type, 0));
            EXPECT_LE(f.hitPoints, life(f.type, 2));
        }
    }
}

TEST_F(BossScripts, SourcesCompileCleanlyInTheGameAndGiveTheShippedCode)
{
    ScratchDir scratch{"boss-scripts-"};
    const fs::path& dir = scratch.path;
    IAIScriptManager* manager = CreateAIScriptManager();
    const auto& files = ShippedFiles();
    for (const CBossScriptSources::SFile& f : CBossScriptSources::Files()) {
        SCOPED_TRACE(f.source);
        fs::path source = dir / f.source;
        std::ofstream(source, std::ios::binary) << files.at(f.source);
        // The game's path: compile into "<source>.out", log into ".err".
        ASSERT_TRUE(manager->CompileFile(static_cast<uint16_t>(f.fileNumber), source.string().c_str()));
        std::ifstream err(source.string() + ".err", std::ios::binary), out(source.string() + ".out", std::ios::binary);
        std::stringstream errText, outBytes;
        errText << err.rdbuf();
        outBytes << out.rdbuf();
        for (const char* e : kErrors)
            EXPECT_EQ(errText.str().find(e), std::string::npos) << e;
        const std::string& shipped = files.at(CBossScriptSources::CompiledName(f.fileNumber));
        EXPECT_EQ(outBytes.str(), shipped);
        // The shipped file loads and saves back byte for byte.
        std::unique_ptr<CAICode> code = LoadShipped(f.fileNumber);
        ASSERT_TRUE(code);
        EXPECT_EQ(Bytes(*code), shipped);
        // Patterns every boss enters: the start and both hit reactions.
        for (uint16_t p : {0, 100, 110})
            EXPECT_NE(code->FindPattern(p), nullptr) << p;
    }
    EXPECT_EQ(manager->GetCodeCount(), 30);
    DestroyAIScriptManager(manager);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

TEST_F(BossScripts, TogetherTheyUseEveryKeywordAndArgumentWord)
{
    std::string all;
    for (const CBossScriptSources::SFile& f : CBossScriptSources::Files()) {
        std::unique_ptr<CAICode> code = LoadShipped(f.fileNumber);
        ASSERT_TRUE(code) << f.source;
        all += FormatAIScriptCode(*code);
    }
    for (int i = 0; i < g_nAICommandKeywords; ++i)
        EXPECT_NE(all.find(std::string("(") + g_AICommandKeywords[i].name + ":"), std::string::npos)
            << g_AICommandKeywords[i].name;
    for (int i = 0; i < g_nAIConditionKeywords; ++i)
        EXPECT_NE(all.find(std::string("(") + g_AIConditionKeywords[i].name + ":"), std::string::npos)
            << g_AIConditionKeywords[i].name;
    // Every word of the commands that take words.
    for (const char* word :
         {"(settarget:u,w)", "(settarget:u,s)", "(settarget:u,r)", "(settarget:u,n)", "(settarget:u,f)",
          "(settarget:u,1)", "(settarget:u,2)", "(setdest:a,",     "(setdest:m,",     "(setdest:t,",
          "(setdest:tx,",    "(setdest:ty,",    "(setdest:td,",    "(setdest:ax,",    "(faceto:t)",
          "(faceto:d)",      "(faceto:l)",      "(faceto:r)",      "(faceto:!)",      "(faceto:n)",
          "(color:normal,",  "(color:aurora,"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

namespace {

// A sparring partner for a script on the test unit: the hero moves about the
// boss (near, far, on and off its line, in front and behind, jumping, hit,
// knocked down, getting up, running), the boss walks the whole street and
// loses its life steadily to 1, and now and then a hit of the hero ends and
// sends the boss to its hit patterns, as the boss's own hit handling does.
struct SSparring {
    std::vector<std::string> begun;  // every command begun, in source form
    std::vector<std::string> calls;  // every unit operation called
    size_t mostBegunInAStep = 0;
};

SSparring Spar(const CAICode& code, int hitPoints, int steps)
{
    StdSrand(12345);
    std::minstd_rand draw(777);
    auto pick = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    SSparring out;
    CAITestUnit unit;
    unit.m_fAreaLeft = 0;
    unit.Handle().SetBeginObserver([&out](const CAICommand& c) { out.begun.push_back(FormatAIScriptCommand(c)); });
    unit.Handle().Attach(&code);
    for (int step = 0; step < steps; ++step) {
        unit.m_nHitPoints = hitPoints - static_cast<int>(static_cast<long long>(hitPoints - 1) * step / steps);
        if (step % 20 == 0) {
            static const int kOffsets[] = {-25, -45, -70, -95, -130, -200, -300, -450, 20, 60, 110};
            static const int kLines[] = {0, 0, 0, 0, 8, 14, 30, -25};
            static const int kStates[] = {2, 2, 2, 2, 45, 47};
            static const int kActions[] = {1, 1, 1, 1, 2, 4};
            unit.m_fX = static_cast<float>(20 + pick(960));
            unit.m_fFloorY = unit.m_fY = static_cast<float>(330 + pick(150));
            unit.m_bFacesRight = pick(2) == 1;
            float ahead = static_cast<float>(kOffsets[pick(std::size(kOffsets))]);
            unit.m_fTargetX = unit.m_fX + (unit.m_bFacesRight ? -ahead : ahead);
            unit.m_fTargetFloorY = unit.m_fFloorY + static_cast<float>(kLines[pick(std::size(kLines))]);
            unit.m_bTargetInAir = pick(6) == 0;
            unit.m_fTargetY = unit.m_fTargetFloorY - (unit.m_bTargetInAir ? 60.0f : 0.0f);
            unit.m_bTargetFacesRight = pick(2) == 1;
            unit.m_nTargetState = kStates[pick(std::size(kStates))];
            unit.m_nTargetAction = kActions[pick(std::size(kActions))];
            unit.m_bHasTarget = pick(25) != 0;
            unit.m_fGoalX = unit.m_fX + static_cast<float>(pick(40) - 20);
            unit.m_fGoalY = unit.m_fFloorY;
        }
        if (pick(90) == 0) {
            bool heavy = pick(3) == 0;
            unit.m_nState = heavy ? 47 : 45;
            unit.Handle().SetPattern(heavy ? 110 : 100);
        }
        size_t before = out.begun.size();
        unit.Handle().Update();
        out.mostBegunInAStep = std::max(out.mostBegunInAStep, out.begun.size() - before);
        unit.m_nState = 2;
        for (std::string& c : unit.TakeCalls()) {
            // A hero under attack sometimes steps back out of reach.
            if (c.rfind("AttackStart(", 0) == 0 && pick(3) == 0)
                unit.m_fTargetX += unit.m_fTargetX < unit.m_fX ? -40.0f : 40.0f;
            out.calls.push_back(std::move(c));
        }
    }
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

TEST_F(BossScripts, EachScriptAttacksSummonsAndChangesItsLooksInASparringRun)
{
    for (const CBossScriptSources::SFile& f : CBossScriptSources::Files()) {
        SCOPED_TRACE(f.source);
        std::unique_ptr<CAICode> code = LoadShipped(f.fileNumber);
        ASSERT_TRUE(code);
        std::vector<const CAICommand*> commands;
        for (const auto& [number, pattern] : code->Patterns())
            CollectCommands(*pattern->pCommandBlock, commands);
        SSparring run = Spar(*code, f.hitPoints, 5000);

        // Every attack, jump, summon, look and guard command the script holds
        // is reached, and every attack number it names is started.
        std::set<std::string> missed;
        for (const CAICommand* c : commands) {
            std::string text = FormatAIScriptCommand(*c);
            std::string keyword = text.substr(0, text.find(':'));
            static const std::set<std::string> kWatched = {"attack",     "jump",       "regen",     "color",
                                                           "shadow",     "hyperspeed", "defense",   "superdefense",
                                                           "invincible", "dash",       "moverotate"};
            if (kWatched.count(keyword) != 0 && !Has(run.begun, text))
                missed.insert(text);
            if (keyword == "attack") {
                EXPECT_TRUE(Has(run.calls, "AttackStart(" + text.substr(7) + ")")) << text;
            }
        }
        EXPECT_TRUE(missed.empty()) << [&] {
            std::string s;
            for (const std::string& m : missed)
                s += m + " ";
            return s;
        }();
        // Each boss attacks often: at least one attack every 125 steps.
        long attacks = std::count_if(run.calls.begin(), run.calls.end(),
                                     [](const std::string& c) { return c.rfind("AttackStart(", 0) == 0; });
        EXPECT_GE(attacks, 40);
        // Every path through a script reaches a lasting command: no step
        // comes near the executor's hand-over limit.
        EXPECT_LT(run.mostBegunInAStep, 100u);
    }
    EXPECT_TRUE(AssertBoxes().empty());
}
