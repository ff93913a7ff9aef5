#pragma once
#include <cstddef>
#include <new>

#include "core/CObjChild.h"

// Base of every game object and manager.  Objects live in the game-object
// arena g_ObjectMemory; a failed allocation makes new return null without
// running the constructor.
class CGObj : public CObjChild {
    DECLARE_RTCLASS(CGObj)

public:
    ~CGObj() override = default;
    virtual bool Init() { return true; }
    virtual void Draw(int) {}
    virtual void Act() {}

    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
    static void operator delete(void* p) noexcept;
    // Placement forms stay available for objects built in caller memory.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};
