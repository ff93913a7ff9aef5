/*
 * Tests two containers whose nodes come from a CycleMemory pool: CPoolList, a doubly linked list,
 * and CSortTree, a tree of key/value nodes walked through a callback. After each container's
 * scope, the pool's used count shows that its destructor returned every node. SetUp forces the
 * headless backend and creates a shared pool of 4096 units of 8 bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CPoolList.h"
#include "core/CSortTree.h"
#include "platform/dialog/Platform.h"

namespace {

class Containers : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        pool.Create(4096 * 8, 8);
    }
    CycleMemory pool;
};

TEST_F(Containers, ListLinksAndReturnsNodes)
{
    uint32_t before = pool.RecordInfo.m_dwCurrentUsed;
    {
        CPoolList<uint32_t> list(pool);
        // PushBack links a node whose value reads 0 in the walk below. Add then appends 2 to 5, so
        // after removing 3 the list is 0, 2, 4, 5.
        auto* n = list.PushBack();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(list.Head(), n);
        EXPECT_EQ(list.Tail(), n);
        EXPECT_EQ(list.Count(), 1u);
        EXPECT_EQ(n->prev, nullptr);
        EXPECT_EQ(n->next, nullptr);
        for (uint32_t v = 2; v <= 5; ++v)
            list.Add(v);
        EXPECT_TRUE(list.RemoveValue(3));
        EXPECT_FALSE(list.RemoveValue(9));
        std::vector<uint32_t> seen;
        for (auto* p = list.Head(); p; p = p->next)
            seen.push_back(p->value);
        EXPECT_EQ(seen, (std::vector<uint32_t>{0, 2, 4, 5}));
        // Removing the tail and then the head must leave the new ends with null outer links.
        list.Remove(list.Tail());
        EXPECT_EQ(list.Tail()->value, 4u);
        EXPECT_EQ(list.Tail()->next, nullptr);
        list.Remove(list.Head());
        EXPECT_EQ(list.Head()->prev, nullptr);
        EXPECT_EQ(list.Count(), 2u);
    }
    // Back to the count from before the list existed, so the destructor returned the two remaining
    // nodes.
    EXPECT_EQ(pool.RecordInfo.m_dwCurrentUsed, before);
}

TEST_F(Containers, ListPushBackOnFullArenaLinksNothing)
{
    CycleMemory tiny;
    tiny.Create(64, 8);  // room for two nodes
    CPoolList<uint64_t> list(tiny);
    EXPECT_TRUE(list.Add(1));
    EXPECT_TRUE(list.Add(2));
    // The third request finds no room: it returns null, and the list keeps two nodes with 2 still
    // at the tail.
    EXPECT_EQ(list.PushBack(), nullptr);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Tail()->value, 2u);
}

// Walk callback: appends each visited value to the vector passed as context.
void Collect(uint32_t v, void* ctx) { static_cast<std::vector<uint32_t>*>(ctx)->push_back(v); }

TEST_F(Containers, TreeWalksInFallingKeyOrderEqualKeysInInsertionOrder)
{
    std::vector<uint32_t> out;
    {
        CSortTree tree(pool);
        tree.SetCallback(&Collect, &out);
        // Keys 5, 9, 5, 1 carry values a, b, c, d. The walk visits 9 first, then both 5s in
        // insertion order (a before c), then 1.
        tree.SetRoot(tree.MakeNode(5, 'a'));
        tree.Insert(tree.Root(), 9, 'b');
        tree.Insert(tree.Root(), 5, 'c');
        tree.Insert(tree.Root(), 1, 'd');
        tree.Walk(tree.Root());
        EXPECT_EQ(out, (std::vector<uint32_t>{'b', 'a', 'c', 'd'}));
        // The walk leaves the tree as it was.
        out.clear();
        tree.Walk(tree.Root());
        EXPECT_EQ(out.size(), 4u);
    }
    EXPECT_EQ(pool.RecordInfo.m_dwCurrentUsed, 0u);
}

TEST_F(Containers, DegenerateTreesNeedNoDeepStack)
{
    CycleMemory big;
    constexpr int kNodes = 20000;
    // Each node is rounded up to whole 8-byte units, plus 64 bytes of slack, so all 20000 nodes
    // fit.
    big.Create(kNodes * ((sizeof(CSortTree::Node) + 7) / 8 * 8) + 64, 8);
    std::vector<uint32_t> out;
    // Rising keys (dir 1) and falling keys (dir -1) each build a chain 20000 nodes deep, which the
    // walk must get through.
    for (int dir : {1, -1}) {
        out.clear();
        CSortTree tree(big);
        tree.SetCallback(&Collect, &out);
        tree.SetRoot(tree.MakeNode(0, 0));
        for (int i = 1; i < kNodes; ++i)
            ASSERT_TRUE(tree.Insert(tree.Root(), i * dir, static_cast<uint32_t>(i)));
        tree.Walk(tree.Root());
        ASSERT_EQ(out.size(), size_t{kNodes});
        // With rising keys, the largest key 19999 carries value 19999. With falling keys, key 0 is
        // the largest and carries value 0.
        EXPECT_EQ(out.front(), dir == 1 ? uint32_t{kNodes - 1} : 0u);
    }
    EXPECT_EQ(big.RecordInfo.m_dwCurrentUsed, 0u);
}

}  // namespace
