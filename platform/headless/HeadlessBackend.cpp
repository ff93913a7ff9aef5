#include "platform/headless/HeadlessBackend.h"

namespace plat {

HeadlessBackend& HeadlessBackend::Get()
{
    // Never destroyed: static objects may still call in while the program ends.
    static HeadlessBackend& b = *new HeadlessBackend;
    return b;
}

bool HeadlessBackend::CreateWindow(const char*, bool, const Rect&, void*& native)
{
    native = nullptr;
    return true;
}

}  // namespace plat
