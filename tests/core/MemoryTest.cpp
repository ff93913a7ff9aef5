#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/CMemory.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"

namespace {

class Pools : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
    }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> t;
        for (auto& r : plat::MessageBoxService::Record())
            t.push_back(r.text);
        return t;
    }
    std::string LastText()
    {
        auto t = Texts();
        return t.empty() ? std::string() : t.back();
    }
};

TEST_F(Pools, CreateComputesUnitsAndOneFreeBlock)
{
    CycleMemory m;
    ASSERT_NE(m.Create(100, 8), nullptr);
    EXPECT_EQ(m.UnitShift(), 3u);
    EXPECT_EQ(m.Units(), 13u);
    EXPECT_EQ(m.MMYInfo.m_dwTotalSize, 104u);
    EXPECT_EQ(m.MMYInfo.m_dwCurrentFree, 104u);
    EXPECT_EQ(m.Tags()[0], 13u);
    EXPECT_EQ(m.Tags()[12], 13u | MEM_TAG_END);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m.Data()) % 16, 0u);

    BlockMemory small;
    small.Create(3, 1);  // unit raised to 4 bytes, one unit
    EXPECT_EQ(small.UnitShift(), 2u);
    EXPECT_EQ(small.Units(), 1u);
    EXPECT_EQ(small.Tags()[0], 0x80000001u);
}

TEST_F(Pools, BlockMemoryNeverHandsOutItsLastUnit)
{
    BlockMemory m;
    m.Create(80, 8);  // 10 units
    EXPECT_EQ(m.Receive(80), nullptr);
    EXPECT_EQ(LastText(), "Receive failed....");
    uint8_t* a = static_cast<uint8_t*>(m.Receive(72));
    ASSERT_EQ(a, m.Data());
    EXPECT_EQ(m.Tags()[0], 9u | MEM_TAG_USED);
    EXPECT_EQ(m.Tags()[9], 0x80000001u);
    EXPECT_EQ(m.RecordInfo.m_dwCurrentUsed, 9u);
    EXPECT_EQ(m.Receive(1), nullptr);
    EXPECT_EQ(LastText(), "BlockMemory`s space is shortage");
    // A request of 0 bytes returns the top and takes nothing.
    BlockMemory z;
    z.Create(80, 8);
    EXPECT_EQ(z.Receive(0), z.Data());
    EXPECT_EQ(z.RecordInfo.m_dwCurrentUsed, 0u);
    EXPECT_EQ(z.ReceiveSafe(0), nullptr);
}

TEST_F(Pools, BlockMemoryConferReleasesFromUnitToTop)
{
    BlockMemory m;
    m.Create(160, 8);  // 20 units
    uint8_t* scene = static_cast<uint8_t*>(m.Receive(16));
    uint8_t* pic = static_cast<uint8_t*>(m.Receive(40));
    ASSERT_TRUE(scene && pic);
    ASSERT_TRUE(m.Receive(8));
    EXPECT_EQ(m.Position(), 8u);
    // Inside a block: releases from that block's unit on.
    EXPECT_TRUE(m.CONFER(pic + 9));
    EXPECT_EQ(m.Position(), 3u);
    EXPECT_EQ(m.RecordInfo.m_dwCurrentUsed, 3u);
    EXPECT_EQ(m.MMYInfo.m_dwCurrentFree, 17u * 8);
    // Above the position and outside the pool.
    EXPECT_FALSE(m.CONFER(pic + 40));
    EXPECT_EQ(LastText(), "CONFER(Search is`t buf) failed...");
    EXPECT_FALSE(m.CONFER(scene - 1));
    EXPECT_FALSE(m.CONFER(m.Data() + 3 * 8));  // the top itself
    EXPECT_EQ(LastText(), "CLmemoryCycle::CONFER(because Free_block is not....) failed...");
    // The scene object lies lowest: releasing it empties the stack.
    EXPECT_TRUE(m.CONFER(scene));
    EXPECT_EQ(m.Position(), 0u);
    EXPECT_EQ(m.Tags()[0], 20u);
    EXPECT_FALSE(m.ConferSafe(nullptr));
}

TEST_F(Pools, CycleMemoryNextFitAndMerging)
{
    CycleMemory m;
    m.Create(64 * 8, 8);      // 64 units
    void* a = m.Receive(8);   // 1 unit at 0
    void* b = m.Receive(16);  // 2 units at 1
    void* c = m.Receive(24);  // 3 units at 3
    void* d = m.Receive(8);   // 1 unit at 6
    ASSERT_TRUE(a && b && c && d);
    EXPECT_EQ(m.Tags()[0], 1u | MEM_TAG_USED);
    EXPECT_EQ(m.Tags()[2], 2u | MEM_TAG_END);
    EXPECT_EQ(m.Position(), 7u);

    // Freeing b, whose previous neighbour is a one-unit block in use.
    EXPECT_TRUE(m.CONFER(b));
    EXPECT_EQ(m.Tags()[0], 1u | MEM_TAG_USED);
    EXPECT_EQ(m.Tags()[1], 2u);
    // Freeing c merges with b: one free block of 5 units at 1.
    EXPECT_TRUE(m.CONFER(c));
    EXPECT_EQ(m.Tags()[1], 5u);
    EXPECT_EQ(m.Tags()[5], 5u | MEM_TAG_END);
    // Freeing the one-unit block a merges forward into 6 units at 0.
    EXPECT_TRUE(m.CONFER(a));
    EXPECT_EQ(m.Tags()[0], 6u);
    // Freeing d between two free blocks gives one block over the whole pool.
    EXPECT_TRUE(m.CONFER(d));
    EXPECT_EQ(m.Tags()[0], 64u);
    EXPECT_EQ(m.Tags()[63], 64u | MEM_TAG_END);
    EXPECT_EQ(m.RecordInfo.m_dwCurrentUsed, 0u);
    EXPECT_EQ(m.MMYInfo.m_dwCurrentFree, 512u);
    EXPECT_EQ(m.Position(), 0u);
}

TEST_F(Pools, OneUnitGapStaysIdleUntilCleared)
{
    CycleMemory m;
    m.Create(6 * 8, 8);
    void* a = m.Receive(16);
    void* gap = m.Receive(8);
    void* b = m.Receive(24);
    ASSERT_TRUE(a && gap && b);
    EXPECT_TRUE(m.CONFER(gap));
    EXPECT_EQ(m.Tags()[2], 0x80000001u);
    EXPECT_EQ(m.Receive(1), nullptr);
    EXPECT_EQ(LastText(), "CLmemoryCycle is not space ");
    m.Clear();
    EXPECT_EQ(m.Tags()[0], 6u);
    EXPECT_EQ(m.Receive(48), m.Data());
}

TEST_F(Pools, CycleMemoryRefusesBadFreesAndWritesStateFile)
{
    std::remove("WriteBlockDateState_0.txt");
    CycleMemory m;
    m.Create(16 * 8, 8);
    uint8_t* a = static_cast<uint8_t*>(m.Receive(24));
    ASSERT_TRUE(a);
    EXPECT_TRUE(m.CONFER(a));
    auto before = m.RecordInfo;
    EXPECT_FALSE(m.CONFER(a));  // double free
    EXPECT_EQ(LastText(), "CLmemoryCycle::CONFER(because Free_block is not....) failed...");
    EXPECT_EQ(m.RecordInfo.m_dwCurrentUsed, before.m_dwCurrentUsed);
    std::ifstream in("WriteBlockDateState_0.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("\r\n 0        : 16      Free  block:0"), std::string::npos) << ss.str().substr(0, 200);

    EXPECT_FALSE(m.CONFER(a + 4));
    EXPECT_EQ(LastText(), "Confer Fail( Because if((dwOffset & m_dwBlockAndOperation) != 0)");
    EXPECT_FALSE(m.CONFER(a - 8));
    EXPECT_EQ(LastText(), "CLmemoryCycle::CONFER(Search is`t buf) failed...");
    EXPECT_FALSE(m.CONFER(m.Data() + 16 * 8));  // the end is accepted as an address, not a block
    EXPECT_EQ(LastText(), "CLmemoryCycle::CONFER(because Free_block is not....) failed...");
    std::remove("WriteBlockDateState_0.txt");
}

TEST_F(Pools, DamagedOrStaleTagsAreRefusedNotMerged)
{
    std::remove("WriteBlockDateState_0.txt");
    CycleMemory m;
    m.Create(16 * 8, 8);
    uint8_t* a = static_cast<uint8_t*>(m.Receive(32));
    ASSERT_TRUE(a);
    // A tag whose length runs past the pool.
    const_cast<uint32_t*>(m.Tags())[0] = 100u | MEM_TAG_USED;
    EXPECT_FALSE(m.CONFER(a));
    const_cast<uint32_t*>(m.Tags())[0] = 4u | MEM_TAG_USED;
    EXPECT_TRUE(m.CONFER(a));

    // A pointer kept from before a clear does not free part of a new block.
    uint8_t* big = static_cast<uint8_t*>(m.Receive(64));
    uint8_t* stale = static_cast<uint8_t*>(m.Receive(16));
    ASSERT_TRUE(big && stale);
    m.Clear();
    uint8_t* fresh = static_cast<uint8_t*>(m.Receive(120));
    ASSERT_EQ(fresh, m.Data());
    EXPECT_FALSE(m.CONFER(stale));
    EXPECT_EQ(m.Tags()[0], 15u | MEM_TAG_USED);
    std::remove("WriteBlockDateState_0.txt");
}

TEST_F(Pools, HugeRequestsAreRefusedWithoutWrapping)
{
    CycleMemory c;
    c.Create(64, 8);
    BlockMemory b;
    b.Create(64, 8);
    for (uint64_t bytes : {0xFFFFFFFFull, 0x100000000ull, 0xFFFFFFFFFFFFFFF0ull, 72ull}) {
        EXPECT_EQ(c.Receive(bytes), nullptr) << bytes;
        EXPECT_EQ(b.Receive(bytes), nullptr) << bytes;
    }
    EXPECT_EQ(c.RecordInfo.m_dwCurrentUsed, 0u);
    EXPECT_EQ(b.RecordInfo.m_dwCurrentUsed, 0u);
    EXPECT_EQ(c.Receive(0), nullptr);
    EXPECT_NE(c.Receive(64), nullptr);
}

TEST_F(Pools, PoolWithoutBlockRefusesEverything)
{
    CycleMemory c;
    BlockMemory b;
    CacheMemory k;
    int dummy = 0;
    uint32_t h = 0;
    EXPECT_EQ(c.Receive(8), nullptr);
    EXPECT_FALSE(c.CONFER(&dummy));
    EXPECT_EQ(b.Receive(8), nullptr);
    EXPECT_FALSE(b.CONFER(&dummy));
    EXPECT_EQ(k.GetHandle(8, &h), nullptr);
    EXPECT_EQ(k.Lookup(&h), nullptr);
    EXPECT_EQ(Texts().size(), 5u);
    // A heap refusal is reported, and the pool stays without a block.
    EXPECT_EQ(c.Create(0x10000000000ull, 8), nullptr);
    EXPECT_NE(LastText().find("CycleMemory Create failed"), std::string::npos);
    EXPECT_FALSE(c.IsCreated());
}

TEST_F(Pools, CacheHandlesExpireAsTheRingPasses)
{
    CacheMemory k;
    k.Create(8 * 256, 256);  // 8 units; Create resets: generation 5
    uint32_t h1 = 0, h2 = 0, h3 = 0;
    void* p1 = k.GetHandle(256 * 3, &h1);  // units 0-2
    void* p2 = k.GetHandle(256 * 3, &h2);  // units 3-5
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(h1, (k.Generation() << 16) + 0);
    EXPECT_EQ(h2, (k.Generation() << 16) + 3);
    EXPECT_EQ(k.Lookup(&h1), p1);
    // Wrap: the new lap starts at 0; h1 dies when passed, h2 lives on.
    void* p3 = k.GetHandle(256 * 3, &h3);
    EXPECT_EQ(p3, k.Data());
    EXPECT_EQ(k.Lookup(&h1), nullptr);
    EXPECT_EQ(k.Lookup(&h2), p2);
    // A second wrap expires everything from two laps ago.
    uint32_t h4 = 0;
    k.GetHandle(256 * 6, &h4);
    k.GetHandle(256 * 6, &h4);
    EXPECT_EQ(k.Lookup(&h2), nullptr);
    // Clear expires every handle at once.
    uint32_t h5 = 0;
    k.GetHandle(256, &h5);
    EXPECT_NE(k.Lookup(&h5), nullptr);
    k.Clear();
    EXPECT_EQ(k.Lookup(&h5), nullptr);
    EXPECT_EQ(k.Position(), 0u);
    uint32_t zero = 0;
    EXPECT_EQ(k.Lookup(&zero), nullptr);
}

TEST_F(Pools, CacheRequestLargerThanCacheFails)
{
    CacheMemory k;
    k.Create(8 * 256, 256);
    uint32_t h = 7;
    uint32_t gen = k.Generation();
    EXPECT_EQ(k.GetHandle(9 * 256, &h), nullptr);
    EXPECT_EQ(LastText(), "Cache Memory GetHandle(size=2304, handle=7) Fail!");
    EXPECT_EQ(k.Generation(), gen + 1);
    EXPECT_EQ(h, 7u);
}

TEST_F(Pools, GameArenasHandOutAlignedObjects)
{
    g_Memory.Init();
    for (CycleMemory* pool : {&g_ObjectMemory, &g_SceneMemory}) {
        void* p = pool->Receive(24);
        void* q = pool->Receive(8);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 16, 0u);
        pool->CONFER(p);
        pool->CONFER(q);
    }
    void* s = g_BlockMemory.Receive(40);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s) % 16, 0u);
    g_BlockMemory.CONFER(s);
    // The entity manager's free list of 65534 handles fits the node arena
    // with room to spare.
    size_t node = 3 * sizeof(void*);
    EXPECT_LT(65534 * ((node + 7) / 8 * 8), size_t{ARENA_NODE.bytes} / 2);
}

class Counted : public CGObj {
public:
    static int constructed;
    Counted() { ++constructed; }
    char payload[64];
};
int Counted::constructed = 0;

TEST_F(Pools, ArenaObjectNewReturnsNullWithoutConstructing)
{
    g_Memory.Init();
    Counted::constructed = 0;
    Counted* c = new Counted;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Counted::constructed, 1);
    uint32_t usedBefore = g_ObjectMemory.RecordInfo.m_dwCurrentUsed;
    delete c;
    EXPECT_LT(g_ObjectMemory.RecordInfo.m_dwCurrentUsed, usedBefore);

    g_ObjectMemory.Destroy();
    Counted* none = new Counted;
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Counted::constructed, 1);
    g_Memory.Init();
}

}  // namespace

// The high-water mark stays at the most bytes held at once: freeing, a
// stack release and a scene's Clear lower what is in use, never the mark; a
// new Create starts again.  The cache's mark is the furthest its ring went.
TEST_F(Pools, PeaksKeepTheMostEverHeld)
{
    BlockMemory block;
    block.Create(800, 8);
    void* a = block.Receive(80);
    block.Receive(160);
    EXPECT_EQ(block.PeakBytes(), 240u);
    block.CONFER(a);
    EXPECT_EQ(block.MMYInfo.m_dwCurrentUsed, 0u);
    block.Receive(40);
    EXPECT_EQ(block.PeakBytes(), 240u);
    block.ResetPeak();
    EXPECT_EQ(block.PeakBytes(), 40u);

    CycleMemory cycle;
    cycle.Create(800, 8);
    void* x = cycle.Receive(100);  // 13 units
    void* y = cycle.Receive(8);
    EXPECT_EQ(cycle.PeakBytes(), 112u);
    cycle.CONFER(x);
    cycle.CONFER(y);
    cycle.Receive(16);
    EXPECT_EQ(cycle.PeakBytes(), 112u);
    cycle.Clear();
    EXPECT_EQ(cycle.PeakBytes(), 112u);
    cycle.Create(800, 8);
    EXPECT_EQ(cycle.PeakBytes(), 0u);

    CacheMemory cache;
    cache.Create(1024, 256);
    uint32_t h = 0;
    cache.GetHandle(300, &h);  // 2 units
    EXPECT_EQ(cache.PeakBytes(), 512u);
    cache.GetHandle(600, &h);  // 3 units: the ring wraps
    EXPECT_EQ(cache.PeakBytes(), 768u);
    cache.GetHandle(10, &h);
    EXPECT_EQ(cache.PeakBytes(), 1024u);
    EXPECT_TRUE(Texts().empty());
}
