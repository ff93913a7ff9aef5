/*
 * Draws the sprite sets of props, the thrown fan, items, sparks and decorations into CRlePicture
 * images and packs them with CSprBuilder. Each public maker sets header2 to the set's entity type
 * id and adds its images first. It then builds frames that name those images by the indexes
 * AddImage returned. Props and items add a shared shadow image and list it as the first piece of a
 * frame, before the picture. Every picture except the sparks gets a dark ink outline.
 */
#include "tools/lib/sprites/CThingSetMaker.h"

#include <algorithm>
#include <cmath>

#include "entities/EntityTypes.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"

namespace {

using P = CRlePicture;
constexpr float kPi = 3.14159265f;
uint16_t C(int r, int g, int b) { return P::Rgb(r, g, b); }
const uint16_t kInk = P::Rgb(28, 20, 24);

// Returns a frame holding only these pieces; callers add body and attack boxes and points
// afterwards.
CSprBuilder::Frame Frame(std::initializer_list<CSprBuilder::Piece> pieces)
{
    CSprBuilder::Frame f;
    f.pieces = pieces;
    return f;
}

// A prop standing on its bottom centre.
P PropPicture(uint32_t id)
{
    // Any prop id not listed here, not just the train table, draws the vendor's table in the
    // default case.
    switch (id) {
    case ETT_WOODBOX: {  // wooden crate
        P p(58, 50);
        const uint16_t wood = C(176, 120, 62), dark = C(120, 78, 40);
        p.FillRect(0, 0, 58, 50, wood);
        // Plank lines fall on rows 0, 10, 20, 30 and 40.
        for (int y = 0; y < 50; y += 10)
            p.FillRect(1, y, 56, 1, dark);
        p.FrameRect(0, 0, 58, 50, dark);
        p.FrameRect(1, 1, 56, 48, dark);
        // Four lines, each one pixel further right, form each stroke of a thick X brace across the
        // crate.
        for (int k = 0; k < 4; ++k) {
            p.Line(3 + k, 3, 53 + k, 46, C(140, 95, 48));
            p.Line(3 + k, 46, 53 + k, 3, C(140, 95, 48));
        }
        p.FillRect(0, 0, 58, 3, C(200, 150, 90));
        p.Outline(kInk);
        return p;
    }
    case ETT_POSTBOX: {  // red post box
        P p(40, 70);
        p.FillCapsule(20, 14, 20, 14, 16, 16, C(200, 40, 40), C(150, 25, 25), 0.7f, 0.7f);
        p.FillRect(4, 14, 32, 52, C(200, 40, 40));
        // A darker strip over the right quarter of the box shades it.
        p.FillRect(26, 14, 10, 52, C(150, 25, 25));
        p.FillRect(10, 26, 20, 3, kInk);
        p.FillRect(2, 64, 36, 6, C(60, 60, 60));
        p.FillRect(12, 40, 16, 12, C(235, 235, 235));
        p.FillRect(15, 44, 10, 2, C(200, 40, 40));
        p.Outline(kInk);
        return p;
    }
    case ETT_DRUMTONG: {  // oil drum
        P p(42, 60);
        // The mix weight is |x-14|/28 of 256. It is 0 at column 14, 128 at column 0 and about 246
        // at column 41, so the light band sits left of centre.
        for (int x = 0; x < 42; ++x) {
            const float t = std::fabs(x - 14.0f) / 28.0f;
            p.FillRect(x, 3, 1, 54, P::Mix(C(70, 110, 170), C(25, 40, 70), static_cast<int>(t * 256)));
        }
        for (int y : {3, 20, 38, 55})
            p.FillRect(0, y, 42, 3, C(40, 60, 95));
        // The hoops are drawn first, on rows 3, 20, 38 and 55, each 3 rows tall; then an ellipse
        // forms the lid.
        p.FillEllipse(21, 3, 20, 3, C(90, 130, 190));
        p.FillRect(8, 26, 6, 8, C(150, 80, 40));
        p.Outline(kInk);
        return p;
    }
    case ETT_GANPAN: {  // shop signboard on legs
        P p(56, 68);
        p.FillRect(6, 40, 4, 28, C(90, 60, 30));
        p.FillRect(46, 40, 4, 28, C(90, 60, 30));
        p.FillRect(0, 0, 56, 44, C(240, 220, 170));
        p.FrameRect(0, 0, 56, 44, C(150, 40, 30));
        p.FrameRect(2, 2, 52, 40, C(150, 40, 30));
        // Brush strokes of a painted shop name.
        for (int k = 0; k < 3; ++k) {
            // Three groups of strokes, 14 pixels apart, each give one painted character.
            p.FillCapsule(10 + k * 14, 10, 16 + k * 14, 12, 2, 2, C(40, 30, 30));
            p.FillCapsule(13 + k * 14, 12, 12 + k * 14, 32, 2, 1.5f, C(40, 30, 30));
            p.FillCapsule(8 + k * 14, 24, 18 + k * 14, 22, 1.5f, 1.5f, C(40, 30, 30));
        }
        p.Outline(kInk);
        return p;
    }
    default: {  // the train table: vendor's table with bowls, waist high so a punch meets it
        P p(70, 58);
        p.FillRect(0, 12, 70, 8, C(150, 100, 55));
        p.FillRect(0, 12, 70, 2, C(190, 140, 80));
        p.FillRect(4, 20, 5, 38, C(110, 70, 35));
        p.FillRect(61, 20, 5, 38, C(110, 70, 35));
        p.FillRect(4, 40, 62, 3, C(110, 70, 35));
        for (int k = 0; k < 3; ++k) {
            p.FillEllipse(14 + k * 21, 8, 8, 5, C(235, 235, 225));
            p.FillEllipse(14 + k * 21, 5, 6, 2, k == 1 ? C(220, 80, 40) : C(240, 200, 90));
        }
        p.Outline(kInk);
        return p;
    }
    }
}

// A shadow ellipse w wide and 10 high is anchored at its centre. Prop passes the picture width
// plus 8, so the shadow overhangs 4 pixels on each side.
int Shadow(CSprBuilder& b, int w)
{
    P s(w, 10);
    s.FillEllipse(w / 2, 5, w / 2 - 1, 4, C(8, 8, 16));
    return b.AddImage(s, static_cast<int16_t>(w / 2), 5);
}

// The prop cracked into three pieces that fly apart and drop.
P Broken(const P& whole, int k)
{
    // With k = 3, spread is 21 and drop is 18. The left third shifts 21 left, the right third 21
    // right, and all but the upper middle sink 9 rows. The upper middle moves by -21/2 + 18 = 8.
    // The output is widened by 2*spread + 8 so the shifted pieces stay inside.
    const int spread = 7 * k, drop = k * k * 2;
    P out(whole.Width() + 2 * spread + 8, whole.Height() + 8);
    const int w = whole.Width(), h = whole.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!whole.Opaque(x, y))
                continue;
            int part = x < w / 3 ? 0 : (x < 2 * w / 3 ? 1 : 2);
            if (part == 1 && y < h / 2)
                part = 3;
            int dx = part == 0 ? -spread : part == 2 ? spread : 0;
            int dy = part == 3 ? -spread / 2 + drop : drop / 2;
            // Only from k = 3 on, pixels where (7x + 3y + k) is divisible by 9 - min(k, 6) are
            // dropped. The divisor falls from 6 to 3, so about a sixth and then a third of the
            // pixels vanish.
            if ((x * 7 + y * 3 + k) % (9 - std::min(k, 6)) == 0 && k > 2)
                continue;  // crumbling away
            // Columns are offset by spread + 4 to centre the pieces in the wider picture. Rows
            // past the bottom are clamped to the last row.
            out.Set(x + spread + 4 + dx, std::min(out.Height() - 1, y + dy), whole.At(x, y));
        }
    return out;
}

}  // namespace

// The "Stand" animation has three one-frame sequences with the same body box and points. The first
// stands on its shadow; the other two drop the shadow as if in the air.
std::vector<uint8_t> CThingSetMaker::Prop(uint32_t id)
{
    CSprBuilder b;
    b.header2 = id;
    const P pic = PropPicture(id);
    const int16_t hw = static_cast<int16_t>(pic.Width() / 2);
    const int shadow = Shadow(b, pic.Width() + 8);
    const int img = b.AddImage(pic, hw, static_cast<int16_t>(pic.Height() - 1));
    // The body box runs from -hw to hw across and from the anchor up by the full height, covering
    // the whole picture.
    CSprBuilder::Box body{static_cast<int16_t>(-hw), hw, 0, static_cast<int16_t>(-pic.Height())};
    CSprBuilder::Anim stand{"Stand", {}};
    for (int s = 0; s < 3; ++s) {
        CSprBuilder::Seq seq;
        seq.delay = 4;
        CSprBuilder::Frame f = Frame({{static_cast<int16_t>(shadow), 16}, {static_cast<int16_t>(img), 0}});
        // The shadow is the first piece, so erasing the front removes only it.
        if (s > 0)
            f.pieces.erase(f.pieces.begin());  // in the air: no shadow
        f.body.push_back(body);
        f.points.push_back({0, 0});
        f.points.push_back({0, static_cast<int16_t>(-pic.Height() / 2)});
        seq.frames.push_back(f);
        stand.seqs.push_back(seq);
    }
    b.anims.push_back(stand);
    CSprBuilder::Anim brk{"Break", {}};
    CSprBuilder::Seq seq;
    seq.delay = 1;
    // Frame k uses break step k + 1, so the first break frame is already spread apart by 7 pixels.
    for (int k = 0; k < BREAK_FRAMES; ++k) {
        const P part = Broken(pic, k + 1);
        // Broken adds 8 rows below the picture, so anchoring at Height() - 9 keeps the unmoved
        // bottom row on the ground line like the standing picture.
        const int bi =
            b.AddImage(part, static_cast<int16_t>(part.Width() / 2), static_cast<int16_t>(part.Height() - 9));
        CSprBuilder::Frame f =
            Frame({{static_cast<int16_t>(shadow), 16}, {static_cast<int16_t>(bi), static_cast<uint8_t>(k * 5)}});
        f.body.push_back(body);
        seq.frames.push_back(f);
    }
    brk.seqs.push_back(seq);
    b.anims.push_back(brk);
    return b.Build();
}

// Six identical sequences each hold two frames. Frame 0 is flying, with an attack box equal to its
// 28x28 body box around the centre. Frame 1 is stuck in the ground, with a body box only.
std::vector<uint8_t> CThingSetMaker::ThrownFan()
{
    CSprBuilder b;
    b.header2 = ETT_QUEN_WEAPON;
    // Frame 0: the fan spinning open; frame 1: stuck in the ground, tilted.
    auto fan = [](float angle, bool stuck) {
        P p(40, 40);
        // The polygon is the hinge plus seven points at radius 18, spaced 0.32 rad apart, so the
        // fan opens 0.96 rad either side of the angle. The stuck fan sits lower at row 34 and is
        // anchored at (20, 38) so it rests on the ground.
        const float cx = 20, cy = stuck ? 34 : 20;
        float poly[16] = {cx, cy};
        for (int i = 0; i < 7; ++i) {
            const float a = angle + (i - 3) * 0.32f;
            poly[2 + 2 * i] = cx + std::cos(a) * 18;
            poly[3 + 2 * i] = cy - std::sin(a) * 18;
        }
        p.FillPolygon(poly, 8, C(245, 220, 110));
        // Ribs are drawn from the hinge to points 0, 2, 4 and 6.
        for (int i = 0; i < 7; i += 2)
            p.Line(static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(poly[2 + 2 * i]),
                   static_cast<int>(poly[3 + 2 * i]), C(170, 40, 60));
        p.FillCapsule(cx, cy, cx, cy, 3, 3, C(170, 40, 60));
        p.Outline(kInk);
        return p;
    };
    const int fly = b.AddImage(fan(kPi / 2, false), 20, 20);
    const int stuck = b.AddImage(fan(kPi / 2 + 0.5f, true), 20, 38);
    CSprBuilder::Anim anim{"Stand", {}};
    for (int s = 0; s < 6; ++s) {
        CSprBuilder::Seq seq;
        seq.delay = 1;
        CSprBuilder::Frame f0 = Frame({{static_cast<int16_t>(fly), 0}});
        f0.attack.push_back({-14, 14, 14, -14});
        f0.body.push_back({-14, 14, 14, -14});
        f0.points = {{0, 0}, {0, 0}};
        CSprBuilder::Frame f1 = Frame({{static_cast<int16_t>(stuck), 0}});
        f1.body.push_back({-14, 14, 0, -28});
        f1.points = {{0, 0}, {0, -14}};
        seq.frames = {f0, f1};
        anim.seqs.push_back(seq);
    }
    b.anims.push_back(anim);
    return b.Build();
}

// There are ITEM_ANIMS animations, each one sequence of a plain frame and a glinting frame held 8
// steps apart. Animations 0 to 4 are named "Food" and the rest "Treasure". Any index past 7 draws
// the jewel box.
std::vector<uint8_t> CThingSetMaker::Items()
{
    CSprBuilder b;
    b.header2 = ETT_ITEM;
    const int shadow = Shadow(b, 30);
    for (int a = 0; a < ITEM_ANIMS; ++a) {
        P p(34, 30);
        switch (a) {
        case 0:  // rice ball
        {
            float tri[6] = {17, 3, 4, 26, 30, 26};
            p.FillPolygon(tri, 3, C(250, 250, 245));
            p.FillRect(12, 17, 10, 9, C(30, 50, 30));
            break;
        }
        case 1:  // dumplings
            for (int k = 0; k < 3; ++k)
                p.FillBall(8 + k * 9, 20 - (k == 1) * 6, 7, C(235, 225, 200), C(255, 255, 250));
            break;
        case 2:  // bread
            p.FillCapsule(7, 18, 27, 18, 8, 8, C(200, 140, 60), C(160, 100, 40), 0.6f, 0.8f);
            for (int k = 0; k < 3; ++k)
                p.Line(10 + k * 6, 13, 13 + k * 6, 21, C(240, 200, 130));
            break;
        case 3:  // chicken leg
            p.FillCapsule(20, 10, 10, 22, 8, 4, C(190, 110, 40), C(150, 80, 30), 0.6f, 0.8f);
            p.FillCapsule(9, 23, 5, 27, 2, 2, C(245, 240, 225));
            break;
        case 4:  // a full tray
            p.FillEllipse(17, 22, 16, 6, C(150, 90, 40));
            p.FillBall(11, 15, 7, C(220, 90, 50), C(255, 170, 120));
            p.FillBall(23, 15, 6, C(250, 250, 240), C(255, 255, 255));
            p.FillBall(17, 10, 5, C(90, 170, 60), C(160, 230, 120));
            break;
        case 5:  // coin purse
            p.FillBall(17, 18, 10, C(150, 100, 50), C(200, 150, 90));
            p.FillRect(13, 5, 8, 5, C(120, 80, 40));
            p.FillBall(17, 19, 4, C(240, 200, 40), C(255, 250, 180));
            break;
        case 6:  // stacked coins
            for (int k = 0; k < 4; ++k)
                p.FillEllipse(17, 24 - k * 5, 11, 4, k % 2 ? C(250, 210, 50) : C(220, 170, 30));
            break;
        case 7:  // gold bar
        {
            float bar[8] = {4, 24, 30, 24, 25, 10, 9, 10};
            p.FillPolygon(bar, 4, C(240, 190, 40));
            float topf[8] = {9, 10, 25, 10, 22, 6, 12, 6};
            p.FillPolygon(topf, 4, C(255, 235, 120));
            break;
        }
        default:  // jewel box
            p.FillRect(5, 12, 24, 14, C(130, 30, 50));
            p.FillRect(5, 8, 24, 5, C(170, 50, 70));
            p.FillRect(15, 14, 4, 5, C(250, 210, 60));
            p.FillBall(17, 6, 4, C(80, 200, 230), C(220, 255, 255));
            break;
        }
        p.Outline(kInk);
        // The glint is drawn on a copy after the outline, so the sparkle at (8, 8) has no ink
        // edge.
        P glint = p;
        glint.FillCapsule(8, 8, 8, 8, 1.5f, 1.5f, C(255, 255, 255));
        glint.Line(5, 8, 11, 8, C(255, 255, 255));
        glint.Line(8, 5, 8, 11, C(255, 255, 255));
        // Both images are anchored at (17, 28), the bottom centre of the 34x30 picture, and share
        // one shadow.
        const int i0 = b.AddImage(p, 17, 28), i1 = b.AddImage(glint, 17, 28);
        CSprBuilder::Seq seq;
        seq.delay = 8;
        for (int img : {i0, i1}) {
            CSprBuilder::Frame f = Frame({{static_cast<int16_t>(shadow), 16}, {static_cast<int16_t>(img), 0}});
            f.body.push_back({-16, 16, 0, -28});
            f.points = {{0, 0}, {0, -14}};
            seq.frames.push_back(f);
        }
        b.anims.push_back({a < 5 ? "Food" : "Treasure", {seq}});
    }
    return b.Build();
}

// There are SPARK_ANIMS animations of five frames with delay 0 and no outline. Animation 2 is
// larger, 72 pixels with twelve rays and a ring, and animation 4 is a slash arc instead of a
// burst.
std::vector<uint8_t> CThingSetMaker::Sparks()
{
    CSprBuilder b;
    b.header2 = ETT_EFFECT_DAMAGE;
    // Bright on black: the glow draw lets black through.
    const uint16_t cores[SPARK_ANIMS] = {C(255, 240, 150), C(170, 220, 255), C(255, 170, 60), C(230, 230, 230),
                                         C(255, 120, 120)};
    for (int a = 0; a < SPARK_ANIMS; ++a) {
        CSprBuilder::Seq seq;
        seq.delay = 0;
        const int frames = 5;
        for (int f = 0; f < frames; ++f) {
            const int size = a == 2 ? 72 : 56;
            P p(size, size);
            const float c = size / 2.0f;
            // Over the five frames, grow rises from 0.2 to 1.0 and fade falls from 1.0 to 0.2. The
            // core colour's mix weight therefore drops from 256 to about 51 toward black.
            const float grow = (f + 1.0f) / frames;
            const float fade = 1.0f - f / static_cast<float>(frames);
            const uint16_t core = P::Mix(C(0, 0, 0), cores[a], static_cast<int>(256 * fade));
            if (a == 4) {
                // A slash: a bright arc across.
                for (int k = 0; k < 24; ++k) {
                    // The 24 zero-length capsules are dots along an arc from -2.4 to -0.6 rad,
                    // centred 0.4c below the middle. They are widest at mid-arc.
                    const float t = k / 23.0f;
                    const float ang = -2.4f + t * 1.8f;
                    const float r = c * (0.55f + 0.35f * grow);
                    const float w = 3.0f * std::sin(t * kPi) * fade + 0.5f;
                    p.FillCapsule(c + std::cos(ang) * r, c + std::sin(ang) * r + c * 0.4f, c + std::cos(ang) * r,
                                  c + std::sin(ang) * r + c * 0.4f, w, w, core);
                }
            } else {
                const int rays = a == 2 ? 12 : 8;
                for (int k = 0; k < rays; ++k) {
                    const float ang = k * 2 * kPi / rays + f * 0.2f;
                    // Odd rays are 0.65 as long, and the whole burst turns 0.2 rad each frame.
                    const float len = c * (0.45f + 0.5f * grow) * (k % 2 ? 0.65f : 1.0f);
                    p.FillCapsule(c, c, c + std::cos(ang) * len, c + std::sin(ang) * len, 4.0f * fade + 1.0f, 0.8f,
                                  core);
                }
                // The core disc shrinks as grow rises: its factor is 1.18 in frame 0 and 0.7 in
                // frame 4. Each pixel inside blends toward white by (1 - d/r) times fade.
                const float r = c * (a == 2 ? 0.5f : 0.38f) * (1.3f - grow * 0.6f);
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
                        if (d < r)
                            p.Set(x, y, P::Mix(core, C(255, 255, 255), static_cast<int>(256 * (1 - d / r) * fade)));
                    }
                if (a == 2) {  // a ring for a knock-down
                    const float rr = c * (0.3f + 0.65f * grow);
                    // The ring is 64 single pixels at radius rr, growing from 0.43c to 0.95c.
                    for (int k = 0; k < 64; ++k) {
                        const float ang = k * 2 * kPi / 64;
                        p.Set(static_cast<int>(c + std::cos(ang) * rr), static_cast<int>(c + std::sin(ang) * rr), core);
                    }
                }
            }
            // Sparks are anchored at their centre, not their bottom.
            const int img = b.AddImage(p, static_cast<int16_t>(size / 2), static_cast<int16_t>(size / 2));
            seq.frames.push_back(Frame({{static_cast<int16_t>(img), 0}}));
        }
        b.anims.push_back({"Spark", {seq}});
    }
    return b.Build();
}

// Draws one four-frame "Stand" sequence held 2 steps per frame. Any id other than flower, star or
// asteroid draws the lightning.
std::vector<uint8_t> CThingSetMaker::Decoration(uint32_t id)
{
    CSprBuilder b;
    b.header2 = id;
    CSprBuilder::Seq seq;
    seq.delay = 2;
    for (int f = 0; f < 4; ++f) {
        P p(40, 40);
        switch (id) {
        case ETT_FLOWER:  // petals
            for (int k = 0; k < 5; ++k) {
                // The five petals turn 0.3 rad each frame around a yellow centre.
                const float a = k * 2 * kPi / 5 + f * 0.3f;
                p.FillBall(20 + std::cos(a) * 8, 20 + std::sin(a) * 8, 6, C(250, 160, 190), C(255, 230, 240));
            }
            p.FillBall(20, 20, 4, C(250, 210, 60), C(255, 250, 180));
            break;
        case ETT_STAR: {  // star
            float star[20];
            for (int k = 0; k < 10; ++k) {
                // Ten vertices alternate between radius 18 and radius 8. The first points straight
                // up, and the star turns 0.15 rad each frame.
                const float a = k * kPi / 5 - kPi / 2 + f * 0.15f;
                const float r = k % 2 ? 8 : 18;
                star[2 * k] = 20 + std::cos(a) * r;
                star[2 * k + 1] = 20 + std::sin(a) * r;
            }
            p.FillPolygon(star, 10, C(255, 230, 80));
            break;
        }
        case ETT_ASTEROID:  // rock
            p.FillBall(20, 20, 15, C(120, 100, 90), C(190, 170, 150));
            // The two craters drift one pixel per frame in opposite directions.
            p.FillBall(14 + f, 16, 3, C(90, 75, 70), C(120, 100, 90));
            p.FillBall(25, 26 - f, 4, C(90, 75, 70), C(120, 100, 90));
            break;
        default: {  // ETT_LIGHTNING
            float bolt[14] = {24, 0, 10, 22, 19, 22, 12, 40, 32, 14, 22, 14, 30, 0};
            for (int k = 0; k < 7; ++k)
                bolt[2 * k] += (f % 2) * 2;
            p.FillPolygon(bolt, 7, f % 2 ? C(255, 255, 200) : C(200, 220, 255));
            break;
        }
        }
        p.Outline(kInk);
        const int img = b.AddImage(p, 20, 20);
        seq.frames.push_back(Frame({{static_cast<int16_t>(img), 0}}));
    }
    b.anims.push_back({"Stand", {seq}});
    return b.Build();
}
