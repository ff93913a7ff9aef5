#pragma once
// Placeholder sprite sets made by our own code: every action of
// ACTION_NAME as an animation, flat-shaded outlined figures in a colour per
// kind of set, the action and frame number written into each image, body
// and attack boxes, anchor points and root motion on the frames.
#include <cstdint>
#include <string>
#include <vector>

class CSpriteSetMaker {
public:
    enum Kind { KIND_HERO, KIND_COMMON, KIND_MIDDLE, KIND_BOSS, KIND_PROP, KIND_PERSON, KIND_EFFECT, KIND_ITEM, KIND_PANEL };
    // The kind of a set id of the resident list.
    static Kind KindOf(uint32_t setId);
    // The .spr bytes of the set with this id and file name.
    static std::vector<uint8_t> Make(uint32_t setId, const std::string& fileName);
    // Frames of an action's one sequence (units; other kinds use fewer).
    static int FramesOf(int action, Kind kind);
};
