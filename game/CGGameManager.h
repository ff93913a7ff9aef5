#pragma once
// The settings of the running game: clocks, program folder, key
// configuration, difficulty and switches.  There is no settings file: every
// value starts from its default and changes only in memory (the options
// scene).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/CGObj.h"
#include "display/CFrameTimer.h"

// Button indices: one numbering for the key configuration, the scenes'
// command events, the command recogniser and the key messages.
enum : int { BTN_LEFT = 0, BTN_RIGHT = 1, BTN_UP = 2, BTN_DOWN = 3, BTN_A = 4, BTN_B = 5, BTN_COUNT = 6 };

// One player's keys: keyboard flag, six scan codes in button order, four
// reserved words, joystick button numbers for A and B.
struct SKeyConfig {
    uint8_t bKeyboard;
    uint32_t dwKey[BTN_COUNT];
    uint32_t dwReserved[4];
    uint32_t dwJoyA;
    uint32_t dwJoyB;
};

class CGGameManager : public CGObj {
    DECLARE_RTCLASS(CGGameManager)

public:
    CGGameManager();
    ~CGGameManager() override;
    bool Init() override;

    // The program folder from the command line (see SetCommandLine).
    void InitPath();
    void SetDefaultKey();

    // The command line as main received it: the program path and an
    // optional program folder that overrides the program's own.
    static void SetCommandLine(std::string_view program, std::string_view folder);
    // Drive and folder of a program path, ending in a separator: one leading
    // quote is skipped and the text cut after its last separator ("\" or
    // "/"); the separator kind of the path is kept.  Empty when the path has
    // no folder part.
    static std::string FolderOfProgram(std::string_view program);
    // The program folder InitPath takes from the command line.
    static std::string CommandLineFolder();

    CFrameTimer m_DrawTimer;
    CFrameTimer m_LogicTimer;
    std::string m_szPath;  // program folder, ending in a separator
    uint8_t m_bDebug = 0;
    SKeyConfig m_KeyConfig[2] = {};
    uint8_t m_bMusicOff = 0;
    uint8_t m_bEffectOff = 0;
    uint8_t m_bJoystick[2] = {0, 0};
    int16_t m_nDifficulty = 1;
    uint8_t m_bInvincible = 0;
    uint8_t m_bActive = 1;
};

extern CGGameManager* g_pGameManager;
