#include "game/CProcess.h"

#include "core/CMemory.h"
#include "game/CGameProc.h"

IMPLEMENT_RTCLASS(CProcess, CObjChild)

int16_t g_nJoyRepeat[2] = {0, 0};

namespace {
// The counters only need to reach the repeat limit; stopping there keeps a
// long stretch without stick moves from wrapping them.
constexpr int16_t JOY_REPEAT_LIMIT = 5;
}  // namespace

void* CProcess::operator new(std::size_t size) noexcept { return g_BlockMemory.ReceiveSafe(size); }

void CProcess::operator delete(void* p) noexcept { g_BlockMemory.ConferSafe(p); }

CProcess::CProcess()
{
    m_Image.nPitch = SCENE_WIDTH * 2;
    m_Image.nWidth = SCENE_WIDTH;
    m_Image.nHeight = SCENE_HEIGHT;
    m_Image.pBits = g_BlockMemory.ReceiveSafe(static_cast<std::size_t>(SCENE_WIDTH) * SCENE_HEIGHT * 2);
    if (m_Image.pBits == nullptr) {
        // No picture: captures and fades then have nothing to work on.
        m_Image.nWidth = m_Image.nHeight = 0;
    }
}

void CProcess::Act()
{
    for (int16_t& c : g_nJoyRepeat)
        if (c < JOY_REPEAT_LIMIT)
            ++c;
}

bool CProcess::ChangeProcess(SClassRecord* record)
{
    g_GameProc.ChangeProcess(record);
    return true;
}

void CProcess::Draw(int) {}
