#include "display/CKeyDevice.h"

#include <cstring>

bool CKeyDevice::Create(plat::WindowHandle hWnd)
{
    Release();
    if (plat::KeyboardInput::Create(&m_pInput) < 0)
        return false;
    if (m_pInput->CreateKeyboard(&m_pDevice) < 0)
        return false;
    if (m_pDevice->SetDataFormat() < 0)
        return false;
    plat::HResult hr =
        m_pDevice->SetCooperativeLevel(hWnd, plat::DISCL_NONEXCLUSIVE | plat::DISCL_FOREGROUND | plat::DISCL_NOWINKEY);
    if (hr == plat::E_NOTIMPL) {
        Release();
        return false;
    }
    // Any other answer, success or not, goes on with an acquired device.
    m_pDevice->Acquire();
    return true;
}

bool CKeyDevice::Poll()
{
    if (m_pDevice == nullptr)
        return false;
    std::memset(m_byKeyState, 0, sizeof m_byKeyState);
    if (m_pDevice->GetDeviceState(sizeof m_byKeyState, m_byKeyState) >= 0)
        return true;
    // A device that keeps reporting lost input must not hang the game: a few
    // attempts per poll, then the next poll tries again.
    plat::HResult hr = m_pDevice->Acquire();
    for (int attempt = 1; hr == plat::DIERR_INPUTLOST && attempt < kMaxReacquire; ++attempt)
        hr = m_pDevice->Acquire();
    std::memset(m_byKeyState, 0, sizeof m_byKeyState);
    return hr != plat::DIERR_OTHERAPPHASPRIO && hr != plat::DIERR_NOTACQUIRED;
}

void CKeyDevice::Release()
{
    if (m_pDevice != nullptr) {
        m_pDevice->Unacquire();
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
    if (m_pInput != nullptr) {
        m_pInput->Release();
        m_pInput = nullptr;
    }
}

void CKeyDevice::Acquire()
{
    if (m_pDevice != nullptr)
        m_pDevice->Acquire();
}
