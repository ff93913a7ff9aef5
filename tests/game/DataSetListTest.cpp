// The generated data set holds every file the game opens, found the way the
// game finds it (pack look-ups that ignore case, the game's own names for
// sprite sets, effects and maps), with the animations, sequences and frames
// the scenes, heroes, enemies and bosses play.  A missing file is an error
// box in the game, so this list is kept true against `tavu-tool data`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CMemory.h"
#include "core/CUnitParam.h"
#include "core/GamePackFiles.h"
#include "entities/EntityTypes.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "packfile/CFileManagerLoader.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/HostPath.h"
#include "sound/CMp3BufferOutput.h"
#include "sound/CMp3Decoder.h"
#include "sound/CMp3Header.h"
#include "sound/EffectTable.h"
#include "sprites/ActionName.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CSylReader.h"
#include "sprites/SprFileList.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Spectrum.h"

namespace fs = std::filesystem;

namespace {

// What a set must hold: animation `anim` (or the animation of action
// `action` when that is not 0) with at least `seqs` sequences, each of at
// least `frames` frames, and at least `twoPoints` frames with two anchor
// points in its first sequence.
struct SNeed {
    const char* file;  // a scene set's path as the game asks for it; null: the resident set `set`
    uint32_t set;
    int anim, action, seqs, frames, twoPoints;
};

constexpr int A = -1;  // "by action"

// clang-format off
const SNeed kNeeds[] = {
    // Scenes.
    {"SPR\\EIF\\Loading.spr", 0, 0, 0, 1, 1, 0},
    {"SPR\\EIF\\Main.spr", 0, 0, 0, 1, 1, 0}, {"SPR\\EIF\\Main.spr", 0, 1, 0, 1, 2, 0},
    {"SPR\\EIF\\Main.spr", 0, 2, 0, 1, 3, 0}, {"SPR\\EIF\\Main.spr", 0, 3, 0, 1, 3, 0},
    {"SPR\\EIF\\Main.spr", 0, 4, 0, 1, 3, 0}, {"SPR\\EIF\\Main.spr", 0, 5, 0, 1, 3, 0},
    {"SPR\\EIF\\Main.spr", 0, 6, 0, 1, 7, 0}, {"SPR\\EIF\\Main.spr", 0, 7, 0, 1, 5, 0},
    {"SPR\\EIF\\Main.spr", 0, 8, 0, 1, 4, 0}, {"SPR\\EIF\\Main.spr", 0, 9, 0, 1, 6, 0},
    {"SPR\\EIF\\Main.spr", 0, 10, 0, 1, 1, 0}, {"SPR\\EIF\\Main.spr", 0, 11, 0, 1, 1, 0},
    {"SPR\\EIF\\Main.spr", 0, 12, 0, 1, 1, 0},
    {"SPR\\EIF\\Option.spr", 0, 0, 0, 1, 1, 0}, {"SPR\\EIF\\Option.spr", 0, 1, 0, 8, 1, 0},
    {"SPR\\EIF\\Option.spr", 0, 2, 0, 6, 1, 0}, {"SPR\\EIF\\Option.spr", 0, 3, 0, 6, 1, 0},
    {"SPR\\EIF\\Option.spr", 0, 4, 0, 14, 1, 0}, {"SPR\\EIF\\Option.spr", 0, 5, 0, 2, 1, 0},
    {"SPR\\EIF\\Select.spr", 0, 0, 0, 1, 1, 0}, {"SPR\\EIF\\Select.spr", 0, 1, 0, 5, 1, 0},
    {"SPR\\EIF\\Select.spr", 0, 2, 0, 5, 1, 0}, {"SPR\\EIF\\Select.spr", 0, 3, 0, 4, 1, 0},
    {"SPR\\EIF\\savemenu.spr", 0, 0, 0, 1, 1, 0}, {"SPR\\EIF\\savemenu.spr", 0, 1, 0, 1, 2, 0},
    {"SPR\\EIF\\savemenu.spr", 0, 5, 0, 1, 2, 0}, {"SPR\\EIF\\savemenu.spr", 0, 9, 0, 1, 2, 0},
    {"SPR\\EIF\\savemenu.spr", 0, 10, 0, 2, 1, 0}, {"SPR\\EIF\\savemenu.spr", 0, 11, 0, 1, 1, 0},
    {"SPR\\EIF\\Gameover.spr", 0, 2, 0, 1, 1, 0},
    {"Spr\\EIF\\Ranking.spr", 0, 0, 0, 1, 1, 0}, {"Spr\\EIF\\Ranking.spr", 0, 1, 0, 26, 1, 0},
    {"Spr\\EIF\\Ranking.spr", 0, 2, 0, 10, 1, 0}, {"Spr\\EIF\\Ranking.spr", 0, 3, 0, 27, 1, 0},
    {"Spr\\EIF\\Ranking.spr", 0, 4, 0, 6, 1, 0}, {"Spr\\EIF\\Ranking.spr", 0, 5, 0, 26, 1, 0},
    {"Spr\\EIF\\Ranking.spr", 0, 6, 0, 10, 1, 0}, {"Spr\\EIF\\Ranking.spr", 0, 7, 0, 27, 1, 0},
    // Stage events: the banners, the dialogue frame and each stage's title and pages.
    {"SPR\\Event\\Iif-2.spr", 0, 0, 0, 1, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 1, 0, 1, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 14, 0, 10, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 2, 0, 7, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 3, 0, 8, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 4, 0, 9, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 5, 0, 9, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 6, 0, 9, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 7, 0, 8, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 8, 0, 8, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 9, 0, 9, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 10, 0, 8, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 11, 0, 9, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 12, 0, 9, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 13, 0, 9, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 15, 0, 10, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 16, 0, 3, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 17, 0, 3, 1, 0}, {"SPR\\Event\\Iif-2.spr", 0, 18, 0, 3, 1, 0},
    {"SPR\\Event\\Iif-2.spr", 0, 19, 0, 6, 1, 0},
    // Resident sets: sparks, items, the thrown fan, a prop's stand and break.
    {nullptr, ETT_EFFECT_DAMAGE, 4, 0, 1, 1, 0}, {nullptr, ETT_ITEM, 8, 0, 1, 1, 0},
    {nullptr, ETT_QUEN_WEAPON, 0, 0, 6, 2, 0}, {nullptr, ETT_WOODBOX, 0, 0, 3, 1, 0},
    {nullptr, ETT_TRAINTABLE, 1, 0, 1, 2, 0}, {nullptr, ETT_UNCLE2, 0, 0, 1, 1, 0},
    // The heroes: walking out to the right, the combo and the select scene's show.
    {nullptr, ETT_BRASK, A, ACT_MoveN, 8, 2, 0}, {nullptr, ETT_VELMARON, A, ACT_MoveD, 8, 2, 0},
    {nullptr, ETT_BRASK, A, ACT_AttackN1, 6, 2, 0}, {nullptr, ETT_VELMARON, A, ACT_AttackN1, 6, 2, 0},
    {nullptr, ETT_BRASK, A, ACT_AttackJA2, 2, 2, 0}, {nullptr, ETT_VELMARON, A, ACT_AttackJA2, 2, 2, 0},
    {nullptr, ETT_BRASK, A, ACT_JumpM, 1, 2, 0}, {nullptr, ETT_VELMARON, A, ACT_AttackCA, 1, 2, 0},
    {nullptr, ETT_BRASK, A, ACT_Victory, 1, 1, 0}, {nullptr, ETT_VELMARON, A, ACT_Appear, 1, 1, 0},
    // Enemies back off in walking sequences 5 to 7 and chain their combo.
    {nullptr, ETT_KNIFE_A, A, ACT_MoveN, 8, 2, 0}, {nullptr, ETT_SCAMP_C, A, ACT_AttackN1, 2, 2, 0},
    {nullptr, ETT_PIPE, A, ACT_AttackN1, 3, 2, 0},
    // Bosses: Tessalo's throw runs to frame 9, Korrin's dive holds frame 4
    // of "Attack-JA1" and lands in sequence 1 of "Stand-Up", Quen's fans
    // leave from the frames with two points.
    {nullptr, ETT_TESSALO, A, ACT_AttackS2, 1, 10, 0}, {nullptr, ETT_KORRIN, A, ACT_JumpN, 1, 3, 0},
    {nullptr, ETT_KORRIN, A, ACT_AttackJA1, 1, 5, 0}, {nullptr, ETT_KORRIN, A, ACT_StandUp, 2, 1, 0},
    {nullptr, ETT_QUEN, A, ACT_AttackS1, 1, 1, 1}, {nullptr, ETT_QUEN, A, ACT_AttackS2, 1, 1, 1},
    {nullptr, ETT_BOSS_VELMARON, A, ACT_AttackCA, 1, 2, 0}, {nullptr, ETT_PELVADRUN, A, ACT_AttackN1, 3, 2, 0},
};
// clang-format on

// The in-game interface's set: sequences of animations 0 to 24.
const int kInterfaceSeqs[] = {1, 1, 2, 3, 2, 2, 1, 1, 11, 10, 2, 9, 4, 19, 1, 1, 9, 1, 11, 9, 1, 2, 9, 1, 1};

const char* const kPatterns[] = {
    "COMMONMOB\\KnifeA", "COMMONMOB\\KnifeB",    "COMMONMOB\\KnifeC", "COMMONMOB\\BalkA",     "COMMONMOB\\BalkB",
    "COMMONMOB\\BalkC",  "COMMONMOB\\JudoA",     "COMMONMOB\\JudoB",  "COMMONMOB\\JudoC",     "COMMONMOB\\JapanA",
    "COMMONMOB\\JapanB", "COMMONMOB\\JapanC",    "COMMONMOB\\ScampA", "COMMONMOB\\ScampB",    "COMMONMOB\\ScampC",
    "MIDDLEMOB\\M_Pipe", "MIDDLEMOB\\M_Fighter", "MIDDLEMOB\\M_Judo", "MIDDLEMOB\\M_Gangster"};

// As the scenes and the stage scripts ask for them ("b-1" and "b-3" in
// lower case from the title and the chapter select).
const char* const kMusic[] = {"b-1",  "B-2",  "B-3",  "b-3",  "B-4",  "B-5",  "B-7",  "B-8",  "B-9",  "B-10", "B-11",
                              "B-12", "B-13", "B-14", "B-15", "B-16", "B-17", "B-18", "B-19", "B-21", "B-22"};

const char* const kBossScripts[] = {"Pelvadrun", "Ordavenk", "Dravik", "Tessalo", "Toskarel", "Korrin", "Quen"};

const char* const kMovies[] = {"nalvex.mpg", "opening.mpg", "ending.mpg", "credit.mpg"};

std::vector<uint8_t> ReadAll(IFileManager* pack, const std::string& path)
{
    std::vector<uint8_t> bytes;
    const int id = pack->OpenFile(path.c_str(), GENERIC_READ, 0);
    if (id == -1)
        return bytes;
    bytes.resize(pack->GetFileSize(id, nullptr));
    uint32_t got = 0;
    if (!bytes.empty() &&
        (!pack->ReadFile(id, bytes.data(), static_cast<uint32_t>(bytes.size()), &got) || got != bytes.size()))
        bytes.clear();
    pack->CloseFile(id);
    return bytes;
}

int Callback(int, const char*, const char*) { return 1; }  // no box from the library

class DataSetList : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string tool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
        if (!fs::exists(tool))
            return;
        // The build tree's shared data set when CTest names it (it is only
        // read here), else one of the suite's own.
        if (const char* shared = std::getenv("TAVU_TEST_DATA"); shared != nullptr && *shared != '\0') {
            s_dir = shared;
            s_made = fs::exists(s_dir / "res" / "Tavu.pk2");
            return;
        }
        s_scratch.emplace("data-set-list-");
        s_dir = *s_scratch / "data";
        const std::string cmd = "'" + tool + "' data '" + s_dir.string() + "' >/dev/null";
        s_made = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    void SetUp() override
    {
        if (!fs::exists(std::string(TAVU_BIN_DIR) + "/tavu-tool"))
            GTEST_SKIP() << "tavu-tool is not built";
        ASSERT_TRUE(s_made) << "tavu-tool data failed";
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        g_Memory.Init();
        g_CacheMemory.Clear();
        ASSERT_TRUE(m_loader.Load(TAVU_BIN_DIR)) << m_loader.Error();
        for (auto [pack, name] : {std::pair{&m_main, "Tavu.pk2"}, std::pair{&m_music, "music.pk2"}}) {
            *pack = m_loader.Create(FM_TYPE_PACK);
            ASSERT_NE(*pack, nullptr);
            (*pack)->SetCallback(&Callback);
            ASSERT_TRUE((*pack)->Open((s_dir / "res" / name).string().c_str(), 0, 0)) << name;
        }
        g_pPackFile = m_main;
        g_pMusicPackFile = m_music;
        DefaultGameLinks().m_b565 = true;
        SetGameLinks(nullptr);
    }
    void TearDown() override
    {
        delete m_manager;
        m_manager = nullptr;
        for (IFileManager* p : {m_main, m_music})
            if (p != nullptr) {
                p->Close();
                m_loader.ReleaseObject(p);
            }
        g_pPackFile = g_pMusicPackFile = nullptr;
    }

    static std::optional<ScratchDir> s_scratch;
    static fs::path s_dir;
    static bool s_made;
    CFileManagerLoader m_loader;
    IFileManager* m_main = nullptr;
    IFileManager* m_music = nullptr;
    CGSprManager* m_manager = nullptr;
};

std::optional<ScratchDir> DataSetList::s_scratch;
fs::path DataSetList::s_dir;
bool DataSetList::s_made = false;

// One set's needs: the animation (by index or by action), its sequences,
// their frames, and the frames with two anchor points.
void CheckNeed(CGSprManager* manager, uint32_t set, const SNeed& n, const std::string& where)
{
    CSprAni ani;
    ani.m_nSet = static_cast<uint16_t>(set);
    if (n.anim == A) {
        ASSERT_TRUE(ani.SetActionById(static_cast<uint16_t>(n.action), 0, 0))
            << where << " has no " << ACTION_NAME[n.action];
    } else {
        ASSERT_LT(static_cast<uint32_t>(n.anim), manager->GetAnimCount(&ani)) << where << " anim " << n.anim;
        ani.SetAction(static_cast<uint16_t>(n.anim), 0, 0);
    }
    ASSERT_GE(manager->GetSeqCount(&ani), n.seqs) << where;
    for (int s = 0; s < n.seqs; ++s) {
        ani.SetSequence(static_cast<uint16_t>(s), 0);
        EXPECT_GE(ani.m_nFrameCount, n.frames) << where << " seq " << s;
    }
    ani.SetSequence(0, 0);
    int two = 0;
    for (uint16_t f = 0; f < ani.m_nFrameCount; ++f) {
        ani.SetFrame(f);
        two += GetAnchorPoints(&ani, nullptr) >= 2;
    }
    EXPECT_GE(two, n.twoPoints) << where;
}

// What a stretch of a track sounds like, in a few figures of its mono mix.
struct SListen {
    double rmsDb = -200, peak = 0, dc = 0;
    double low = 0, mid = 0, high = 0;  // shares of the energy: below 250 Hz, 250-2500 Hz, above 5 kHz
    int pitches = 0;                    // distinct strongest mid-band bins over the stretch
    double pulse = 0;                   // how much the level of 20 ms slices varies (deviation / mean)
};

SListen Listen(const std::vector<double>& x, int rate)
{
    SListen out;
    if (x.empty())
        return out;
    double sum = 0, sq = 0;
    for (double v : x) {
        sum += v;
        sq += v * v;
        out.peak = std::max(out.peak, std::fabs(v));
    }
    out.dc = sum / static_cast<double>(x.size());
    out.rmsDb = 10 * std::log10(std::max(sq / static_cast<double>(x.size()), 1e-20));
    const size_t n = 4096;
    std::set<size_t> peaks;
    double bands[3] = {0, 0, 0}, all = 0;
    for (size_t start = 0; start + n <= x.size(); start += n) {
        std::vector<std::complex<double>> a(n);
        for (size_t i = 0; i < n; ++i)
            a[i] = x[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / n));
        spectrum::Fft(a);
        size_t best = 0;
        double bestE = 0;
        for (size_t k = 1; k < n / 2; ++k) {
            const double hz = static_cast<double>(k) * rate / n, e = std::norm(a[k]);
            all += e;
            bands[0] += hz < 250 ? e : 0;
            bands[1] += hz >= 250 && hz < 2500 ? e : 0;
            bands[2] += hz >= 5000 ? e : 0;
            if (hz >= 250 && hz < 2500 && e > bestE)
                best = k, bestE = e;
        }
        peaks.insert(best);
    }
    out.low = bands[0] / all, out.mid = bands[1] / all, out.high = bands[2] / all;
    out.pitches = static_cast<int>(peaks.size());
    std::vector<double> slices;
    const size_t m = static_cast<size_t>(rate / 50);
    for (size_t start = 0; start + m <= x.size(); start += m) {
        double e = 0;
        for (size_t i = start; i < start + m; ++i)
            e += x[i] * x[i];
        slices.push_back(std::sqrt(e / static_cast<double>(m)));
    }
    double mean = 0, dev = 0;
    for (double v : slices)
        mean += v / static_cast<double>(slices.size());
    for (double v : slices)
        dev += (v - mean) * (v - mean) / static_cast<double>(slices.size());
    out.pulse = mean > 0 ? std::sqrt(dev) / mean : 0;
    return out;
}

// A shipped track is a tune a player can listen to: a minute or more, at
// the game's level with room to spare, and sounding like a band -- bass and
// drums under a moving tune, a beat in the level -- rather than silence, a
// hum or one held tone.  Six seconds from the start and six from the middle
// are decoded by the game's decoder.  Returns the level in dB.
double CheckTrackIsMusic(IFileManager* pack, const std::string& path)
{
    CMp3Decoder dec;
    EXPECT_TRUE(dec.Open(pack, path.c_str())) << path;
    const int rate = dec.GetSampleRate(), channels = dec.GetChannels();
    if (rate <= 0 || dec.GetHeader()->GetBitrate() <= 0)
        return -200;
    const double seconds = ReadAll(pack, path).size() * 8.0 / dec.GetHeader()->GetBitrate();
    EXPECT_GE(seconds, 60.0) << path;
    std::vector<double> mono;
    CMp3BufferOutput sink(channels, [&](const int16_t* s, size_t count) {
        for (size_t i = 0; i + channels <= count; i += channels)
            mono.push_back((channels == 2 ? (s[i] + s[i + 1]) / 2.0 : s[i]) / 32768.0);
    });
    const int perFrame = dec.GetHeader()->GetSamplesPerFrame();
    const long part = static_cast<long>(6.0 * rate / perFrame);
    dec.DecodeAll(sink, part);
    EXPECT_TRUE(dec.Seek(static_cast<int>(seconds / 2 * rate / perFrame))) << path;
    dec.DecodeAll(sink, part);
    EXPECT_GE(mono.size(), static_cast<size_t>(10 * rate)) << path;
    const SListen l = Listen(mono, rate);
    EXPECT_LT(l.peak, 0.99) << path << ": clipped";
    EXPECT_LT(std::fabs(l.dc), 0.002) << path;
    EXPECT_GT(l.rmsDb, -24.0) << path;
    EXPECT_LT(l.rmsDb, -12.0) << path;
    EXPECT_GT(l.low, 0.05) << path << ": no bass";
    EXPECT_GT(l.mid, 0.05) << path << ": no tune or chords";
    EXPECT_GT(l.high, 0.0005) << path << ": no cymbals";
    EXPECT_GE(l.pitches, 6) << path << ": one tone";
    EXPECT_GT(l.pulse, 0.15) << path << ": no beat";
    std::printf("%-16s %5.1f s  %6.1f dB  peak %.2f  low %.2f mid %.2f high %.4f  %d pitches  pulse %.2f\n",
                path.c_str(), seconds, l.rmsDb, l.peak, l.low, l.mid, l.high, l.pitches, l.pulse);
    return l.rmsDb;
}

}  // namespace

TEST_F(DataSetList, EveryFileTheGameOpensIsThereWithWhatItPlays)
{
    // Resident sprite sets: all of the list, loaded as the game loads them.
    m_manager = new CGSprManager;
    m_manager->ResetSprList();
    int resident = 0;
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row)
        resident += row->id != MAX_SPR_SET;
    EXPECT_EQ(resident, 68);
    m_manager->Init();
    for (const SSprFileRow* row = SPR_FILE_LIST; row->id != 0; ++row) {
        if (row->id == MAX_SPR_SET)
            continue;
        SSprSet* set = m_manager->SetOf(row->id);
        ASSERT_NE(set, nullptr) << row->name;
        EXPECT_GT(set->nAnims, 0u) << row->folder << row->name;
        // Every fighter has every action; its shadow carries the point the
        // shadow is drawn at.
        if (IsFighterType(static_cast<int>(row->id)))
            for (int a = 1; a < ACTION_NAME_COUNT; ++a)
                CheckNeed(m_manager, row->id, {nullptr, row->id, A, a, 1, 1, 0}, row->name);
    }
    SSprSet* iif = m_manager->SetOf(ETT_INTERFACE);
    ASSERT_NE(iif, nullptr);
    ASSERT_GE(iif->nAnims, std::size(kInterfaceSeqs));
    for (int a = 0; a < static_cast<int>(std::size(kInterfaceSeqs)); ++a)
        CheckNeed(m_manager, ETT_INTERFACE, {nullptr, ETT_INTERFACE, a, 0, kInterfaceSeqs[a], 1, 0}, "Iif.spr");

    // The table: resident sets, then each scene's own set as its scene loads it.
    for (const SNeed& n : kNeeds) {
        if (n.file == nullptr) {
            CheckNeed(m_manager, n.set, n, "set " + std::to_string(n.set));
            continue;
        }
        m_manager->ReleaseSceneSets();
        g_SceneMemory.Clear();
        ASSERT_TRUE(m_manager->LoadSceneSet(n.file));
        ASSERT_TRUE(m_manager->LastLoadError().empty()) << n.file << ": " << m_manager->LastLoadError();
        CheckNeed(m_manager, SCENE_SPR_SET, n, n.file);
    }
    m_manager->ReleaseSceneSets();

    // Maps: the names the game makes for every stage it plays (0 to 12,
    // then 19 to 22), difficulty and area, each read by the map reader.
    CGGameManager* gm = new CGGameManager;
    CGMissionCfg* cfg = new CGMissionCfg;
    std::set<std::string> maps;
    for (int16_t stage = 0; stage <= 22; ++stage) {
        if (stage > 12 && stage < 19)
            continue;
        for (int16_t d = 0; d < 3; ++d)
            for (int16_t area = 0; area < 4; ++area) {
                gm->m_nDifficulty = d;
                cfg->m_nStage = stage;
                cfg->m_nArea = area;
                cfg->MakeMapName();
                const std::string name = std::string("map\\") + cfg->m_szMapName;
                if (!maps.insert(name).second)
                    continue;
                const std::vector<uint8_t> bytes = ReadAll(m_main, name);
                ASSERT_FALSE(bytes.empty()) << name;
                SMapData data;
                CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
                EXPECT_TRUE(reader.Read(&data, area == 0 ? CSylReader::KEEP_ALL : CSylReader::KEEP_AREA, false))
                    << name << ": " << reader.Error();
                g_BlockMemory.Reset();
            }
    }
    EXPECT_EQ(maps.size(), 152u);
    delete cfg;
    delete gm;

    // Parameters: every fighter type has its line, with hit points.
    for (const char* name : {"Param1.txt", "Param2.txt", "Param3.txt"}) {
        for (int t = 1; t < ENTITY_TYPE_COUNT; ++t)
            g_UnitParam[t].m_nHP = 0;
        ReadParam(m_main, name);
        g_BlockMemory.Reset();
        for (int t = 1; t < ENTITY_TYPE_COUNT; ++t)
            if (IsFighterType(t)) {
                EXPECT_GT(g_UnitParam[t].m_nHP, 0) << name << " type " << t;
            }
    }
    ResetUnitParams();

    // Attack patterns of every common and middle enemy at each difficulty.
    for (const char* p : kPatterns)
        for (const char* suffix : {"_E.txt", "_N.txt", "_H.txt"}) {
            const std::string path = std::string("AX_DATA\\") + p + suffix;
            EXPECT_FALSE(ReadAll(m_main, path).empty()) << path;
        }

    // Effects: the game's table, each a PCM ".sss" whose size field is its data.
    ASSERT_EQ(EFFECT_COUNT, 58);
    for (const SEffectRow& e : EFFECT_TABLE) {
        const std::string path = std::string("Effect\\") + e.szName + ".sss";
        const std::vector<uint8_t> b = ReadAll(m_main, path);
        ASSERT_GE(b.size(), 44u) << path;
        EXPECT_EQ(std::memcmp(b.data(), "EVAW", 4), 0) << path;
        const uint32_t n = b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24;
        EXPECT_EQ(n, b.size() - 44) << path;
        EXPECT_EQ(b[12] | b[13] << 8, 1) << path;  // PCM
    }

    // Music: MPEG audio under the names asked for, case as asked; each
    // track music to listen to, at a loudness alike from scene to scene.
    std::vector<double> levels;
    for (const char* m : kMusic) {
        const std::string path = std::string("Bgm\\") + m + ".mp3";
        const std::vector<uint8_t> b = ReadAll(m_music, path);
        ASSERT_GE(b.size(), 4u) << path;
        const bool id3 = std::memcmp(b.data(), "ID3", 3) == 0;
        EXPECT_TRUE(id3 || (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) << path;
        levels.push_back(CheckTrackIsMusic(m_music, path));
    }
    EXPECT_LT(*std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()), 4.0);

    // The program folder: boss script sources and their compiled code, and
    // the movies.
    std::vector<std::string> disk;
    for (const char* word : kBossScripts)
        for (int i = 1; i <= 4; ++i)
            disk.push_back(word + std::to_string(i) + ".txt");
    disk.insert(disk.end(), {"Brask.txt", "Velmaron.txt"});
    for (int i = 0; i <= 29; ++i)
        disk.push_back("res\\" + std::to_string(i) + ".dat");
    for (const char* m : kMovies)
        disk.push_back(std::string("mov\\") + m);
    for (const std::string& f : disk) {
        const fs::path p = s_dir / plat::HostPath::ToHost(f);
        EXPECT_TRUE(fs::is_regular_file(p) && fs::file_size(p) > 0) << f;
    }
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}
