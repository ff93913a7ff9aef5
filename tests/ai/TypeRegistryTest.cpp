/*
 * Checks the AI script type registry. FindScriptType looks up a record by category (0 for
 * commands, 1 for conditions) and id. Each record points to its parent, up to a root. Create
 * builds an object from an id through those records. A table of its own shows that a duplicate
 * registration raises an assertion box and keeps the first record, and that lookups do not depend
 * on registration order. The last tests check what an empty command does, that Not and Logic
 * refuse keyword compilation, and that destroying an If frees its whole tree, counted through
 * g_nLive.
 */
#include <memory>

#include "AITestSupport.h"
#include "ai/MirelAIScript/AIScriptParser.h"
#include "ai/MirelAIScript/CAICmdIf.h"
#include "ai/MirelAIScript/CAICondLogic.h"
#include "ai/MirelAIScript/CAICondNot.h"
#include "ai/MirelAIScript/CAIScriptTypeTable.h"
#include "ai/MirelAIScript/SAICommandKeyword.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"

using namespace aitest;

namespace {

// A command that overrides nothing, and a command and a condition that count
// their live objects, registered under ids the game does not use.
class CTestPlainCommand : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CTestPlainCommand)
};
// Id 900 is also used by CTestCountedCondition below, but under the condition category, so the two
// pairs differ.
IMPLEMENT_AI_COMMAND(CTestPlainCommand, 900)

int g_nLive = 0;

class CTestCountedCommand : public CAICommand {
    DECLARE_AI_SCRIPT_TYPE(CTestCountedCommand)
public:
    CTestCountedCommand() { ++g_nLive; }
    ~CTestCountedCommand() override { --g_nLive; }
};
IMPLEMENT_AI_COMMAND(CTestCountedCommand, 901)

class CTestCountedCondition : public CAICondition {
    DECLARE_AI_SCRIPT_TYPE(CTestCountedCondition)
public:
    CTestCountedCondition() { ++g_nLive; }
    ~CTestCountedCondition() override { --g_nLive; }
    bool Evaluate(CAIScriptHandle*) const override { return true; }
};
IMPLEMENT_AI_CONDITION(CTestCountedCondition, 900)

class TypeRegistry : public ::testing::Test {
protected:
    // Assertion boxes are cleared so that each test sees only the boxes its own calls raise.
    void SetUp() override { ClearBoxes(); }
};

}  // namespace

TEST_F(TypeRegistry, LooksUpRegisteredPairs)
{
    // 1007 is the block command's id in category 0; 1000 and 1001 are Not and Logic in category 1.
    EXPECT_EQ(FindScriptType(0, 1007), &CAICommandBlock::s_TypeRecord);
    EXPECT_EQ(FindScriptType(1, 1000), &CAICondNot::s_TypeRecord);
    EXPECT_EQ(FindScriptType(1, 1001), &CAICondLogic::s_TypeRecord);
    // An unused category or an id with no record yields null.
    EXPECT_EQ(FindScriptType(2, 0), nullptr);
    EXPECT_EQ(FindScriptType(0, 999), nullptr);
    // Each concrete record points at its category's base record, which points at the root; the
    // root ends the chain with a null parent and carries category 0xFFFF.
    EXPECT_EQ(CAICommandBlock::s_TypeRecord.parent, &g_AICommandBaseRecord);
    EXPECT_EQ(CAICondNot::s_TypeRecord.parent, &g_AIConditionBaseRecord);
    EXPECT_EQ(g_AICommandBaseRecord.parent, &g_AIRootRecord);
    EXPECT_EQ(g_AIRootRecord.parent, nullptr);
    EXPECT_EQ(g_AIRootRecord.category, 0xFFFF);
    EXPECT_EQ(g_AIConditionBaseRecord.category, 1);
}

TEST_F(TypeRegistry, EveryKeywordHasATypeThatCreatesItself)
{
    // The table sizes are fixed here, so adding or removing a keyword makes this test fail until
    // the counts are updated.
    ASSERT_EQ(g_nAICommandKeywords, 26);
    ASSERT_EQ(g_nAIConditionKeywords, 21);
    for (int i = 0; i < g_nAICommandKeywords; ++i) {
        const SAICommandKeyword& row = g_AICommandKeywords[i];
        // The row id is narrowed to uint16_t for Create; the object's record must carry that id
        // and be the very record FindScriptType returns.
        std::unique_ptr<CAICommand> c(CAICommand::Create(static_cast<uint16_t>(row.id)));
        ASSERT_TRUE(c) << row.name;
        EXPECT_EQ(c->GetTypeRecord()->category, 0) << row.name;
        EXPECT_EQ(c->GetTypeRecord()->id, row.id) << row.name;
        EXPECT_EQ(c->GetTypeRecord(), FindScriptType(0, static_cast<uint16_t>(row.id)));
    }
    for (int i = 0; i < g_nAIConditionKeywords; ++i) {
        const SAIConditionKeyword& row = g_AIConditionKeywords[i];
        std::unique_ptr<CAICondition> c(CAICondition::Create(static_cast<uint16_t>(row.id)));
        ASSERT_TRUE(c) << row.name;
        EXPECT_EQ(c->GetTypeRecord()->category, 1) << row.name;
        EXPECT_EQ(c->GetTypeRecord()->id, row.id) << row.name;
    }
    // Commands are never made from condition records and the other way round.
    std::unique_ptr<CAICommand> plain(CAICommand::Create(900));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetTypeRecord(), &CTestPlainCommand::s_TypeRecord);
    EXPECT_EQ(CAICondition::Create(901), nullptr);
}

TEST_F(TypeRegistry, DuplicateKeepsFirstRecordAfterItsBox)
{
    CAIScriptTypeTable table;
    SAITypeRecord first{0, 5, &g_AICommandBaseRecord, nullptr};
    SAITypeRecord second{0, 5, &g_AICommandBaseRecord, nullptr};
    // Register returns the id it was given in both calls. Only the second call raises a box, and
    // the first record stays in place.
    EXPECT_EQ(table.Register(0, 5, &first), 5);
    EXPECT_TRUE(AssertBoxes().empty());
    EXPECT_EQ(table.Register(0, 5, &second), 5);
    EXPECT_EQ(table.Find(0, 5), &first);
    ASSERT_EQ(AssertBoxes(), std::vector<std::string>{"it2 == ptablemap->end()"});
    // The box text also carries the name of the source that raised it.
    EXPECT_NE(plat::MessageBoxService::Record()[0].text.find("mirelruntimehelper"), std::string::npos);
    EXPECT_EQ(table.Count(0), 1);
}

TEST_F(TypeRegistry, TableKeepsIdsOrderedWhateverTheRegistrationOrder)
{
    CAIScriptTypeTable table;
    SAITypeRecord r[5] = {};
    // The ids are registered out of order, 0 and 1000 included. Id 8 lies between them and finds
    // nothing, and id 3 in the other category finds nothing either.
    const uint16_t ids[] = {40, 3, 1000, 7, 0};
    for (int i = 0; i < 5; ++i)
        table.Register(1, ids[i], &r[i]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.Find(1, ids[i]), &r[i]);
    EXPECT_EQ(table.Find(1, 8), nullptr);
    EXPECT_EQ(table.Find(0, 3), nullptr);
    EXPECT_TRUE(AssertBoxes().empty());
}

TEST_F(TypeRegistry, CommandThatOverridesNothingFinishesAtOnceAndTakesNoArguments)
{
    CTestPlainCommand c;
    // With no overrides, Update reports the command finished at once, and Compile accepts only an
    // empty argument list; one argument makes it fail.
    EXPECT_TRUE(c.Update(nullptr));
    EXPECT_TRUE(c.Compile(nullptr, 0));
    const char* one[] = {"1"};
    EXPECT_FALSE(c.Compile(one, 1));
}

TEST_F(TypeRegistry, NotAndLogicAreNeverCompiledFromKeywords)
{
    CAICondNot n;
    CAICondLogic l;
    EXPECT_FALSE(n.Compile(nullptr, 0));
    EXPECT_FALSE(l.Compile(nullptr, 0));
    // Each refused Compile raises one box whose text is the condition "0", so two calls give two
    // boxes.
    EXPECT_EQ(AssertBoxes(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(TypeRegistry, DestroyingAnIfFreesConditionOperandsAndBlocks)
{
    {
        auto cmd = std::make_unique<CAICmdIf>();
        // Not over Logic(And) over two counted conditions, a Then block with one counted command
        // and a nested block holding another, and an Else block with a third: five counted
        // objects.
        cmd->m_Condition.Set(
            new CAICondNot(new CAICondLogic(new CTestCountedCondition, new CTestCountedCondition, CAICondLogic::kAnd)));
        cmd->m_pThen = std::make_unique<CAICommandBlock>();
        cmd->m_pThen->commandlist.emplace_back(new CTestCountedCommand);
        auto nested = std::make_unique<CAICommandBlock>();
        nested->commandlist.emplace_back(new CTestCountedCommand);
        cmd->m_pThen->commandlist.push_back(std::move(nested));
        cmd->m_pElse = std::make_unique<CAICommandBlock>();
        cmd->m_pElse->commandlist.emplace_back(new CTestCountedCommand);
        EXPECT_EQ(g_nLive, 5);
        // Ownership moves to a base-class pointer, so the If is destroyed through CAICommand;
        // g_nLive at 0 shows that the condition chain and both blocks, the nested one included,
        // were freed.
        std::unique_ptr<CAICommand> asBase(cmd.release());
    }
    EXPECT_EQ(g_nLive, 0);
}
