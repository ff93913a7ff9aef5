#include "tools/lib/CSpriteSetMaker.h"

#include <cstring>

#include "sprites/ActionName.h"
#include "tools/lib/CRlePicture.h"
#include "tools/lib/CSprBuilder.h"

namespace {

using Kind = CSpriteSetMaker::Kind;

// Short labels written into the images, by action number.
const char* const kShort[] = {"NON", "ST",  "SU",  "MN",  "MD",  "JN",  "JM",  "AN1", "AN2", "AS1",
                              "AS2", "ADA", "ACA", "AJ1", "AJ2", "DN1", "DN2", "DD",  "DS1", "DS2",
                              "GRD", "VIC", "DIE", "EFF", "WPN", "APR", "HLD", "SHD"};

uint16_t BaseColour(uint32_t id, Kind kind)
{
    using P = CRlePicture;
    switch (kind) {
    case CSpriteSetMaker::KIND_HERO:
        return id == 1 ? P::Rgb(40, 110, 230) : P::Rgb(230, 60, 60);
    case CSpriteSetMaker::KIND_COMMON: {
        static const uint16_t fam[] = {P::Rgb(150, 150, 160), P::Rgb(150, 100, 50), P::Rgb(235, 235, 220),
                                       P::Rgb(150, 70, 190), P::Rgb(70, 170, 70)};
        uint32_t f = (id - 3) / 3, v = (id - 3) % 3;
        return P::Shade(fam[f % 5], 10 - 2 * static_cast<int>(v), 10);
    }
    case CSpriteSetMaker::KIND_MIDDLE:
        return P::Shade(P::Rgb(250, 150, 30), 12 - 2 * static_cast<int>(id % 4), 12);
    case CSpriteSetMaker::KIND_BOSS:
        return P::Shade(P::Rgb(200, 170, 40), 14 - static_cast<int>(id % 8), 14);
    case CSpriteSetMaker::KIND_PROP:
        return P::Rgb(160, 110, 60);
    case CSpriteSetMaker::KIND_PERSON:
        return P::Rgb(120 + static_cast<int>(id * 37 % 120), 120 + static_cast<int>(id * 53 % 120),
                      120 + static_cast<int>(id * 71 % 120));
    case CSpriteSetMaker::KIND_EFFECT:
        return P::Rgb(255, 230, 60);
    case CSpriteSetMaker::KIND_ITEM:
        return P::Rgb(60, 230, 230);
    default:
        return P::Rgb(90, 90, 200);
    }
}

bool IsAttack(int a) { return a >= ACT_AttackN1 && a <= ACT_AttackJA2; }
bool IsDown(int a) { return a == ACT_DamageD || a == ACT_DamageSD1 || a == ACT_DamageSD2 || a == ACT_Die; }

// One figure of a person for an action and frame; the feet at the bottom
// centre (32, 99).
CRlePicture Person(uint16_t c, int a, int f, int w, int h)
{
    CRlePicture p(w, h);
    const uint16_t dark = CRlePicture::Shade(c, 6, 10), light = CRlePicture::Shade(c, 13, 10);
    const uint16_t skin = CRlePicture::Rgb(240, 200, 160);
    const int cx = w / 2;
    const int s = h / 10;  // unit of the figure's proportions
    if (a == ACT_Shadow) {
        CRlePicture sh(w, s * 2);
        sh.FillEllipse(cx, s, w / 2 - 4, s - 1, 0x2104);
        return sh;
    }
    if (IsDown(a) && f > 0) {
        // Lying down: the figure along the bottom.
        p.FillRect(6, h - 3 * s, w - 24, 2 * s, c);
        p.FillRect(6, h - 3 * s, w - 24, s / 2, light);
        p.FillEllipse(w - 11, h - 2 * s, s, s, skin);
    } else {
        int lean = (a == ACT_DamageN1 || a == ACT_DamageN2) ? -s / 2 : 0;
        int crouch = (a == ACT_StandUp || a == ACT_Guard) ? s : 0;
        int jump = (a == ACT_JumpN || a == ACT_JumpM || a == ACT_AttackJA1 || a == ACT_AttackJA2) ? s : 0;
        int top = s / 2 + crouch - jump + s;  // head top
        // Legs: walking cycles swing them apart.
        int swing = (a == ACT_MoveN || a == ACT_MoveD) ? ((f % 4) - 2) * s / 2 : s / 2;
        int hip = top + 5 * s;
        p.Line(cx - 2, hip, cx - 2 - swing, h - 1 - jump, dark);
        p.Line(cx - 3, hip, cx - 3 - swing, h - 1 - jump, dark);
        p.Line(cx + 2, hip, cx + 2 + swing, h - 1 - jump, dark);
        p.Line(cx + 3, hip, cx + 3 + swing, h - 1 - jump, dark);
        // Torso and head.
        p.FillRect(cx - s + lean, top + 2 * s, 2 * s, 3 * s + 1, c);
        p.FillRect(cx - s + lean, top + 2 * s, s / 2, 3 * s + 1, light);
        p.FillEllipse(cx + lean, top + s - 1, s - 1, s - 1, skin);
        // Arms: attacks stretch one forward (to the left: the unmirrored
        // figure faces left), guard and victory raise them.
        int shoulder = top + 2 * s + 2;
        if (IsAttack(a) && f >= 1) {
            p.FillRect(2, shoulder, cx - 2, s / 2 + 1, dark);
            p.FillEllipse(3, shoulder + s / 4, s / 2, s / 2, skin);
        } else if (a == ACT_Guard || a == ACT_Victory) {
            p.Line(cx - s, shoulder, cx - s - 2, top - s / 2 + 2, dark);
            p.Line(cx + s, shoulder, cx + s + 2, top - s / 2 + 2, dark);
        } else {
            p.Line(cx - s, shoulder, cx - s - 3, shoulder + 3 * s, dark);
            p.Line(cx + s, shoulder, cx + s + 3, shoulder + 3 * s, dark);
        }
    }
    p.Outline(0x0000);
    std::string label = std::string(kShort[a]) + " " + std::to_string(f);
    p.Text(1, 1, label, 0xFFFF);
    return p;
}

CRlePicture Thing(uint16_t c, Kind kind, int a, int f, int w, int h)
{
    CRlePicture p(w, h);
    if (a == ACT_Shadow) {
        CRlePicture sh(w, 8);
        sh.FillEllipse(w / 2, 4, w / 2 - 2, 3, 0x2104);
        return sh;
    }
    switch (kind) {
    case CSpriteSetMaker::KIND_PROP: {
        int broken = IsDown(a) || a == ACT_DamageN1 || a == ACT_DamageN2 ? f + 1 : 0;
        p.FillRect(2, 10 + broken * 4, w - 4, h - 12 - broken * 4, c);
        p.FrameRect(2, 10 + broken * 4, w - 4, h - 12 - broken * 4, CRlePicture::Shade(c, 6, 10));
        p.Line(2, 10 + broken * 4, w - 3, h - 3, CRlePicture::Shade(c, 6, 10));
        break;
    }
    case CSpriteSetMaker::KIND_EFFECT:
        for (int k = 0; k < 8; ++k) {
            int r = (h / 2 - 2) * (f + 2) / 5;
            static const int dx[] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
            p.Line(w / 2, h / 2, w / 2 + dx[k] * r, h / 2 + dy[k] * r, c);
        }
        p.FillEllipse(w / 2, h / 2, 3 + f, 3 + f, 0xFFFF);
        break;
    case CSpriteSetMaker::KIND_ITEM:
        p.FillEllipse(w / 2, h / 2, w / 2 - 3, h / 2 - 3, c);
        p.FillRect(w / 2 - 2, 6, 4, h - 12, 0xFFFF);
        p.FillRect(6, h / 2 - 2, w - 12, 4, 0xFFFF);
        break;
    default:
        p.FillRect(0, 0, w, h, c);
        p.FrameRect(0, 0, w, h, 0xFFFF);
        break;
    }
    p.Outline(0x0000);
    p.Text(1, 1, std::string(kShort[a]) + " " + std::to_string(f), 0xFFFF);
    return p;
}

}  // namespace

CSpriteSetMaker::Kind CSpriteSetMaker::KindOf(uint32_t id)
{
    if (id == 1 || id == 2)
        return KIND_HERO;
    if (id >= 3 && id <= 17)
        return KIND_COMMON;
    if (id >= 18 && id <= 21)
        return KIND_MIDDLE;
    if ((id >= 22 && id <= 27) || (id >= 71 && id <= 73))
        return KIND_BOSS;
    if ((id >= 29 && id <= 33) || id == 74)
        return KIND_PROP;
    if (id >= 34 && id <= 58)
        return KIND_PERSON;
    if (id == 64 || (id >= 67 && id <= 70))
        return KIND_EFFECT;
    if (id == 65)
        return KIND_ITEM;
    return KIND_PANEL;
}

int CSpriteSetMaker::FramesOf(int a, Kind kind)
{
    bool unit = kind == KIND_HERO || kind == KIND_COMMON || kind == KIND_MIDDLE || kind == KIND_BOSS;
    if (!unit)
        return a == ACT_Stand || a == ACT_Effect || IsDown(a) ? 3 : 1;
    switch (a) {
    case ACT_Stand:
    case ACT_MoveN:
    case ACT_MoveD:
    case ACT_Effect:
        return 4;
    case ACT_Guard:
    case ACT_Shadow:
        return 1;
    case ACT_DamageN1:
    case ACT_DamageN2:
    case ACT_Hold:
    case ACT_Weapon:
        return 2;
    default:
        return 3;
    }
}

std::vector<uint8_t> CSpriteSetMaker::Make(uint32_t id, const std::string&)
{
    const Kind kind = KindOf(id);
    const uint16_t colour = BaseColour(id, kind);
    const bool person = kind == KIND_HERO || kind == KIND_COMMON || kind == KIND_MIDDLE || kind == KIND_BOSS ||
                        kind == KIND_PERSON;
    int w = 56, h = 100;
    if (kind == KIND_BOSS)
        w = 64, h = 110;
    else if (kind == KIND_PERSON)
        w = 44, h = 80;
    else if (kind == KIND_PROP)
        w = 48, h = 48;
    else if (kind == KIND_EFFECT)
        w = 48, h = 48;
    else if (kind == KIND_ITEM)
        w = 32, h = 32;
    else if (kind == KIND_PANEL)
        w = 120, h = 24;
    CSprBuilder b;
    b.header2 = id;
    for (int a = 1; a < ACTION_NAME_COUNT; ++a) {
        CSprBuilder::Seq seq;
        seq.delay = a == ACT_Stand ? 2 : 1;
        seq.step = 1.0f;
        const int frames = FramesOf(a, kind);
        for (int f = 0; f < frames; ++f) {
            CRlePicture pic = person ? Person(colour, a, f, w, h) : Thing(colour, kind, a, f, w, h);
            // Hot spot: the feet (bottom centre); a shadow sits on the floor line.
            int idx = b.AddImage(pic, static_cast<int16_t>(pic.Width() / 2), static_cast<int16_t>(a == ACT_Shadow ? pic.Height() / 2 : pic.Height()));
            CSprBuilder::Frame fr;
            fr.pieces.push_back({static_cast<int16_t>(idx), 0});
            const int16_t half = static_cast<int16_t>(w / 4);
            if (a != ACT_Shadow && a != ACT_Effect)
                fr.body.push_back({static_cast<int16_t>(-half), half, 0, static_cast<int16_t>(-h + 10)});
            if (IsAttack(a) && f >= 1)
                fr.attack.push_back({static_cast<int16_t>(-w / 2), static_cast<int16_t>(-half / 2),
                                     static_cast<int16_t>(-h / 2), static_cast<int16_t>(-h * 7 / 10)});
            fr.points.push_back({static_cast<int16_t>(-w / 2 + 4), static_cast<int16_t>(-h * 6 / 10)});  // hand
            fr.points.push_back({0, static_cast<int16_t>(-h + 6)});                                     // head
            if (a == ACT_MoveN)
                fr.dx = -4;
            else if (a == ACT_MoveD)
                fr.dx = -8;
            seq.frames.push_back(fr);
        }
        CSprBuilder::Anim anim;
        anim.name = ACTION_NAME[a];
        anim.seqs.push_back(seq);
        if (a == ACT_JumpN || a == ACT_JumpM) {
            // Rise, top, fall: three sequences of the same pictures.
            anim.seqs.push_back(seq);
            anim.seqs.push_back(seq);
        }
        b.anims.push_back(anim);
    }
    return b.Build();
}
