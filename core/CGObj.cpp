/*
 * Supplies CGObj's runtime-class definitions and routes its plain new and delete through
 * g_ObjectMemory.
 */
#include "core/CGObj.h"

#include "core/CMemory.h"

IMPLEMENT_RTCLASS(CGObj, CObjChild)

void* CGObj::operator new(std::size_t size) noexcept { return g_ObjectMemory.ReceiveSafe(size); }

void CGObj::operator delete(void* p) noexcept { g_ObjectMemory.ConferSafe(p); }
