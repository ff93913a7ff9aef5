#pragma once
// How one kind of person looks: size, build, colours, hair, clothes and
// what they carry.  Read by the figure painter.
#include <cstdint>

struct SFigureStyle {
    enum Hair {
        HAIR_SHORT,
        HAIR_SPIKY,
        HAIR_LONG,
        HAIR_BALD,
        HAIR_MOHAWK,
        HAIR_TOPKNOT,
        HAIR_CAP,
        HAIR_HAT,
        HAIR_BUN,
        HAIR_PONYTAIL,
        HAIR_GAT
    };
    enum Outfit {
        OUT_TSHIRT,
        OUT_TANK,
        OUT_JACKET,
        OUT_GI,
        OUT_COAT,
        OUT_BARE,
        OUT_VEST,
        OUT_DRESS,
        OUT_SUIT,
        OUT_RAGS,
        OUT_UNIFORM,
        OUT_ARMOUR
    };
    enum Weapon { WPN_NONE, WPN_KNIFE, WPN_PIPE, WPN_STICK, WPN_SWORD, WPN_FAN, WPN_CLAW };

    float height = 100.0f;  // standing height in pixels
    float build = 1.0f;     // thickness of body and limbs
    float head = 1.0f;      // head size
    uint16_t skin = 0, hair = 0, top = 0, trim = 0, legs = 0, shoes = 0, belt = 0, band = 0;
    int hairStyle = HAIR_SHORT;
    int outfit = OUT_TSHIRT;
    int weapon = WPN_NONE;
    bool beard = false, moustache = false, shades = false, headband = false, scar = false;
    bool gloves = false;  // fists in the trim colour
    bool longSleeves = false;
};
