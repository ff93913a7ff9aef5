#pragma once
// The resident sprite sets made by our own code, by set id: fighters and
// townspeople drawn as posed figures, props, items, sparks and the
// interface set.
#include <cstdint>
#include <string>
#include <vector>

class CSpriteSetMaker {
public:
    enum Kind {
        KIND_HERO,
        KIND_COMMON,
        KIND_MIDDLE,
        KIND_BOSS,
        KIND_PROP,
        KIND_PERSON,
        KIND_EFFECT,
        KIND_ITEM,
        KIND_PANEL
    };
    // The kind of a set id of the resident list.
    static Kind KindOf(uint32_t setId);
    // The .spr bytes of the set with this id and file name (townspeople
    // whose file name ends in "_r" face right).
    static std::vector<uint8_t> Make(uint32_t setId, const std::string& fileName);
};
