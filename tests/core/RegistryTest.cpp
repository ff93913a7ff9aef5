/*
 * Checks the runtime class registry with hand-built class records: a fixture links records into a
 * small tree, each test registers them in its own CClassRegistry, and checks table order, kinship
 * queries, type binding with its lookup cache, and the message boxes raised on bad input. A last
 * test checks the global table that the game's classes fill before main.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/CClassRegistry.h"
#include "core/CGObj.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"

namespace {

// The record starts zeroed, so copying at most size - 1 bytes leaves a terminator even for a name
// that fills the field; nIndex -1 marks it unregistered.
SClassRecord MakeRecord(const char* name, SClassRecord* base)
{
    SClassRecord r{};
    std::strncpy(r.szClassName, name, sizeof r.szClassName - 1);
    if (base)
        std::strncpy(r.szBaseClassName, base->szClassName, sizeof r.szBaseClassName - 1);
    r.pBaseClass = base;
    r.nIndex = -1;
    return r;
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless backend puts boxes in a record that Boxes() reads, and clearing it here
        // lets each test count only its own boxes.
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
    }
    std::vector<plat::MessageBoxRecord> Boxes() { return plat::MessageBoxService::Record(); }

    CClassRegistry reg;
    // Members initialize in declaration order, so each base record, name included, is built before
    // the child that copies its name.
    SClassRecord obj = MakeRecord("CObject", nullptr);
    SClassRecord child = MakeRecord("CObjChild", &obj);
    SClassRecord gobj = MakeRecord("CGObj", &child);
    SClassRecord world = MakeRecord("CGWorld", &gobj);
    SClassRecord process = MakeRecord("CProcess", &child);
    SClassRecord load = MakeRecord("CPLoad", &process);
    SClassRecord over = MakeRecord("CPGameOver", &process);
    SClassRecord mission = MakeRecord("CPMission", &process);
};

TEST_F(Registry, TableIsPreorderOfClassTreeWhateverTheRegistrationOrder)
{
    for (SClassRecord* r : {&load, &world, &mission, &gobj, &over, &obj, &process, &child})
        reg.RegisterRuntimeClass(r);
    // Preorder of the tree, with siblings in name order rather than registration order:
    // CPGameOver, registered after CPLoad, comes before it.
    const char* expected[] = {"CObject",  "CObjChild",  "CGObj",  "CGWorld",
                              "CProcess", "CPGameOver", "CPLoad", "CPMission"};
    ASSERT_EQ(reg.Count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(reg.GetClassAt(i)->szClassName, expected[i]) << i;
        EXPECT_EQ(reg.GetClassAt(i)->nIndex, i);
    }
    EXPECT_EQ(reg.GetClassAt(8), nullptr);
    EXPECT_EQ(reg.GetClassAt(-1), nullptr);
}

TEST_F(Registry, KinshipTests)
{
    EXPECT_TRUE(process.IsKindOf(&process));
    // IsKindOf counts the class itself, while IsDerivedFrom needs a strict base.
    EXPECT_FALSE(process.IsDerivedFrom(&process));
    EXPECT_TRUE(mission.IsDerivedFrom(&process));
    EXPECT_TRUE(mission.IsKindOf(&process));
    EXPECT_FALSE(world.IsKindOf(&process));
    EXPECT_FALSE(world.IsKindOf(nullptr));
    EXPECT_TRUE(world.IsKindOf(&obj));
}

TEST_F(Registry, TypeBindingAndLookupCache)
{
    // Type 0 returns 0 and binds nothing, as the scan of every slot shows.
    EXPECT_EQ(reg.RegisterType(&obj, 0, "NULL", true), 0);
    for (int t = 0; t < MAX_TABLE; ++t)
        ASSERT_EQ(reg.TypeEntry(t)->pRecord, nullptr);

    EXPECT_EQ(reg.RegisterType(&world, 75, nullptr, false), 75);
    EXPECT_EQ(reg.RegisterType(&world, 76, "SECOND", false), 76);
    EXPECT_EQ(reg.GetClassByType(75), &world);
    EXPECT_EQ(reg.GetClassByType(76), &world);
    // Bound under two ids, the record is found under both but keeps the last id and name.
    EXPECT_EQ(world.nTypeId, 76);
    EXPECT_STREQ(world.pszTypeName, "SECOND");

    // A cache hit does not touch the record; a forced lookup re-copies.
    world.nTypeId = 5;
    EXPECT_EQ(reg.GetClassByType(76), &world);
    EXPECT_EQ(world.nTypeId, 5);
    EXPECT_EQ(reg.GetClassByType(76, true), &world);
    EXPECT_EQ(world.nTypeId, 76);

    // Unbound, 0 and 500 give null and leave the cache as it was.
    for (int t : {77, 0, 500, -3}) {
        // After each failed lookup, 76 must still hit the cache, shown by nTypeId staying at the 5
        // just written.
        EXPECT_EQ(reg.GetClassByType(t), nullptr) << t;
        world.nTypeId = 5;
        EXPECT_EQ(reg.GetClassByType(76), &world);
        EXPECT_EQ(world.nTypeId, 5) << "cache lost after lookup of " << t;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Registry, DuplicateTypeShowsBoxThenOverwrites)
{
    reg.RegisterType(&load, 10, "ETT_A", true);
    // The clash returns 10 and raises one box naming both classes, then the second record takes
    // the slot.
    EXPECT_EQ(reg.RegisterType(&over, 10, "ETT_B", true), 10);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "VERIFYMSG");
    EXPECT_NE(boxes[0].text.find("(CPLoad) (CPGameOver) 2개가 타입이 같다"), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("라인 : 131"), std::string::npos);
    EXPECT_EQ(reg.GetClassByType(10), &over);
}

TEST_F(Registry, OutOfRangeTypeIsRefusedAfterBox)
{
    // Each out-of-range id returns 0 and raises its own box.
    EXPECT_EQ(reg.RegisterType(&load, 500, "ETT_X", true), 0);
    EXPECT_EQ(reg.RegisterType(&load, 100000, "ETT_X", true), 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("TP < MAX_TABLE"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("라인 : 126"), std::string::npos);
    EXPECT_EQ(reg.GetClassByType(499), nullptr);
}

TEST_F(Registry, FullTableRefusesRecord)
{
    static SClassRecord many[MAX_TABLE];
    for (int i = 0; i < MAX_TABLE; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "C%03d", i);
        many[i] = MakeRecord(name, nullptr);
        ASSERT_EQ(reg.RegisterRuntimeClass(&many[i]), i);
    }
    SClassRecord extra = MakeRecord("CExtra", nullptr);
    // One record past MAX_TABLE gets -1, keeps nIndex -1, leaves Count unchanged and raises one
    // box.
    EXPECT_EQ(reg.RegisterRuntimeClass(&extra), -1);
    EXPECT_EQ(extra.nIndex, -1);
    EXPECT_EQ(reg.Count(), MAX_TABLE);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("RTTable.nIndex < MAX_TABLE"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("라인 : 100"), std::string::npos);
}

TEST_F(Registry, CircularChainStopsAtRepeatedRecord)
{
    SClassRecord a = MakeRecord("CA", nullptr);
    SClassRecord b = MakeRecord("CB", &a);
    a.pBaseClass = &b;  // a -> b -> a
    // The loop still registers at index 0 and raises a box naming CA twice; IsKindOf returning at
    // all shows that the walk ends.
    EXPECT_EQ(reg.RegisterRuntimeClass(&a), 0);
    auto boxes = Boxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("CA 클래스는 CA 상속 오류"), std::string::npos) << boxes[0].text;
    EXPECT_FALSE(a.IsKindOf(&process));  // bounded walk
}

}  // namespace

// The game's own classes register before main: the global table is ordered
// and holds the root classes.
TEST(GlobalRegistry, RootClassesAreRegisteredBeforeMain)
{
    EXPECT_EQ(CObject::classCObject.nIndex, 0);
    EXPECT_EQ(GetClassAt(0), &CObject::classCObject);
    EXPECT_TRUE(CGObj::classCGObj.IsDerivedFrom(&CObjChild::classCObjChild));
    EXPECT_EQ(GetClassAt(CGObj::classCGObj.nIndex), &CGObj::classCGObj);
    EXPECT_NE(CGObj::classCGObj.pfnCreateObject, nullptr);
    EXPECT_EQ(CGObj::classCGObj.nTypeId, 0);
}
