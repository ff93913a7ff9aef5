#include "platform/window/headless/HeadlessWindowDevices.h"

namespace plat {

HeadlessWindowDevices& HeadlessWindowDevices::Get()
{
    // Never destroyed: static objects may still call in while the program ends.
    static HeadlessWindowDevices& d = *new HeadlessWindowDevices;
    return d;
}

bool HeadlessWindowDevices::CreateWindow(const char*, bool, const Rect&, void*& native)
{
    native = nullptr;
    return true;
}

}  // namespace plat
