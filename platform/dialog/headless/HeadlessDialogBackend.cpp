#include "platform/dialog/headless/HeadlessDialogBackend.h"

#include <new>

namespace plat {

HeadlessDialogBackend& HeadlessDialogBackend::Get()
{
    // In static storage, never destroyed (see SdlDialogBackend::Get): a
    // module holding a copy can be unloaded without leaving it on the heap.
    alignas(HeadlessDialogBackend) static unsigned char storage[sizeof(HeadlessDialogBackend)];
    static HeadlessDialogBackend& b = *new (storage) HeadlessDialogBackend;
    return b;
}

}  // namespace plat
