/*
 * Exercises CGWave's effect path end to end against a CMemoryFileManager filled with synthesised
 * effect files: opening files at Init, the volume levels, the per-effect cooldown, the request
 * queue and free slots, the effect switch and mute, mixing into the headless device, and SSS
 * header checks on damaged files. The fixture points the global g_pPackFile at its pack before
 * Init. Tests that swap the pack must therefore rebuild a CGWave over the fixture's pack before
 * returning, because TearDown calls Exit and delete on whatever wave is current.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "core/RunFailure.h"
#include "platform/audio/AudioMixer.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/VirtualClock.h"
#include "sound/CGWave.h"
#include "sound/CSoundChannels.h"
#include "sound/CSssHeader.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CEffectSynth.h"

namespace {

// AddFile takes file contents as a string, so byte vectors are copied across unchanged.
std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Only the first FREE_SLOTS slots are counted; the fixed channels sit after them, at FREE_SLOTS
// plus the channel number.
int BusyFreeSlots()
{
    int n = 0;
    for (int i = 0; i < CSoundChannels::FREE_SLOTS; ++i)
        n += g_SoundChannels.IsSlotBusy(i) ? 1 : 0;
    return n;
}

// A main pack holding every effect file, a CGWave over it, the headless
// mixer on the virtual clock.
class Effects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The records, reports and failure mark are global, so they are cleared here to keep one
        // test's boxes from leaking into the next.
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        CGWave::ForgetReports();
        runfailure::Clear();
        g_Memory.Init();
        pack = std::make_unique<CMemoryFileManager>();
        for (int id = 1; id <= EFFECT_COUNT; ++id)
            pack->AddFile(std::string("Effect\\") + EFFECT_TABLE[id - 1].szName + ".sss",
                          Str(CEffectSynth::MakeEffect(id)));
        // The pack must be in place before Init, because Init opens every effect file.
        g_pPackFile = pack.get();
        wave = new CGWave;
        ASSERT_NE(wave, nullptr);
        wave->Init();
        // Without a device, the slot counts below would prove nothing.
        ASSERT_TRUE(g_SoundChannels.HasDevice());
    }
    void TearDown() override
    {
        wave->Exit();
        delete wave;
        g_pPackFile = nullptr;
        // This undoes the switch installed by SwitchOffAndMute, so later tests play normally.
        CGWave::SetEffectSwitch(nullptr);
        runfailure::Clear();
    }
    // A new CGWave over the pack as it is now (files are taken when opened).
    void Reopen()
    {
        wave->Exit();
        delete wave;
        // The files are copied into a fresh manager instead of reusing the old one.
        // PackUsedBeforeTheEffectsIsReported shows that files opened earlier shift the ids, and
        // tests rely on file ids equal to effect ids. Reading each path back takes whatever
        // contents the pack now holds for it.
        CMemoryFileManager* old = pack.release();
        auto fresh = std::make_unique<CMemoryFileManager>();
        for (int id = 1; id <= EFFECT_COUNT; ++id) {
            std::string path = std::string("Effect\\") + EFFECT_TABLE[id - 1].szName + ".sss";
            int fid = old->OpenFile(path.c_str(), GENERIC_READ, 0);
            std::string bytes(old->GetFileSize(fid, nullptr), '\0');
            uint32_t got = 0;
            old->ReadFile(fid, bytes.data(), static_cast<uint32_t>(bytes.size()), &got);
            fresh->AddFile(path, bytes);
        }
        // The pointer was released from the unique_ptr at 263, so this is its only delete.
        delete old;
        pack = std::move(fresh);
        g_pPackFile = pack.get();
        wave = new CGWave;
        wave->Init();
    }
    // One logic step of 40 ms: time passes, then the flush.
    void Step()
    {
        // The clock moves before Act, so the flush sees 40 ms gone.
        clock->Advance(40);
        wave->Act();
    }
    plat::ScopedVirtualClock clock;
    std::unique_ptr<CMemoryFileManager> pack;
    CGWave* wave = nullptr;
};

TEST_F(Effects, FilesOpenWithIdsEqualToEffectIds)
{
    for (int id = 1; id <= EFFECT_COUNT; ++id)
        EXPECT_EQ(wave->m_nFileId[id], id);
    // Index 0 is no effect and keeps id 0.
    EXPECT_EQ(wave->m_nFileId[0], 0);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

// A missing effect file moves the later ids down by one: no box for each
// later effect (the pack itself reports the missing file), and they play.
TEST_F(Effects, MissingEffectFileGivesNoBoxPerLaterEffect)
{
    wave->Exit();
    delete wave;
    CMemoryFileManager other;
    for (int id = 1; id <= EFFECT_COUNT; ++id)
        if (id != 2)
            other.AddFile(std::string("Effect\\") + EFFECT_TABLE[id - 1].szName + ".sss",
                          Str(CEffectSynth::MakeEffect(id)));
    g_pPackFile = &other;
    plat::MessageBoxService::ClearRecord();
    wave = new CGWave;
    wave->Init();
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    // Effect 2 is missing, so it gets -1, and every later file opens one id lower: effect 3
    // becomes 2 and effect 58 becomes 57.
    EXPECT_EQ(wave->m_nFileId[2], -1);
    EXPECT_EQ(wave->m_nFileId[3], 2);
    EXPECT_EQ(wave->m_nFileId[58], 57);
    wave->PlayEffect(58, 5000);
    wave->Act();
    // Effect 58 still plays through its shifted id.
    EXPECT_EQ(BusyFreeSlots(), 1);
    wave->Exit();
    delete wave;
    // The fixture's pack and a live wave are restored, so TearDown does not act on a wave over the
    // local pack after that pack is gone.
    g_pPackFile = pack.get();
    wave = new CGWave;
    wave->Init();
}

TEST_F(Effects, PackUsedBeforeTheEffectsIsReported)
{
    wave->Exit();
    delete wave;
    CMemoryFileManager other;
    other.AddFile("map\\x.syl", "abc");
    for (int id = 1; id <= EFFECT_COUNT; ++id)
        other.AddFile(std::string("Effect\\") + EFFECT_TABLE[id - 1].szName + ".sss",
                      Str(CEffectSynth::MakeEffect(id)));
    // This earlier open takes an id first, so each effect's id is one higher: effect 58 gets 59.
    other.OpenFile("map\\x.syl", GENERIC_READ, 0);
    g_pPackFile = &other;
    wave = new CGWave;
    wave->Init();
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);  // once, not for every effect
    EXPECT_EQ(wave->m_nFileId[58], 59);
    // Id 59 is past the channels' bound: the last effect cannot play.
    wave->PlayEffect(58, 5000);
    wave->Act();
    EXPECT_EQ(BusyFreeSlots(), 0);
    wave->Exit();
    delete wave;
    g_pPackFile = pack.get();
    wave = new CGWave;
    wave->Init();
}

TEST_F(Effects, VolumeLevelsScaleTheCallersVolume)
{
    // The factor is 0.3 at level 1 or below, rising by 0.175 per level to 1.0 at level 4, and is
    // clamped outside that range. The queued volume is the caller's 5000 times the float factor,
    // truncated. For example, 5000 × 0.64999998 is just under 3250, giving 3249.
    struct Case {
        int level;
        float factor;
        int scaled;
    } cases[] = {{-3, 0.3f, 1500},       {0, 0.3f, 1500}, {1, 0.47500002f, 2375}, {2, 0.64999998f, 3249},
                 {3, 0.82499999f, 4124}, {4, 1.0f, 5000}, {9, 1.0f, 5000}};
    for (const Case& c : cases) {
        // Without ClearQueue, effect 7 asked for again in the same step would be refused by the
        // cooldown. Clearing lets each case queue exactly one request.
        wave->ClearQueue();
        wave->SetVolumeLevel(c.level);
        EXPECT_EQ(wave->m_fVolume, c.factor) << c.level;
        wave->PlayEffect(7, 5000);
        ASSERT_EQ(wave->m_nQueue, 1);
        EXPECT_EQ(wave->m_Queue[0].nVolume, c.scaled) << c.level;
    }
    // Level 0 plays at -35 dB.
    wave->Act();
    wave->ClearQueue();
    wave->SetVolumeLevel(0);
    wave->PlayEffect(8, 5000);
    wave->Act();
    int vol = 1;
    bool found = false;
    for (int i = 0; i < CSoundChannels::FREE_SLOTS; ++i) {
        const SSoundSlot& s = g_SoundChannels.Slot(i);
        // The slot holding effect 8 is found by its byte count, 2 bytes per 16-bit sample.
        if (s.IsBusy() && s.nDataBytes == CEffectSynth::EffectSamples(8).size() * 2) {
            found = plat::AudioMixer::Get().GetVolume(s.buffer, &vol);
        }
    }
    EXPECT_TRUE(found);
    // The mixer volume is in hundredths of a decibel, so -3500 is -35 dB.
    EXPECT_EQ(vol, -3500);
}

TEST_F(Effects, CooldownAllowsOneRequestPerFiveSteps)
{
    int queuedAt[10] = {};
    for (int step = 0; step < 10; ++step) {
        wave->PlayEffect(3, 5000);
        // The queue is read before Step, because Act empties it.
        queuedAt[step] = wave->m_nQueue;
        Step();
    }
    // A request is queued only at step 0 and at step 5; the four steps between are refused.
    int expect[10] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(queuedAt[i], expect[i]) << "step " << i;
}

TEST_F(Effects, QueueAndChannelLimits)
{
    // 21 different effects in one step: the 21st is not queued; of the
    // twenty, the eleven free slots take the first eleven.
    for (int id = 1; id <= 21; ++id)
        wave->PlayEffect(id, 5000);
    // The queue holds 20 requests, so effect 21 is dropped; the last queued entry is effect 20.
    EXPECT_EQ(wave->m_nQueue, CGWave::MAX_QUEUE);
    EXPECT_EQ(wave->m_Queue[19].nId, 20);
    wave->Act();
    EXPECT_EQ(wave->m_nQueue, 0);
    EXPECT_EQ(BusyFreeSlots(), 11);
    // The sounds end and their slots free at the next flush after that.
    clock->Advance(1000);
    wave->Act();
    EXPECT_EQ(BusyFreeSlots(), 0);
}

TEST_F(Effects, SwitchOffAndMute)
{
    CGWave::SetEffectSwitch([] { return true; });
    wave->PlayEffect(4, 5000);
    // A switch that returns true turns requests away before they reach the queue.
    EXPECT_EQ(wave->m_nQueue, 0);
    // The channel path ignores the switch.
    wave->PlayOnChannel(4, 2, 5000);
    EXPECT_TRUE(g_SoundChannels.IsChannelBusy(2));
    // A busy channel ignores a new sound.
    plat::AudioBufferId playing = g_SoundChannels.Slot(CSoundChannels::FREE_SLOTS + 2).buffer;
    wave->PlayOnChannel(5, 2, 5000);
    EXPECT_EQ(g_SoundChannels.Slot(CSoundChannels::FREE_SLOTS + 2).buffer, playing);
    CGWave::SetEffectSwitch(nullptr);
    wave->SetMute(true);
    wave->PlayEffect(4, 5000);
    wave->Act();
    EXPECT_EQ(BusyFreeSlots(), 0);
    EXPECT_FALSE(g_SoundChannels.IsChannelBusy(7));
}

TEST_F(Effects, PlayedSoundReachesTheMix)
{
    auto& mixer = plat::AudioMixer::Get();
    // The mixer is pumped before capture starts, so the capture holds only the next 100 ms.
    mixer.Pump();
    mixer.StartCapture();
    wave->PlayEffect(2, 5000);
    wave->Act();
    clock->Advance(100);
    mixer.Pump();
    std::vector<int16_t> mix = mixer.TakeCapture();
    // 100 ms of stereo at 44.1 kHz is 4410 frames of 2 samples each.
    ASSERT_EQ(mix.size(), 2u * 4410u);
    int peak = 0;
    for (int16_t s : mix)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 1000);
    // Released device: playing does nothing.
    wave->Exit();
    wave->PlayEffect(9, 5000);
    wave->Act();
    EXPECT_EQ(BusyFreeSlots(), 0);
    // The device is taken again so that TearDown's Exit meets an initialised wave.
    wave->Init();
}

TEST(SssHeader, AcceptsOnlyPlayablePcmInsideTheFile)
{
    std::vector<uint8_t> good = CEffectSynth::MakeSss(2, 22050, 16, std::vector<uint8_t>(400, 1));
    CSssHeader h;
    ASSERT_TRUE(h.Parse(good.data(), good.size(), static_cast<uint32_t>(good.size())));
    EXPECT_EQ(h.m_nDataBytes, 400u);
    EXPECT_EQ(h.m_Format.nChannels, 2);
    EXPECT_EQ(h.m_Format.nSamplesPerSec, 22050u);
    // Two 16-bit channels give a block align of 2 × 2 = 4 bytes.
    EXPECT_EQ(h.m_Format.nBlockAlign, 4);

    struct Bad {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"tag", 0, {0x45, 0x56, 0x41, 0x58}},
        {"N = 0", 4, {0, 0, 0, 0}},
        {"N past the file", 4, {0x91, 0x01, 0, 0}},
        {"N = 0xFFFFFFFF", 4, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"not PCM", 12, {2, 0}},
        {"0 channels", 14, {0, 0}},
        {"3 channels", 14, {3, 0}},
        {"rate 0", 16, {0, 0, 0, 0}},
        {"bits 0", 26, {0, 0}},
        {"bits 24", 26, {24, 0}},
        {"block align", 24, {2, 0}},
        {"byte rate", 20, {1, 0, 0, 0}},
    };
    // Each case patches a fresh copy of the good file, so exactly one field is wrong at a time.
    // The offsets are the fields: N at 4, format at 12, channels at 14, rate at 16, byte rate at
    // 20, block align at 24, bits at 26. For "N past the file", 0x191 is 401 bytes against the 400
    // present.
    for (const Bad& c : cases) {
        std::vector<uint8_t> f = good;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            f[c.at + i] = c.bytes[i];
        EXPECT_FALSE(h.Parse(f.data(), f.size(), static_cast<uint32_t>(f.size()))) << c.what;
    }
    // The size and file-size arguments both say 43 bytes; that is refused even though the bits
    // field ends at byte 28.
    EXPECT_FALSE(h.Parse(good.data(), 43, 43)) << "short header";
}

TEST_F(Effects, BrokenFileIsDroppedAndTheSlotStaysEmpty)
{
    std::vector<uint8_t> shortData = CEffectSynth::MakeEffect(1);
    shortData.resize(shortData.size() - 10);  // N promises more than the file holds
    std::vector<uint8_t> stereo8 = CEffectSynth::MakeSss(2, 11025, 8, std::vector<uint8_t>(2000, 0x90));
    std::vector<uint8_t> badRate = CEffectSynth::MakeSss(1, 50, 16, std::vector<uint8_t>(200, 0));
    // These replace the first four effects' files. Only the 8-bit stereo file has a header that
    // passes.
    pack->AddFile("Effect\\E-001.sss", Str(shortData));
    pack->AddFile("Effect\\E-002.sss", Str(stereo8));
    pack->AddFile("Effect\\E-003.sss", Str(badRate));
    pack->AddFile("Effect\\E-004.sss", "EV");
    // Without Reopen, the wave would still hold the files as first opened.
    Reopen();
    for (int id = 1; id <= 4; ++id)
        wave->PlayEffect(id, 5000);
    wave->Act();
    EXPECT_EQ(BusyFreeSlots(), 1);  // only the 8-bit stereo sound plays
    // The single playing sound lands in the first free slot.
    EXPECT_EQ(g_SoundChannels.Slot(0).nDataBytes, 2000u);
}

// A damaged effect file met in play: the request is dropped as before, and
// the file says so in one box naming it, however often it is asked for
// again; the run is marked as failed.  Damage the header cannot show (the
// samples themselves) plays.
TEST_F(Effects, ADamagedFileIsSaidOnceAndItsRequestsDropped)
{
    const std::vector<uint8_t> good = CEffectSynth::MakeEffect(1);
    // The fixed seed makes the random file the same on every run.
    std::mt19937 rng(11);
    auto flipped = [&](size_t at, uint8_t bit) {
        std::vector<uint8_t> f = good;
        f[at] ^= bit;
        return f;
    };
    std::vector<uint8_t> random(good.size());
    for (uint8_t& b : random)
        b = static_cast<uint8_t>(rng());
    struct Case {
        int id;
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {1, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "the sound runs past the end of the file"},
        {2, std::vector<uint8_t>(good.begin(), good.begin() + 30), "the file is shorter than its header"},
        {3, {}, "the file is shorter than its header"},
        {4, random, "the file does not start with the sound-effect tag"},
        {5, flipped(1, 0x10), "the file does not start with the sound-effect tag"},
        {6, flipped(14, 0x02), "the sound has neither one channel nor two"},
        {7, flipped(20, 0x01), "the sound's byte rate does not fit its sample rate"},
        {8, flipped(7, 0x80), "the sound runs past the end of the file"},
    };
    for (const Case& c : cases)
        pack->AddFile(std::string("Effect\\") + EFFECT_TABLE[c.id - 1].szName + ".sss", Str(c.bytes));
    // Flipping a bit in the last byte changes only sample data, which the header cannot check.
    pack->AddFile("Effect\\E-009.sss", Str(flipped(good.size() - 1, 0x40)));  // a sample
    Reopen();
    // Records are cleared after Reopen, so only boxes raised in play are counted.
    plat::MessageBoxService::ClearRecord();
    runfailure::Clear();
    // Each asked for twice, steps apart, and once on a channel.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases)
            wave->PlayEffect(c.id, 5000);
        Step();
        EXPECT_EQ(BusyFreeSlots(), 0) << "round " << round;
        // Waiting COOLDOWN_STEPS steps lets the second round's requests pass the cooldown and
        // reach the damaged files again.
        for (int i = 0; i < CGWave::COOLDOWN_STEPS; ++i)
            Step();
    }
    // The channel path also refuses the damaged file, and it raises no second box.
    wave->PlayOnChannel(cases[0].id, 1, 5000);
    EXPECT_FALSE(g_SoundChannels.IsChannelBusy(1));

    const auto boxes = plat::MessageBoxService::Record();
    // Each file gets one box, in the order first asked for, despite three requests.
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        EXPECT_EQ(boxes[i].caption, std::string("Effect\\") + EFFECT_TABLE[cases[i].id - 1].szName + ".sss");
        // The box text is a fixed prefix followed by the specific reason in parentheses.
        EXPECT_EQ(boxes[i].text, std::string("파일읽기 실패! 파일이 손상 된듯하다. (") + cases[i].why + ")");
    }
    // Any damaged file met in play marks the run as failed.
    EXPECT_TRUE(runfailure::Noted());
    // Sound data the header does not vouch for plays without a word.
    wave->PlayEffect(9, 5000);
    Step();
    EXPECT_EQ(BusyFreeSlots(), 1);
    EXPECT_EQ(plat::MessageBoxService::Record().size(), std::size(cases));
}

}  // namespace
