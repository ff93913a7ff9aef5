/*
 * Extends the enemy fixture so boss tests run with one ten-frame, three-sequence fighter set
 * loaded on the test hero and on all nine boss types, a scratch program folder, and a 640x480
 * canvas of 16-bit pixels bound to the drawing globals. Game paths with backslashes map into that
 * folder through HostPath; Put, PutQuietCodes and ShipScripts fill it with compiled or source
 * script files. SetUp must run before any file helper, because it sets folder. TearDown first lets
 * the enemy fixture remove everything, then checks that each class's code slot is empty, then
 * releases every slot.
 */
#include "BossFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ai/MirelAIScript/CAIBufferWriter.h"
#include "ai/MirelAIScript/CAICode.h"
#include "ai/MirelAIScript/CAIMessageLog.h"
#include "ai/MirelAIScript/CAIScriptCompiler.h"
#include "ai/MirelAIScript/IAIScriptManager.h"
#include "core/CClassRegistry.h"
#include "display/SSurfaceDesc.h"
#include "tools/lib/dataset-texts/DataSetModule.h"

namespace fs = std::filesystem;

// Numbered classes step their first file by four, one file for each FileOffset value 0..3; Brask
// and Velmaron own a single file each. For example, Dravik at difficulty 1 with two players gives
// 8 + 1 + 1 = 10, that is "res\10.dat".
const SBossClassRow kBossClasses[9] = {
    {ETT_PELVADRUN, 0, "Pelvadrun", 0, true},
    {ETT_ORDAVENK, 1, "Ordavenk", 4, true},
    {ETT_DRAVIK, 2, "Dravik", 8, true},
    {ETT_TESSALO, 3, "Tessalo", 12, true},
    {ETT_TOSKAREL, 4, "Toskarel", 16, true},
    {ETT_KORRIN, 5, "Korrin", 20, true},
    {ETT_QUEN, 6, "Quen", 24, true},
    {ETT_BOSS_BRASK, 7, "Brask", 28, false},
    {ETT_BOSS_VELMARON, 8, "Velmaron", 29, false},
};

const char* const kQuietScript = "#MirelAIScriptFilesVer1--\n#PatternData--\n0:(wait:30000)\n";

namespace {

// Writes what the "scripts" data module makes into the folder.
class CFolderWriter final : public DataSetWriter {
public:
    CFolderWriter(BossTest* t, bool sources, bool compiled,
                  void (BossTest::*put)(const std::string&, const std::string&))
        : m_pTest(t), m_bSources(sources), m_bCompiled(compiled), m_Put(put)
    {
    }
    bool AddMain(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool AddMusic(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool AddDiskFile(const std::string& relPath, const std::vector<uint8_t>& bytes) override
    {
        // A path ending in ".dat" counts as a compiled file and is written only if compiled files
        // were asked for; any other path follows the sources flag.
        const bool compiled = relPath.rfind(".dat") == relPath.size() - 4;
        if (compiled ? m_bCompiled : m_bSources)
            (m_pTest->*m_Put)(relPath, std::string(bytes.begin(), bytes.end()));
        // A file left out on purpose still reports success to the module.
        return true;
    }
    std::string OutDir() const override { return {}; }
    std::string TempDir() override { return {}; }

private:
    BossTest* m_pTest;
    bool m_bSources, m_bCompiled;
    void (BossTest::*m_Put)(const std::string&, const std::string&);
};

// Ten frames a sequence (the grab and throw runs to frame 9), three
// sequences an attack, the enemies' eight walks.
std::vector<uint8_t> BossSet()
{
    CTestFighterSet s;
    s.frames = 10;
    s.attackSeqs = 3;
    s.moveSeqs = 8;
    return s.Build();
}

}  // namespace

void BossTest::SetUp()
{
    EnemyTest::SetUp();
    const std::vector<uint8_t> set = BossSet();
    // Types that have no sprite set yet get consecutive set slots from 240 on, one for each such
    // type.
    uint32_t slot = 240;
    // The test hero too: it lies (ten frames) while it is lifted and thrown.
    pack->Put("Spr\\hero.spr", set);
    spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(HERO)), "Spr\\hero.spr");
    for (const SBossClassRow& c : kBossClasses) {
        const std::string path = "Spr\\boss" + std::to_string(c.type) + ".spr";
        pack->Put(path, set);
        // A type that already has a set keeps it; only the sprite file is reloaded into it.
        if (spr->SetOf(static_cast<uint32_t>(c.type)) == nullptr)
            spr->MapSet(static_cast<uint32_t>(c.type), slot++);
        spr->LoadSpr(spr->SetOf(static_cast<uint32_t>(c.type)), path.c_str());
    }
    fs::create_directories(scratch / "res");
    // The stage gets the same folder that Put writes into, so the game finds the files placed
    // there.
    folder = scratch.folder();
    stage->folder = folder;
    canvas.assign(640 * 480, 0);
    g_pCanvas = canvas.data();
    // The pitch is in bytes: 640 pixels of two bytes each.
    g_nCanvasPitch = 640 * 2;
}

void BossTest::TearDown()
{
    // The global is cleared before the fixture, and with it the canvas vector, goes away.
    g_pCanvas = nullptr;
    EnemyTest::TearDown();
    // Every boss has gone, and with the last of each class its code.
    for (const SBossClassRow& c : kBossClasses)
        EXPECT_EQ(g_pAIScriptManager->GetCode(static_cast<uint16_t>(c.slot)), nullptr) << c.word;
    // Emptying every slot means the next test starts without any loaded code.
    for (const SBossClassRow& c : kBossClasses)
        g_pAIScriptManager->ReleaseCode(static_cast<uint16_t>(c.slot));
}

std::string BossTest::HostPath(const std::string& gamePath) const
{
    // folder already ends in its separator, so "res\25.dat" becomes "<folder>res/25.dat".
    std::string p = folder + gamePath;
    for (char& ch : p)
        if (ch == '\\')
            ch = '/';
    return p;
}

void BossTest::Put(const std::string& gamePath, const std::string& bytes)
{
    const fs::path p = HostPath(gamePath);
    fs::create_directories(p.parent_path());
    // The parent folders are made first, and binary mode writes the bytes unchanged.
    std::ofstream(p, std::ios::binary) << bytes;
}

bool BossTest::Exists(const std::string& gamePath) const { return fs::exists(HostPath(gamePath)); }

void BossTest::Remove(const std::string& gamePath) { fs::remove(HostPath(gamePath)); }

// A failed compile or save is recorded as a non-fatal test failure, and whatever the writer holds
// is still returned.
std::string BossTest::CompiledBytes(const std::string& source)
{
    CAICode code;
    CAIMessageLog log;
    CAIBufferWriter out;
    EXPECT_TRUE(CompileScriptText(source.data(), source.size(), code, log));
    EXPECT_TRUE(code.Save(out));
    return out.Data();
}

void BossTest::PutQuietCodes()
{
    // The script is compiled once and the same bytes go under every class's file; Brask gets
    // "res\28.dat", and Quen at offset 2 gets "res\26.dat".
    const std::string quiet = CompiledBytes(kQuietScript);
    for (const SBossClassRow& c : kBossClasses)
        Put("res\\" + std::to_string(c.firstFile + (c.numbered ? FileOffset() : 0)) + ".dat", quiet);
}

void BossTest::ShipScripts(bool sources, bool compiled)
{
    CFolderWriter out(this, sources, compiled, &BossTest::Put);
    // Every registered data module is walked, but only the one named "scripts" is built into the
    // writer. A failed build ends ShipScripts at once.
    for (const DataSetModule* m = DataSetModule::First(); m != nullptr; m = m->Next())
        if (std::string(m->name) == "scripts") {
            ASSERT_TRUE(m->build(out));
        }
}

CIEBoss* BossTest::SpawnBoss(int type, float x, float y, int facing)
{
    CIEntity* e = em->CreateEntity(GetClassByType(type), 0);
    if (e == nullptr || !e->GetClass()->IsKindOf(&CIEBoss::classCIEBoss))
        return nullptr;
    e->m_fX = x;
    e->m_fY = y;
    // Position and facing are set before Init, so Init sees them.
    e->m_Ani.m_bFlip = static_cast<uint8_t>(facing);
    e->Init(0);
    return static_cast<CIEBoss*>(e);
}

void BossTest::Destroy(CIEntity* e)
{
    e->DeleteSelf();
    // DeleteSelf alone only marks the entity; the flush destroys it now.
    em->FlushDeleted();
}

void BossTest::Frame(int n)
{
    for (int i = 0; i < n; ++i) {
        em->Act();
        // Each step draws after it acts.
        em->Draw(0);
    }
}

std::vector<std::string> BossTest::TakeBoxes()
{
    std::vector<std::string> out;
    for (const auto& box : plat::MessageBoxService::Record())
        out.push_back(box.text);
    // The record is cleared so the next call returns only boxes shown later.
    plat::MessageBoxService::ClearRecord();
    return out;
}
