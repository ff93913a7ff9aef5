/*
 * Builds the drawing look of each cast member from its sprite set id, and picks the fighting style
 * its poses use. Every look starts from Base, which takes height, build, outfit and hair and fills
 * a neutral palette; each id's case then overrides only the fields that set it apart. For sends
 * the townsperson id range to Townsperson before any other test. It then matches the heroes and
 * their boss versions, then the three-id enemy ranges, then the single middle enemies and bosses,
 * and otherwise falls back to a plain Base look. FightingStyle repeats the same ranges on its own,
 * so a change to an id range has to be made in both functions.
 */
#include "tools/lib/sprites/CFigureStyles.h"

#include "entities/EntityTypes.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/sprites/CFigurePoser.h"

namespace {

using F = SFigureStyle;
// Packs a colour through CRlePicture::Rgb, so every look below stores the picture format's 16-bit
// value rather than separate channels.
uint16_t C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

// Sets the four shape parameters and a default palette. A case keeps these values for any field it
// leaves alone, such as the dark hair and the light grey top.
F Base(float height, float build, int outfit, int hair)
{
    F s;
    s.height = height;
    s.build = build;
    s.outfit = outfit;
    s.hairStyle = hair;
    s.skin = C(232, 188, 150);
    s.hair = C(35, 28, 28);
    s.top = C(200, 200, 200);
    s.trim = C(90, 90, 100);
    s.legs = C(60, 70, 110);
    s.shoes = C(70, 45, 30);
    s.belt = C(40, 30, 25);
    s.band = C(230, 230, 230);
    return s;
}

// Handles only ids inside the townsperson range, which For checks first. Any id of that range not
// named in a case below falls through to the default look.
F Townsperson(uint32_t id)
{
    // Facing pairs (_l, _r) share one look.
    switch (id) {
    case ETT_BEGGAR1:
    case ETT_BEGGAR2: {
        // Height and hair are keyed on the exact id, so the two beggar sets differ in size (84
        // against 80), top and hair while sharing everything else.
        F s = Base(id == ETT_BEGGAR1 ? 84 : 80, 0.9f, F::OUT_RAGS, id == ETT_BEGGAR1 ? F::HAIR_LONG : F::HAIR_BALD);
        s.top = id == ETT_BEGGAR1 ? C(120, 105, 80) : C(100, 90, 95);
        s.trim = C(150, 120, 70);
        s.legs = C(90, 80, 60);
        s.hair = C(110, 100, 90);
        s.beard = true;
        s.skin = C(205, 165, 130);
        return s;
    }
    case ETT_BOY1:
    case ETT_BOY2:
    case ETT_BOY3:
    case ETT_BOY4: {
        // The comparison with ETT_BOY3 relies on the four boy ids being numbered in order. The
        // first two get the cap and height 64, the last two get short hair and height 68.
        F s = Base(id < ETT_BOY3 ? 64 : 68, 0.8f, F::OUT_TSHIRT, id < ETT_BOY3 ? F::HAIR_CAP : F::HAIR_SHORT);
        s.head = 1.2f;
        s.top = id < ETT_BOY3 ? C(230, 180, 40) : C(70, 160, 90);
        s.band = C(40, 90, 200);
        s.legs = C(60, 60, 70);
        return s;
    }
    case ETT_GENTLE1:
    case ETT_GENTLE2:
    case ETT_GENTLE3:
    case ETT_GENTLE4: {
        F s = Base(98, 0.95f, F::OUT_SUIT, id < ETT_GENTLE3 ? F::HAIR_GAT : F::HAIR_HAT);
        s.trim = id < ETT_GENTLE3 ? C(40, 40, 60) : C(110, 90, 70);
        s.legs = s.trim;
        s.band = C(30, 30, 30);
        s.moustache = true;
        s.shoes = C(30, 25, 25);
        return s;
    }
    case ETT_GIRL1:
    case ETT_GIRL2:
    case ETT_GIRL3:
    case ETT_GIRL4:
    case ETT_GIRL5: {
        // Hair and legs alternate on the parity of the raw id value, and the top cycles through
        // the three table entries by id % 3. Renumbering the girl ids therefore changes which look
        // each one gets; the modulo keeps the index within 0..2.
        F s = Base(90, 0.85f, F::OUT_DRESS, id % 2 ? F::HAIR_PONYTAIL : F::HAIR_LONG);
        static const uint16_t tops[] = {C(250, 250, 240), C(240, 150, 170), C(150, 200, 240)};
        s.top = tops[id % 3];
        s.legs = id % 2 ? C(60, 80, 150) : C(160, 40, 70);
        s.hair = C(50, 35, 30);
        s.skin = C(242, 205, 175);
        return s;
    }
    case ETT_KISAENG1:
    case ETT_KISAENG2:
    case ETT_KISAENG3:
    case ETT_KISAENG4:
    case ETT_KISAENG5: {
        F s = Base(94, 0.85f, F::OUT_DRESS, F::HAIR_BUN);
        static const uint16_t tops[] = {C(240, 230, 90), C(250, 130, 170), C(130, 220, 150)};
        // Same indexing as the girls: id % 3 stays inside the three-entry table, and parity picks
        // the leg colour.
        s.top = tops[id % 3];
        s.legs = id % 2 ? C(200, 30, 60) : C(60, 50, 160);
        s.hair = C(20, 15, 20);
        s.skin = C(245, 215, 190);
        s.weapon = F::WPN_FAN;
        s.trim = C(240, 240, 220);
        return s;
    }
    case ETT_MERCHANT1:
    case ETT_MERCHANT2: {
        F s = Base(96, 1.15f, F::OUT_VEST, F::HAIR_TOPKNOT);
        s.top = C(150, 110, 60);
        s.legs = C(210, 200, 170);
        s.moustache = true;
        return s;
    }
    case ETT_SISTER: {
        F s = Base(92, 0.85f, F::OUT_DRESS, F::HAIR_LONG);
        s.top = C(40, 40, 50);
        s.legs = C(40, 40, 50);
        s.hair = C(30, 25, 25);
        return s;
    }
    default: {  // the uncles
        F s = Base(98, 1.2f, F::OUT_TSHIRT, F::HAIR_BALD);
        // Only ETT_UNCLE1 gets the pale top; every other id reaching this default gets the blue
        // one.
        s.top = id == ETT_UNCLE1 ? C(200, 200, 190) : C(120, 150, 180);
        s.legs = C(90, 80, 70);
        s.moustache = true;
        s.hair = C(80, 70, 60);
        return s;
    }
    }
}

}  // namespace

SFigureStyle CFigureStyles::For(uint32_t id)
{
    // Tested before the switch, so townsperson ids never reach the enemy ranges below, whatever
    // their numeric values.
    if (id >= ETT_FIRST_TOWNSPERSON && id <= ETT_LAST_TOWNSPERSON)
        return Townsperson(id);
    switch (id) {
    case ETT_BRASK:
    case ETT_BOSS_BRASK: {
        // The hero and its boss version share shape and hair. The boss is taller (120 against 104)
        // and takes a darker palette with a red headband.
        F s = Base(id == ETT_BRASK ? 104 : 120, 1.15f, F::OUT_VEST, F::HAIR_SPIKY);
        s.top = id == ETT_BRASK ? C(200, 40, 40) : C(40, 30, 40);
        s.legs = id == ETT_BRASK ? C(50, 70, 140) : C(110, 20, 30);
        s.headband = true;
        s.band = id == ETT_BRASK ? C(245, 245, 245) : C(200, 30, 30);
        s.skin = C(225, 178, 135);
        return s;
    }
    case ETT_VELMARON:
    case ETT_BOSS_VELMARON: {
        F s = Base(id == ETT_VELMARON ? 102 : 118, 0.95f, F::OUT_JACKET, F::HAIR_PONYTAIL);
        s.top = id == ETT_VELMARON ? C(240, 240, 240) : C(40, 40, 40);
        s.trim = id == ETT_VELMARON ? C(40, 100, 200) : C(90, 30, 120);
        s.legs = C(40, 40, 52);
        s.shoes = C(235, 235, 235);
        s.hair = id == ETT_VELMARON ? C(160, 110, 55) : C(200, 200, 210);
        return s;
    }
    default:
        break;
    }
    // The colour tables in these range cases have three entries each and are indexed by the offset
    // from the range's first id. The index stays within 0..2 only while each range holds three
    // consecutive ids.
    if (id >= ETT_KNIFE_A && id <= ETT_KNIFE_C) {
        F s = Base(98, 0.9f, F::OUT_TANK, id == ETT_KNIFE_B ? F::HAIR_MOHAWK : F::HAIR_SHORT);
        static const uint16_t tops[] = {C(150, 150, 160), C(130, 95, 60), C(60, 60, 64)};
        s.top = tops[id - ETT_KNIFE_A];
        s.legs = id == ETT_KNIFE_C ? C(30, 30, 35) : C(70, 90, 140);
        s.hair = id == ETT_KNIFE_B ? C(220, 60, 60) : C(35, 28, 28);
        s.weapon = F::WPN_KNIFE;
        s.scar = id == ETT_KNIFE_C;
        return s;
    }
    if (id >= ETT_BALK_A && id <= ETT_BALK_C) {
        F s = Base(106, 1.35f, F::OUT_TSHIRT, id == ETT_BALK_B ? F::HAIR_SHORT : F::HAIR_BALD);
        static const uint16_t tops[] = {C(110, 125, 60), C(130, 40, 40), C(70, 75, 120)};
        s.top = tops[id - ETT_BALK_A];
        s.legs = C(90, 80, 65);
        s.beard = id == ETT_BALK_C;
        s.weapon = F::WPN_STICK;
        s.skin = C(215, 170, 130);
        return s;
    }
    if (id >= ETT_JUDO_A && id <= ETT_JUDO_C) {
        F s = Base(102, 1.15f, F::OUT_GI,
                   id == ETT_JUDO_A   ? F::HAIR_TOPKNOT
                   : id == ETT_JUDO_B ? F::HAIR_SHORT
                                      : F::HAIR_BALD);
        s.top = id == ETT_JUDO_B ? C(60, 85, 175) : C(238, 238, 228);
        // Gi trousers take the jacket colour, and the shoes take the skin colour, so the feet are
        // painted in skin tone.
        s.legs = s.top;
        s.belt = id == ETT_JUDO_A ? C(230, 200, 40) : id == ETT_JUDO_B ? C(120, 70, 30) : C(25, 25, 25);
        s.shoes = s.skin;
        return s;
    }
    if (id >= ETT_JAPAN_A && id <= ETT_JAPAN_C) {
        F s = Base(100, 1.0f, F::OUT_UNIFORM, F::HAIR_CAP);
        static const uint16_t tops[] = {C(38, 38, 52), C(150, 130, 85), C(90, 30, 35)};
        s.top = tops[id - ETT_JAPAN_A];
        s.legs = s.top;
        s.band = s.top;
        s.trim = C(225, 195, 70);
        s.weapon = F::WPN_SWORD;
        s.shoes = C(25, 25, 25);
        return s;
    }
    if (id >= ETT_SCAMP_A && id <= ETT_SCAMP_C) {
        F s = Base(88, 0.85f, F::OUT_RAGS,
                   id == ETT_SCAMP_A   ? F::HAIR_CAP
                   : id == ETT_SCAMP_B ? F::HAIR_SPIKY
                                       : F::HAIR_SHORT);
        static const uint16_t tops[] = {C(170, 125, 70), C(90, 140, 80), C(150, 60, 60)};
        s.top = tops[id - ETT_SCAMP_A];
        s.trim = C(210, 190, 120);
        s.band = C(200, 40, 40);
        s.legs = C(100, 80, 60);
        s.head = 1.1f;
        return s;
    }
    // The remaining middle enemies and bosses are single ids, matched after the ranges. An id
    // matched nowhere gets the default case's plain look of height 100 and build 1.0.
    switch (id) {
    case ETT_PIPE: {
        F s = Base(112, 1.45f, F::OUT_TANK, F::HAIR_BALD);
        s.top = C(225, 220, 200);
        s.legs = C(60, 75, 120);
        s.beard = true;
        s.weapon = F::WPN_PIPE;
        s.skin = C(210, 165, 125);
        return s;
    }
    case ETT_FIGHTER: {
        F s = Base(108, 1.2f, F::OUT_BARE, F::HAIR_SHORT);
        s.legs = C(190, 30, 35);
        s.gloves = true;
        s.trim = C(200, 30, 35);
        s.belt = C(240, 240, 240);
        s.skin = C(200, 150, 110);
        return s;
    }
    case ETT_JUDO: {
        F s = Base(112, 1.4f, F::OUT_GI, F::HAIR_TOPKNOT);
        s.top = C(40, 50, 92);
        s.legs = s.top;
        s.belt = C(20, 20, 20);
        s.shoes = s.skin;
        s.beard = true;
        return s;
    }
    case ETT_GANGSTER: {
        F s = Base(108, 1.1f, F::OUT_COAT, F::HAIR_HAT);
        s.trim = C(55, 48, 42);
        s.top = C(190, 40, 45);
        s.legs = C(45, 40, 38);
        s.band = C(35, 35, 35);
        s.shades = true;
        s.moustache = true;
        s.weapon = F::WPN_KNIFE;
        return s;
    }
    case ETT_PELVADRUN: {
        F s = Base(132, 1.65f, F::OUT_VEST, F::HAIR_BALD);
        s.top = C(70, 28, 30);
        s.legs = C(50, 50, 64);
        s.beard = true;
        s.hair = C(120, 50, 30);
        s.skin = C(190, 140, 100);
        s.scar = true;
        return s;
    }
    case ETT_ORDAVENK: {
        F s = Base(126, 1.25f, F::OUT_SUIT, F::HAIR_SHORT);
        s.trim = C(25, 25, 30);
        s.legs = s.trim;
        s.band = C(200, 20, 30);
        s.shades = true;
        s.shoes = C(15, 15, 15);
        return s;
    }
    case ETT_DRAVIK: {
        F s = Base(128, 1.35f, F::OUT_COAT, F::HAIR_CAP);
        s.trim = C(65, 85, 55);
        s.top = C(180, 170, 120);
        s.legs = C(50, 60, 45);
        s.band = C(65, 85, 55);
        s.scar = true;
        s.moustache = true;
        s.weapon = F::WPN_SWORD;
        s.shoes = C(20, 20, 20);
        return s;
    }
    case ETT_TESSALO: {
        F s = Base(134, 1.75f, F::OUT_BARE, F::HAIR_MOHAWK);
        s.legs = C(130, 30, 130);
        s.belt = C(230, 200, 40);
        s.hair = C(240, 200, 40);
        s.skin = C(215, 160, 120);
        return s;
    }
    case ETT_TOSKAREL: {
        F s = Base(124, 1.2f, F::OUT_GI, F::HAIR_LONG);
        s.top = C(175, 30, 30);
        s.legs = C(30, 30, 30);
        s.belt = C(20, 20, 20);
        s.headband = true;
        s.band = C(20, 20, 20);
        s.shoes = s.skin;
        return s;
    }
    case ETT_KORRIN: {
        F s = Base(122, 1.0f, F::OUT_UNIFORM, F::HAIR_TOPKNOT);
        s.top = C(55, 32, 70);
        s.legs = s.top;
        s.trim = C(180, 170, 200);
        s.weapon = F::WPN_CLAW;
        s.headband = true;
        s.band = C(150, 20, 40);
        s.longSleeves = true;
        s.shoes = C(20, 20, 20);
        return s;
    }
    case ETT_QUEN: {
        F s = Base(122, 0.95f, F::OUT_DRESS, F::HAIR_BUN);
        s.top = C(225, 60, 95);
        s.legs = C(85, 40, 125);
        s.trim = C(245, 220, 110);
        s.hair = C(15, 10, 20);
        s.skin = C(245, 215, 195);
        s.weapon = F::WPN_FAN;
        s.longSleeves = true;
        return s;
    }
    default:
        return Base(100, 1.0f, F::OUT_TSHIRT, F::HAIR_SHORT);
    }
}

// Maps a set id to a CFigurePoser::Style by testing groups in order, and the first match wins.
// Townspeople are checked before any fighting group.
int CFigureStyles::FightingStyle(uint32_t id)
{
    using P = CFigurePoser;
    if (id >= ETT_FIRST_TOWNSPERSON && id <= ETT_LAST_TOWNSPERSON)
        return P::STYLE_CIVIL;
    // Style and drawn weapon are chosen independently: Korrin carries a claw yet fights in the
    // knife style, and Quen's fan counts as a swing.
    if ((id >= ETT_KNIFE_A && id <= ETT_KNIFE_C) || id == ETT_GANGSTER || id == ETT_KORRIN)
        return P::STYLE_KNIFE;
    if ((id >= ETT_BALK_A && id <= ETT_BALK_C) || (id >= ETT_JAPAN_A && id <= ETT_JAPAN_C) || id == ETT_PIPE ||
        id == ETT_DRAVIK || id == ETT_QUEN)
        return P::STYLE_SWING;
    if ((id >= ETT_JUDO_A && id <= ETT_JUDO_C) || id == ETT_JUDO || id == ETT_TESSALO)
        return P::STYLE_JUDO;
    if ((id >= ETT_SCAMP_A && id <= ETT_SCAMP_C) || id == ETT_TOSKAREL || id == ETT_VELMARON ||
        id == ETT_BOSS_VELMARON || id == ETT_ORDAVENK)
        return P::STYLE_KICKER;
    // Every id matching no group falls through to here, among them both Brask looks, the fighter
    // and Pelvadrun.
    return P::STYLE_BRAWLER;
}
