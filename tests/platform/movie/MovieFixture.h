#pragma once
// The game's devices over the headless display and mixer on the virtual
// clock, a main window, and a program folder whose "mov" holds clips made
// by our own code.  What each shown picture was is recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/VirtualClock.h"
#include "platform/window/IMoviePlayer.h"
#include "tools/lib/sound/CMovieMaker.h"

class CMemoryFileManager;

struct SShown {
    int64_t ptsMs;
    int64_t clockMs;
    uint64_t mixFrames;  // frames the mixer had put out when it was shown
    bool matches;        // the screen showed the reference picture of ptsMs
};

class MovieTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The clips of the program folder, made once per run.
    static CMovieMaker::SOptions ShortClip();  // "short.mpg": 2 s, 25 pictures a second, sound
    static std::string Folder();               // the program folder (host path, with "/")
    static std::string MovPath(const std::string& name);
    static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);

    // Plays one movie in its own movie mode, recording every shown picture;
    // the elapsed virtual time comes back.
    uint32_t Play(const char* name);
    // The scripted input for what follows ("TIME ACTION" lines).
    static void Script(const std::string& text);
    // Reference pictures of a clip by their times, decoded on their own.
    void LoadReference(const std::string& name);
    // The time of the reference picture a 640x480 screen (red, green, blue
    // rows) shows centred on black, or -1.
    int64_t MatchReference(const std::vector<uint8_t>& rgb) const;

    plat::ScopedVirtualClock clock;
    std::vector<SShown> shown;
    std::vector<int16_t> mix;  // everything the mixer put out while recording
    bool recordMix = false;
    CMemoryFileManager* pack = nullptr;
    CMemoryFileManager* music = nullptr;
    std::vector<std::pair<int64_t, std::vector<uint8_t>>> reference;  // ptsMs, BGR0 rows
    int refWidth = 0, refHeight = 0;

private:
    static void Observe(const plat::MovieFrame& frame, int64_t clockMs, void* self);
};
