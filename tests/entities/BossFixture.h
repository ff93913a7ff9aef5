#pragma once
// The boss harness: the enemy harness with a ten-frame, three-sequence
// fighter set on every boss type and on the test hero, and a program folder of its own for the
// bosses' script files (removed after the test).  Files are named as the
// game names them ("Quen2.txt", "res\25.dat").
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "entities/enemies/CIEBoss.h"
#include "platform/host/VirtualClock.h"
#include "tests/support/ScratchDir.h"

// The nine boss classes: type, code slot, source word, first compiled
// file, numbered by difficulty and players.
struct SBossClassRow {
    int type;
    int slot;
    const char* word;
    int firstFile;
    bool numbered;
};
extern const SBossClassRow kBossClasses[9];

// A script that stands still: one long wait.
extern const char* const kQuietScript;

class BossTest : public EnemyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of the program folder (game path, "\" separators).
    void Put(const std::string& gamePath, const std::string& bytes);
    bool Exists(const std::string& gamePath) const;
    void Remove(const std::string& gamePath);
    std::string HostPath(const std::string& gamePath) const;
    // The compiled code of a source, as "res\<n>.dat" holds it.
    static std::string CompiledBytes(const std::string& source);
    // The compiled file every class loads at the stage's difficulty and
    // player count holds the quiet script.
    void PutQuietCodes();
    // The data set's script files: its sources and, or, its compiled files.
    void ShipScripts(bool sources, bool compiled);
    // The number a numbered class's files carry at the stage's difficulty
    // and player count (0..3).
    int FileOffset() const { return stage->difficulty + (stage->onePlayer ? 0 : 1); }

    // A boss created and initialised as the stage world places one.
    CIEBoss* SpawnBoss(int type, float x, float y, int facing = 0);
    // Exit and destruction, as at the end of a step.
    void Destroy(CIEntity* e);
    // One logic step and one drawn frame of every entity (a boss's flash
    // and trail count down as they are drawn).
    void Frame(int n = 1);
    // The boxes shown so far (texts), and forgets them.
    std::vector<std::string> TakeBoxes();

    // Bosses seed the C library generator from the clock: a fixed one.
    plat::ScopedVirtualClock clock;
    ScratchDir scratch{"boss-"};
    std::string folder;  // host form, with its separator
    std::vector<uint16_t> canvas;
};
