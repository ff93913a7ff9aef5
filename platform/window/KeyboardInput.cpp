/*
 * Creates the keyboard service object and its devices on the heap, each creation able to fail
 * through KeyboardDevice's injection table, and counts the live service objects for leak checks.
 */
#include "platform/window/KeyboardInput.h"

namespace plat {

namespace {
int g_liveKeyboardInputs = 0;
}

KeyboardInput::KeyboardInput() { ++g_liveKeyboardInputs; }
KeyboardInput::~KeyboardInput() { --g_liveKeyboardInputs; }

HResult KeyboardInput::Create(KeyboardInput** out)
{
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    // The out pointer is already null here, so an injected failure leaves the caller with no
    // object to release.
    HResult hr = KeyboardDevice::Injected(KeyboardCall::CreateInput);
    if (hr < 0)
        return hr;
    *out = new KeyboardInput;
    return DI_OK;
}

HResult KeyboardInput::CreateKeyboard(KeyboardDevice** out)
{
    if (out == nullptr)
        return E_FAIL;
    *out = nullptr;
    HResult hr = KeyboardDevice::Injected(KeyboardCall::CreateDevice);
    if (hr < 0)
        return hr;
    *out = new KeyboardDevice;
    return DI_OK;
}

void KeyboardInput::Release() { delete this; }

int KeyboardInput::LiveCount() { return g_liveKeyboardInputs; }

}  // namespace plat
