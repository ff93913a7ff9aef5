#include "game/CGGameManager.h"

#include <string_view>

#include "platform/host/HostPath.h"
#include "platform/host/Settings.h"

IMPLEMENT_RTCLASS(CGGameManager, CGObj)

CGGameManager* g_pGameManager = nullptr;

namespace {
std::string s_program;
std::string s_folderArg;
}  // namespace

CGGameManager::CGGameManager() { g_pGameManager = this; }

CGGameManager::~CGGameManager()
{
    if (g_pGameManager == this)
        g_pGameManager = nullptr;
}

bool CGGameManager::Init()
{
    m_LogicTimer.SetFps(25);
    SetDefaultKey();
    // Test setting: the heroes ignore every blow.
    const char* invincible = plat::Settings::Get("TAVU_INVINCIBLE");
    m_bInvincible = invincible != nullptr && std::string_view(invincible) == "1" ? 1 : 0;
    return true;
}

void CGGameManager::SetDefaultKey()
{
    // DirectInput scan codes: player 1 on the numeric pad with full stop and
    // slash, player 2 on G J Y H with Z and X.
    static const SKeyConfig kDefault[2] = {
        {1, {75, 77, 72, 80, 52, 53}, {0, 0, 0, 0}, 1, 0},
        {1, {34, 36, 21, 35, 44, 45}, {0, 0, 0, 0}, 1, 0},
    };
    m_KeyConfig[0] = kDefault[0];
    m_KeyConfig[1] = kDefault[1];
}

void CGGameManager::SetCommandLine(std::string_view program, std::string_view folder)
{
    s_program.assign(program);
    s_folderArg.assign(folder);
}

std::string CGGameManager::FolderOfProgram(std::string_view program)
{
    if (!program.empty() && program.front() == '"')
        program.remove_prefix(1);
    // A quote ends the program path; anything after it is arguments.
    if (auto q = program.find('"'); q != std::string_view::npos)
        program = program.substr(0, q);
    auto cut = program.find_last_of("\\/");
    if (cut == std::string_view::npos) {
        // A drive alone ("C:Tavu.exe") keeps its drive.
        if (program.size() >= 2 && program[1] == ':')
            return std::string(program.substr(0, 2));
        return {};
    }
    return std::string(program.substr(0, cut + 1));
}

std::string CGGameManager::CommandLineFolder()
{
    if (!s_folderArg.empty()) {
        std::string path = s_folderArg;
        if (path.back() != '/' && path.back() != '\\')
            path.push_back('/');
        return path;
    }
    std::string path = FolderOfProgram(s_program);
    if (path.empty())
        path = plat::HostPath::ProgramFolder();
    return path;
}

void CGGameManager::InitPath() { m_szPath = CommandLineFolder(); }
