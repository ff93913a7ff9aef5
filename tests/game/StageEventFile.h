#pragma once
// The generated stage-event pictures ("SPR\Event\Iif-2.spr"), made once per
// test program: drawing every page takes a while under the sanitizers.
#include <cstdint>
#include <vector>

#include "tools/lib/sprites/CEventSprites.h"

inline const std::vector<uint8_t>& EventFile()
{
    static const std::vector<uint8_t> s_bytes = CEventSprites::Build();
    return s_bytes;
}
