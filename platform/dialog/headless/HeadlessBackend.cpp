#include "platform/dialog/headless/HeadlessBackend.h"

#include <new>

namespace plat {

HeadlessBackend& HeadlessBackend::Get()
{
    // In static storage, never destroyed (see SdlBackend::Get): a module
    // holding a copy can be unloaded without leaving it on the heap.
    alignas(HeadlessBackend) static unsigned char storage[sizeof(HeadlessBackend)];
    static HeadlessBackend& b = *new (storage) HeadlessBackend;
    return b;
}

bool HeadlessBackend::CreateWindow(const char*, bool, const Rect&, void*& native)
{
    native = nullptr;
    return true;
}

}  // namespace plat
