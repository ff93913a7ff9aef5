/*
 * Draws a fighter figure into a CRlePicture from a style and a pose, and measures the frame's hot
 * spot, body box, attack box and points. Paint builds a Painter whose Run places the joints
 * relative to the hip, sizes the canvas and sets the origin. It then paints back arm, back leg,
 * torso, front leg, head and front arm, so nearer parts cover farther ones. Leg, Arm and Weapon
 * record the strike point in members that Run reads after painting, when it crops the picture and
 * expresses every box relative to the feet.
 */
#include "tools/lib/art/CFigurePainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Pose angles are degrees and are converted with kPi / 180. The fan and hair-spike angles below
// are already in radians.
constexpr float kPi = 3.14159265f;
using P = CRlePicture;

struct V {
    float x = 0, y = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, float k) { return {a.x * k, a.y * k}; }

// A limb hanging at angle a (0 down, positive forward = to the left).
V Limb(float a) { return {-std::sin(a * kPi / 180), std::cos(a * kPi / 180)}; }

// The joints of a posed figure, relative to the hip, before the roll.
struct Skeleton {
    V hip, neck, headC, shoulder, elbowF, handF, elbowB, handB, kneeF, footF, kneeB, footB;
    // Turns p about the hip by roll degrees with the usual rotation matrix. Because y points down,
    // a roll of 90 swings the neck at (0, -30) to (30, 0), behind the hip, so the figure tips
    // backwards.
    V Rotated(V p, float roll) const
    {
        const float c = std::cos(roll * kPi / 180), s = std::sin(roll * kPi / 180);
        V d = p - hip;
        return {hip.x + d.x * c - d.y * s, hip.y + d.x * s + d.y * c};
    }
};

uint16_t Dark(uint16_t c) { return P::Shade(c, 7, 10); }
uint16_t Light(uint16_t c) { return P::Mix(c, P::Rgb(255, 255, 255), 70); }

const uint16_t kInk = P::Rgb(28, 20, 24);

class Painter {
public:
    // L scales every length: sizes below are written for a figure 100 units tall, so a style
    // height of 200 doubles them. The style and pose are held by reference; Paint keeps them alive
    // by running the Painter within the same call.
    Painter(const SFigureStyle& st, const SFigurePose& po) : s(st), p(po), L(st.height / 100.0f) {}

    CFigurePainter::SFrame Run();

private:
    // A shaded limb segment with an inner outline.
    void Seg(V a, V b, float r0, float r1, uint16_t c)
    {
        // The ink capsule is 1.1 larger in both radii and is drawn first. The coloured capsule
        // over it then leaves a thin dark rim; swapping the two calls would bury the limb in ink.
        pic.FillCapsule(a.x, a.y, b.x, b.y, r0 + 1.1f, r1 + 1.1f, kInk);
        pic.FillCapsule(a.x, a.y, b.x, b.y, r0, r1, c, Dark(c), 0.7f, 0.7f);
    }
    void Ball(V c, float r, uint16_t col)
    {
        pic.FillCapsule(c.x, c.y, c.x, c.y, r + 1.1f, r + 1.1f, kInk);
        pic.FillBall(c.x, c.y, r, col, Light(col));
    }
    // Maps a skeleton point to picture pixels: roll about the hip, then shift by origin. It is
    // meaningful only after Run has filled sk and origin.
    V T(V v) const { return sk.Rotated(v, p.roll) + origin; }

    void Leg(V knee, V foot, bool front);
    void Arm(V elbow, V hand, bool front);
    void Torso();
    void Head();
    void Weapon(V elbow, V hand);

    const SFigureStyle& s;
    const SFigurePose& p;
    float L;
    Skeleton sk;
    V origin;
    P pic{0, 0};
    V strikePoint;
    bool haveStrike = false;
};

void Painter::Leg(V knee, V foot, bool front)
{
    const uint16_t c = front ? s.legs : Dark(s.legs);
    const float w = 5.2f * L * s.build;
    V hip = T(sk.hip), k = T(knee), f = T(foot);
    if (s.outfit == SFigureStyle::OUT_DRESS) {
        // Under a long skirt only the shoes show.
    } else {
        Seg(hip, k, w, w * 0.9f, c);
        Seg(k, f, w * 0.9f, w * 0.75f, c);
    }
    // The shoe points forward along the ground line of the body.
    V toe = T(foot + V{-7.0f * L, 0.5f * L});
    // The shoe's 3.2L radius equals the ground pad Run leaves under a standing figure, so the sole
    // reaches the bottom line. The toe offset is applied before T, so the shoe rolls with the
    // body.
    Seg(f, toe, 3.2f * L, 2.6f * L, front ? s.shoes : Dark(s.shoes));
    if (front && p.strike == SFigurePose::STRIKE_FRONT_FOOT) {
        strikePoint = (f + toe) * 0.5f;
        haveStrike = true;
    }
}

void Painter::Arm(V elbow, V hand, bool front)
{
    V sh = T(sk.shoulder), e = T(elbow), h = T(hand);
    const float w = 4.0f * L * s.build;
    using O = SFigureStyle;
    // The defaults give short sleeves: the upper arm takes the top colour and the forearm is bare.
    // Tank, bare and vest show skin on the whole arm. Jacket and coat use trim for both segments;
    // suit, uniform, dress and armour use top; gi covers the forearm with top.
    uint16_t upper = s.top, lower = s.skin;
    switch (s.outfit) {
    case O::OUT_TANK:
    case O::OUT_BARE:
    case O::OUT_VEST:
        upper = s.skin;
        break;
    case O::OUT_JACKET:
    case O::OUT_COAT:
    case O::OUT_SUIT:
    case O::OUT_UNIFORM:
    case O::OUT_DRESS:
    case O::OUT_ARMOUR:
        lower = s.outfit == O::OUT_JACKET || s.outfit == O::OUT_COAT ? s.trim : s.top;
        upper = lower;
        break;
    case O::OUT_GI:
        lower = s.top;
        break;
    default:
        break;
    }
    if (s.longSleeves)
        lower = upper;
    if (!front) {
        upper = Dark(upper);
        lower = Dark(lower);
    }
    Seg(sh, e, w, w * 0.9f, upper);
    Seg(e, h, w * 0.9f, w * 0.8f, lower);
    const uint16_t fist = s.gloves ? s.trim : s.skin;
    Ball(h, 3.6f * L * s.build, front ? fist : Dark(fist));
    if (front)
        Weapon(e, h);
    // Run paints the back arm first, so a back-hand strike is recorded before the front arm runs.
    // The haveStrike test keeps the first point set.
    if (p.strike == (front ? SFigurePose::STRIKE_FRONT_HAND : SFigurePose::STRIKE_BACK_HAND) && !haveStrike) {
        strikePoint = h;
        haveStrike = true;
    }
}

void Painter::Weapon(V e, V h)
{
    // d becomes the unit direction from elbow to hand, and each weapon extends along it from the
    // hand. tip is where a weapon strike lands.
    V d = h - e;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A zero-length forearm has no direction, so nothing is drawn and no strike point is set.
    if (len <= 0)
        return;
    d = d * (1.0f / len);
    V tip = h;
    switch (s.weapon) {
    case SFigureStyle::WPN_KNIFE:
        tip = h + d * (12 * L);
        Seg(h, h + d * (3 * L), 1.6f * L, 1.6f * L, P::Rgb(90, 60, 40));
        Seg(h + d * (3 * L), tip, 1.8f * L, 0.6f * L, P::Rgb(215, 220, 230));
        break;
    case SFigureStyle::WPN_PIPE:
        tip = h + d * (30 * L);
        Seg(h - d * (5 * L), tip, 2.0f * L, 2.0f * L, P::Rgb(150, 155, 165));
        break;
    case SFigureStyle::WPN_STICK:
        tip = h + d * (32 * L);
        Seg(h - d * (4 * L), tip, 1.8f * L, 2.6f * L, P::Rgb(150, 100, 50));
        break;
    case SFigureStyle::WPN_SWORD:
        // The hilt runs 6L back from the hand and the blade 38L forward, the longest weapon here.
        // It still fits inside the 45L side margin Run adds.
        tip = h + d * (38 * L);
        Seg(h - d * (6 * L), h, 1.8f * L, 1.8f * L, P::Rgb(60, 30, 30));
        Seg(h, tip, 1.7f * L, 1.0f * L, P::Rgb(200, 170, 120));
        break;
    case SFigureStyle::WPN_FAN: {
        tip = h + d * (14 * L);
        V n{-d.y, d.x};
        float fan[12];
        for (int i = 0; i < 6; ++i) {
            // Six rim points spread (i - 2.5) * 0.28 radians either side of the forearm, from -0.7
            // to 0.7, at radius 15L. With the hand first, they form a 7-point fan polygon.
            float a = (i - 2.5f) * 0.28f;
            V q = h + (d * std::cos(a) + n * std::sin(a)) * (15 * L);
            fan[2 * i] = q.x;
            fan[2 * i + 1] = q.y;
        }
        float tri[14] = {h.x, h.y};
        std::copy(fan, fan + 12, tri + 2);
        pic.FillPolygon(tri, 7, s.trim);
        for (int i = 0; i < 6; i += 2)
            pic.Line(static_cast<int>(h.x), static_cast<int>(h.y), static_cast<int>(fan[2 * i]),
                     static_cast<int>(fan[2 * i + 1]), kInk);
        break;
    }
    case SFigureStyle::WPN_CLAW:
        tip = h + d * (10 * L);
        for (int k = -1; k <= 1; ++k)
            Seg(h, tip + V{-d.y, d.x} * (k * 3 * L), 0.9f * L, 0.4f * L, P::Rgb(220, 220, 235));
        break;
    default:
        // With no weapon this returns before the strike check. A weapon strike without a weapon
        // therefore sets no strike point, and Run falls back to the chest point.
        return;
    }
    if (p.strike == SFigurePose::STRIKE_WEAPON) {
        strikePoint = tip;
        haveStrike = true;
    }
}

void Painter::Torso()
{
    using O = SFigureStyle;
    V hip = T(sk.hip), neck = T(sk.neck);
    const float wh = 8.5f * L * s.build, wc = 10.5f * L * s.build;
    // Coat tails and skirts hang behind the legs' top and cover the thighs.
    if (s.outfit == O::OUT_COAT || s.outfit == O::OUT_DRESS) {
        // The skirt or coat tail is a quad 46L (dress) or 30L (coat) long, flaring from wh at the
        // hip by 1.9 or 1.35 at the hem. down and side are taken after the roll. side is the
        // spine's perpendicular, normalised with a floor of 0.001 so a zero-length spine cannot
        // divide by zero.
        const float drop = s.outfit == O::OUT_DRESS ? 46 * L : 30 * L;
        V down = T(sk.hip + V{0, drop}) - hip;
        V side{-(neck - hip).y, (neck - hip).x};
        float n = std::sqrt(side.x * side.x + side.y * side.y);
        side = side * (1.0f / std::max(n, 0.001f));
        float flare = s.outfit == O::OUT_DRESS ? 1.9f : 1.35f;
        float poly[8] = {hip.x + side.x * wh,
                         hip.y + side.y * wh,
                         hip.x - side.x * wh,
                         hip.y - side.y * wh,
                         hip.x + down.x - side.x * wh * flare,
                         hip.y + down.y - side.y * wh * flare,
                         hip.x + down.x + side.x * wh * flare,
                         hip.y + down.y + side.y * wh * flare};
        uint16_t c = s.outfit == O::OUT_DRESS ? s.legs : s.trim;
        // An ink copy, stretched 6% across and 4% down about the quad's middle, is filled first.
        // This gives the skirt an outline like Seg's rim.
        float grow[8];
        V mid = hip + down * 0.5f;
        for (int i = 0; i < 4; ++i) {
            grow[2 * i] = mid.x + (poly[2 * i] - mid.x) * 1.06f;
            grow[2 * i + 1] = mid.y + (poly[2 * i + 1] - mid.y) * 1.04f;
        }
        pic.FillPolygon(grow, 4, kInk);
        pic.FillPolygon(poly, 4, c);
        V hem = hip + down * 0.97f;
        pic.FillCapsule(hem.x - side.x * wh * flare * 0.95f, hem.y - side.y * wh * flare * 0.95f,
                        hem.x + side.x * wh * flare * 0.95f, hem.y + side.y * wh * flare * 0.95f, 1.2f * L, 1.2f * L,
                        Dark(c));
    }
    uint16_t body = s.top;
    if (s.outfit == O::OUT_BARE)
        body = s.skin;
    else if (s.outfit == O::OUT_JACKET || s.outfit == O::OUT_COAT || s.outfit == O::OUT_SUIT)
        body = s.trim;
    // The trunk runs from the hip to 90% of the way up to the neck. Its radius is wh at the hip
    // and wc at the chest.
    Seg(hip, neck + (hip - neck) * 0.1f, wh, wc, body);
    V mid = hip + (neck - hip) * 0.5f;
    switch (s.outfit) {
    case O::OUT_JACKET:
    case O::OUT_COAT:
    case O::OUT_SUIT: {
        // Open front: the shirt shows in a strip down the chest.
        V a = neck + (hip - neck) * 0.12f, b = hip + (neck - hip) * 0.1f;
        // fwd is the unit forward direction after the roll. T adds origin to both points, which
        // cancels, and the rotation keeps the length at 1.
        V fwd = T(sk.hip + V{-1, 0}) - hip;
        const uint16_t shirt = s.outfit == O::OUT_SUIT ? P::Rgb(235, 235, 240) : s.top;
        pic.FillCapsule(a.x + fwd.x * wc * 0.62f, a.y + fwd.y * wc * 0.62f, b.x + fwd.x * wh * 0.62f,
                        b.y + fwd.y * wh * 0.62f, 2.6f * L, 2.0f * L, shirt);
        if (s.outfit == O::OUT_SUIT)
            pic.FillCapsule(a.x + fwd.x * wc * 0.66f, a.y + fwd.y * wc * 0.66f, mid.x + fwd.x * wc * 0.66f,
                            mid.y + fwd.y * wc * 0.66f, 0.9f * L, 1.3f * L, s.band);
        break;
    }
    case O::OUT_GI: {
        V a = neck + (hip - neck) * 0.08f;
        V fwd = T(sk.hip + V{-1, 0}) - hip;
        pic.FillCapsule(a.x + fwd.x * wc * 0.5f, a.y + fwd.y * wc * 0.5f, mid.x + fwd.x * wc * 0.2f,
                        mid.y + fwd.y * wc * 0.2f, 1.0f * L, 1.0f * L, Dark(s.top));
        break;
    }
    case O::OUT_VEST: {
        V a = neck + (hip - neck) * 0.1f, b = hip + (neck - hip) * 0.15f;
        V fwd = T(sk.hip + V{-1, 0}) - hip;
        pic.FillCapsule(a.x + fwd.x * wc * 0.5f, a.y + fwd.y * wc * 0.5f, b.x + fwd.x * wh * 0.5f,
                        b.y + fwd.y * wh * 0.5f, 3.0f * L, 2.5f * L, s.skin);
        break;
    }
    case O::OUT_RAGS:
        for (int k = 0; k < 3; ++k) {
            V q = hip + (neck - hip) * (0.25f + 0.22f * k);
            pic.FillCapsule(q.x - 3 * L, q.y, q.x + 2 * L, q.y + 1.5f * L, 1.3f * L, 1.3f * L, s.trim);
        }
        break;
    case O::OUT_UNIFORM:
        for (int k = 0; k < 4; ++k) {
            V q = hip + (neck - hip) * (0.2f + 0.18f * k);
            V fwd = T(sk.hip + V{-1, 0}) - hip;
            pic.FillCapsule(q.x + fwd.x * wc * 0.6f, q.y + fwd.y * wc * 0.6f, q.x + fwd.x * wc * 0.6f,
                            q.y + fwd.y * wc * 0.6f, 1.2f * L, 1.2f * L, s.trim);
        }
        break;
    case O::OUT_ARMOUR:
        for (int k = 0; k < 3; ++k) {
            V q = hip + (neck - hip) * (0.3f + 0.2f * k);
            V side{-(neck - hip).y, (neck - hip).x};
            float n = std::sqrt(side.x * side.x + side.y * side.y);
            side = side * (wc * 0.9f / std::max(n, 0.001f));
            pic.FillCapsule(q.x - side.x, q.y - side.y, q.x + side.x, q.y + side.y, 1.0f * L, 1.0f * L, s.trim);
        }
        break;
    default:
        break;
    }
    // Belt.
    if (s.outfit != O::OUT_DRESS) {
        V b0 = hip + (neck - hip) * 0.08f;
        V side{-(neck - hip).y, (neck - hip).x};
        float n = std::sqrt(side.x * side.x + side.y * side.y);
        side = side * (wh / std::max(n, 0.001f));
        pic.FillCapsule(b0.x - side.x, b0.y - side.y, b0.x + side.x, b0.y + side.y, 1.8f * L, 1.8f * L, s.belt);
        if (s.outfit == O::OUT_GI)
            Seg(b0 + side * 0.2f, b0 + side * 0.2f + V{4 * L, 9 * L}, 1.3f * L, 1.1f * L, s.belt);
    }
}

void Painter::Head()
{
    using O = SFigureStyle;
    // Run uses the same radius to place the head centre and pad the canvas height, so the two
    // formulas must change together.
    const float r = 8.0f * L * s.head;
    V c = T(sk.headC);
    const float ang = (p.roll + p.head) * kPi / 180;
    // Face directions: forward (-x) and up, rolled with the body.
    const V fwd{-std::cos(ang), -std::sin(ang)}, up{std::sin(ang), -std::cos(ang)};
    // Neck.
    V neck = T(sk.neck);
    Seg(neck, c + up * (-r * 0.6f), 3.4f * L * s.build, 3.2f * L * s.build, Dark(s.skin));
    // Long hair hangs behind the head.
    if (s.hairStyle == O::HAIR_LONG || s.hairStyle == O::HAIR_PONYTAIL) {
        V back = c + fwd * (-r * 0.6f);
        if (s.hairStyle == O::HAIR_LONG)
            Seg(back, back + up * (-r * 1.6f), r * 0.75f, r * 0.55f, s.hair);
        else
            Seg(back, back + fwd * (-r * 0.9f) + up * (-r * 1.2f), r * 0.35f, r * 0.2f, s.hair);
    }
    if (s.hairStyle == O::HAIR_BUN)
        Ball(c + fwd * (-r * 0.9f) + up * (r * 0.2f), r * 0.42f, s.hair);
    if (s.hairStyle == O::HAIR_TOPKNOT)
        Ball(c + up * (r * 1.05f) + fwd * (-r * 0.1f), r * 0.32f, s.hair);
    Ball(c, r, s.skin);
    // Ear, nose.
    Ball(c + fwd * (-r * 0.15f) + up * (-r * 0.05f), r * 0.2f, Dark(s.skin));
    pic.FillCapsule(c.x + fwd.x * r * 0.92f, c.y + fwd.y * r * 0.92f + 0.5f * L, c.x + fwd.x * r * 1.06f,
                    c.y + fwd.y * r * 1.06f + 1.0f * L, 1.4f * L, 1.0f * L, s.skin);
    // Hair on top and at the back.
    auto hairCap = [&](float frontLimit, float lowLimit, uint16_t col, float grow) {
        // Scans the circle's bounding square plus 2 pixels and keeps only pixels inside radius r *
        // grow. f and u are each pixel's forward and up offsets in units of r.
        for (int y = static_cast<int>(c.y - r * grow) - 2; y <= static_cast<int>(c.y + r * grow) + 2; ++y)
            for (int x = static_cast<int>(c.x - r * grow) - 2; x <= static_cast<int>(c.x + r * grow) + 2; ++x) {
                V d{x + 0.5f - c.x, y + 0.5f - c.y};
                if (d.x * d.x + d.y * d.y > r * r * grow * grow)
                    continue;
                const float f = (d.x * fwd.x + d.y * fwd.y) / r, u = (d.x * up.x + d.y * up.y) / r;
                // A pixel is hair when it lies above a slanted hairline: u must exceed lowLimit
                // plus f * frontLimit in front, or -f * 0.9 behind. Anything behind f = -0.2 and
                // above u = -0.45 is hair too. With the default (0.45, 0.3), a pixel straight up
                // needs u > 0.3, and one at f = 0.5 needs u > 0.525. Pixels where 0.7 * (dx + dy)
                // exceeds 0.45r take the dark shade.
                if (u > lowLimit + (f > 0 ? f * frontLimit : -f * 0.9f) || (f < -0.2f && u > -0.45f))
                    pic.Set(x, y, (d.x * 0.7f + d.y * 0.7f) > r * 0.45f ? Dark(col) : col);
            }
    };
    switch (s.hairStyle) {
    case O::HAIR_BALD:
        break;
    case O::HAIR_SPIKY:
        hairCap(0.6f, 0.25f, s.hair, 1.08f);
        for (int k = 0; k < 4; ++k) {
            // Four spikes run from -0.9 to 0.75 radians off straight up. Their bases sit at 0.9r
            // and their tips at 1.5r, pulled back by 0.25r so they sweep backwards.
            float a = -0.9f + k * 0.55f;
            V base = c + (up * std::cos(a) - fwd * std::sin(a)) * (r * 0.9f);
            V tip = c + (up * std::cos(a) - fwd * std::sin(a)) * (r * 1.5f) - fwd * (r * 0.25f);
            pic.FillCapsule(base.x, base.y, tip.x, tip.y, r * 0.3f, 0.6f, s.hair);
        }
        break;
    case O::HAIR_MOHAWK:
        for (int k = 0; k < 5; ++k) {
            float a = -0.9f + k * 0.45f;
            V base = c + (up * std::cos(a) - fwd * std::sin(a)) * (r * 0.85f);
            V tip = c + (up * std::cos(a) - fwd * std::sin(a)) * (r * 1.45f);
            pic.FillCapsule(base.x, base.y, tip.x, tip.y, r * 0.22f, 0.8f, s.hair);
        }
        break;
    case O::HAIR_CAP:
        hairCap(0.2f, 0.2f, s.band, 1.1f);
        pic.FillCapsule(c.x + fwd.x * r * 0.3f + up.x * r * 0.35f, c.y + fwd.y * r * 0.3f + up.y * r * 0.35f,
                        c.x + fwd.x * r * 1.45f + up.x * r * 0.3f, c.y + fwd.y * r * 1.45f + up.y * r * 0.3f, 1.3f * L,
                        1.1f * L, Dark(s.band));
        break;
    case O::HAIR_HAT:
    case O::HAIR_GAT: {
        hairCap(0.4f, 0.35f, s.hair, 1.04f);
        const bool gat = s.hairStyle == O::HAIR_GAT;
        V brim = c + up * (r * 0.55f);
        const float bw = gat ? r * 2.1f : r * 1.45f;
        Seg(brim - fwd * bw, brim + fwd * bw, 1.2f * L, 1.2f * L, s.band);
        V crown = brim + up * (r * (gat ? 0.9f : 0.7f));
        Seg(brim + up * (r * 0.1f), crown, r * 0.75f, r * (gat ? 0.5f : 0.7f), s.band);
        if (!gat)
            pic.FillCapsule(brim.x + up.x * r * 0.3f - fwd.x * r * 0.7f, brim.y + up.y * r * 0.3f - fwd.y * r * 0.7f,
                            brim.x + up.x * r * 0.3f + fwd.x * r * 0.7f, brim.y + up.y * r * 0.3f + fwd.y * r * 0.7f,
                            1.0f * L, 1.0f * L, s.trim);
        break;
    }
    default:
        hairCap(0.45f, 0.3f, s.hair, 1.07f);
        break;
    }
    // Eye, brow, mouth.
    V eye = c + fwd * (r * 0.55f) + up * (r * 0.12f);
    // Shades replace the eye entirely. A shut line is drawn for eyesShut or mouth 2; otherwise the
    // eye is a white ball with a pupil 0.7L forward.
    if (s.shades) {
        pic.FillCapsule(eye.x - fwd.x * r * 0.35f, eye.y - fwd.y * r * 0.35f, eye.x + fwd.x * r * 0.35f,
                        eye.y + fwd.y * r * 0.35f, 1.8f * L, 1.8f * L, P::Rgb(20, 20, 30));
    } else if (p.eyesShut || p.mouth == 2) {
        pic.FillCapsule(eye.x - fwd.x * 1.6f * L, eye.y - fwd.y * 1.6f * L + 0.3f * L, eye.x + fwd.x * 1.2f * L,
                        eye.y + fwd.y * 1.2f * L - 0.8f * L, 0.7f * L, 0.7f * L, kInk);
    } else {
        pic.FillCapsule(eye.x, eye.y, eye.x, eye.y, 1.7f * L, 1.7f * L, P::Rgb(250, 250, 250));
        pic.FillCapsule(eye.x + fwd.x * 0.7f * L, eye.y + fwd.y * 0.7f * L, eye.x + fwd.x * 0.7f * L,
                        eye.y + fwd.y * 0.7f * L, 1.05f * L, 1.05f * L, kInk);
    }
    V brow = eye + up * (2.6f * L);
    pic.FillCapsule(brow.x - fwd.x * 2.2f * L, brow.y - fwd.y * 2.2f * L + up.y * 0.8f * L, brow.x + fwd.x * 1.8f * L,
                    brow.y + fwd.y * 1.8f * L - up.y * 0.4f * L, 0.7f * L, 0.7f * L, Dark(s.hair == 0 ? kInk : s.hair));
    V mouth = c + fwd * (r * 0.6f) + up * (-r * 0.5f);
    if (p.mouth == 1 || p.mouth == 2)
        pic.FillCapsule(mouth.x, mouth.y, mouth.x, mouth.y, 1.5f * L, 1.5f * L, P::Rgb(110, 20, 30));
    else
        pic.FillCapsule(mouth.x - fwd.x * 1.5f * L, mouth.y - fwd.y * 1.5f * L, mouth.x + fwd.x * 0.8f * L,
                        mouth.y + fwd.y * 0.8f * L, 0.5f * L, 0.5f * L, Dark(Dark(s.skin)));
    if (s.moustache)
        pic.FillCapsule(mouth.x - fwd.x * 2.0f * L + up.x * 1.6f * L, mouth.y - fwd.y * 2.0f * L + up.y * 1.6f * L,
                        mouth.x + fwd.x * 1.5f * L + up.x * 1.4f * L, mouth.y + fwd.y * 1.5f * L + up.y * 1.4f * L,
                        1.0f * L, 0.8f * L, s.hair);
    if (s.beard) {
        V chin = c + fwd * (r * 0.35f) + up * (-r * 0.75f);
        pic.FillCapsule(chin.x - fwd.x * r * 0.6f, chin.y - fwd.y * r * 0.6f, chin.x + fwd.x * r * 0.25f,
                        chin.y + fwd.y * r * 0.25f - up.y * r * 0.25f, r * 0.32f, r * 0.28f, s.hair);
    }
    if (s.scar)
        pic.Line(static_cast<int>(eye.x - up.x * 3 * L), static_cast<int>(eye.y - up.y * 3 * L),
                 static_cast<int>(eye.x + up.x * 4 * L + fwd.x * L), static_cast<int>(eye.y + up.y * 4 * L),
                 P::Rgb(150, 40, 40));
    if (s.headband) {
        V b = c + up * (r * 0.45f);
        pic.FillCapsule(b.x - fwd.x * r * 0.95f, b.y - fwd.y * r * 0.95f, b.x + fwd.x * r * 0.9f,
                        b.y + fwd.y * r * 0.9f, 1.5f * L, 1.5f * L, s.band);
        V tail = b - fwd * (r * 1.0f);
        pic.FillCapsule(tail.x, tail.y, tail.x - fwd.x * r * 0.9f - up.x * r * 0.5f,
                        tail.y - fwd.y * r * 0.9f - up.y * r * 0.5f, 1.2f * L, 0.6f * L, s.band);
    }
}

CFigurePainter::SFrame Painter::Run()
{
    CFigurePainter::SFrame out;
    // Joints relative to the hip (y grows downwards).
    const float thigh = 25 * L, shin = 23 * L, upper = 16 * L, fore = 15 * L;
    sk.hip = {0, 0};
    // Limb(0) is (0, 1), straight down, and Limb(90) is (-1, 0), forward. Each joint adds its
    // segment to the one above it.
    sk.kneeF = sk.hip + Limb(p.thighF) * thigh;
    sk.footF = sk.kneeF + Limb(p.shinF) * shin;
    sk.kneeB = sk.hip + Limb(p.thighB) * thigh;
    sk.footB = sk.kneeB + Limb(p.shinB) * shin;
    // up tilts the spine forward for positive lean. The neck and shoulder lie 30L and 27L along
    // it.
    V up{-std::sin(p.lean * kPi / 180), -std::cos(p.lean * kPi / 180)};
    sk.neck = sk.hip + up * (30 * L);
    sk.shoulder = sk.hip + up * (27 * L);
    const float hr = 8.0f * L * s.head;
    V hup{-std::sin((p.lean + p.head) * kPi / 180), -std::cos((p.lean + p.head) * kPi / 180)};
    sk.headC = sk.neck + hup * (hr + 2.5f * L);
    sk.elbowF = sk.shoulder + Limb(p.armF) * upper;
    sk.handF = sk.elbowF + Limb(p.foreF) * fore;
    sk.elbowB = sk.shoulder + Limb(p.armB) * upper;
    sk.handB = sk.elbowB + Limb(p.foreB) * fore;

    // Lowest point after the roll rests on the ground (y = 0) at x = 0.
    const V parts[] = {sk.footF, sk.footB, sk.kneeF, sk.kneeB, sk.headC, sk.handF, sk.handB, sk.hip, sk.shoulder};
    float low = -1e9f, minx = 1e9f, maxx = -1e9f, miny = 1e9f;
    for (V v : parts) {
        V r = sk.Rotated(v, p.roll);
        low = std::max(low, r.y);
        minx = std::min(minx, r.x);
        maxx = std::max(maxx, r.x);
        miny = std::min(miny, r.y);
    }
    // A roll past 45 degrees counts as lying. The lowest point then gets a pad of 0.9 of the head
    // radius instead of the shoe's 3.2L.
    const bool lying = std::fabs(p.roll) > 45;
    const float groundPad = lying ? hr * 0.9f : 3.2f * L;
    // The 45L margin goes on both sides and above. The height also adds the head radius plus 8L.
    // The standing figure traced above gets a canvas 92 wide and 153 tall before cropping.
    const float margin = 45 * L;
    const int w = static_cast<int>(maxx - minx + 2 * margin) + 2;
    const int h = static_cast<int>(low - miny + margin + hr + 8 * L) + 4;
    pic = P(w, h);
    // origin puts minx at the margin and the lowest joint at h - 2 - groundPad, then lifts the
    // figure by rise * L. hotY stays at h - 2, so a positive rise draws the figure above its hot
    // spot.
    origin = V{margin - minx, h - 2.0f - groundPad - low - p.rise * L};
    // Rotating the hip about itself leaves it at 0, so hotX is the hip's picture x whether or not
    // the figure lies.
    const float hotX = origin.x + (lying ? (sk.Rotated(sk.hip, p.roll).x) : 0.0f);
    const float hotY = h - 2.0f;

    // Hidden poses draw nothing but still get a frame with a hot spot, a body box and points.
    if (!p.hidden) {
        // The front arm and its weapon are painted last, so they lie over the face and torso.
        Arm(sk.elbowB, sk.handB, false);
        Leg(sk.kneeB, sk.footB, false);
        Torso();
        Leg(sk.kneeF, sk.footF, true);
        Head();
        Arm(sk.elbowF, sk.handF, true);
        if (p.holdItem)
            Ball(T(sk.handF) + V{-2 * L, -3 * L}, 4.5f * L, P::Rgb(240, 240, 230));
        pic.Outline(kInk);
    }
    if (p.strike == SFigurePose::STRIKE_BODY) {
        strikePoint = T(sk.shoulder) + V{-10 * L, 0};
        haveStrike = true;
    }

    // Crop to what was drawn (keep the hot spot inside).
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    const uint8_t* mask = pic.Mask();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[static_cast<std::size_t>(y) * w + x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    const int hx = static_cast<int>(std::lround(hotX)), hy = static_cast<int>(hotY);
    // With nothing drawn, the crop shrinks to the hot spot, giving a 1 by 1 picture.
    if (x1 < 0) {
        x0 = hx;
        x1 = hx;
        y0 = hy;
        y1 = hy;
    }
    // The box is widened left, right and down to contain the hot spot, so hotX and hotY stay
    // inside the cropped picture.
    x0 = std::min(x0, hx);
    x1 = std::max(x1, hx);
    y1 = std::max(y1, hy);
    P crop(x1 - x0 + 1, y1 - y0 + 1);
    crop.Paste(pic, -x0, -y0);
    out.picture = crop;
    out.hotX = hx - x0;
    out.hotY = hy - y0;

    // Geometry relative to the feet (the drawing point).
    auto rel = [&](V v) { return V{v.x - static_cast<float>(hx), v.y - static_cast<float>(hy)}; };
    V headTop = rel(T(sk.headC) + V{0, -hr});
    V hip = rel(T(sk.hip));
    // half is the body's half-width: 11 at L = 1 and build 1. Each box lists left x, right x,
    // lower y and upper y, with negative y upwards and negative x forward. A standing body spans
    // -11 to 11 from the feet (0) to the head top.
    const int16_t half = static_cast<int16_t>(11 * L * s.build);
    if (lying) {
        V a = rel(T(sk.headC)), b = rel(T(sk.footF));
        int16_t l = static_cast<int16_t>(std::min(a.x, b.x)), r = static_cast<int16_t>(std::max(a.x, b.x));
        out.body.push_back({l, r, 0, static_cast<int16_t>(-16 * L)});
    } else {
        // From the feet to the top of the head: items on the ground are
        // picked up by touching it.
        out.body.push_back({static_cast<int16_t>(-half), half, 0, static_cast<int16_t>(headTop.y)});
    }
    if (haveStrike && !p.hidden) {
        V sp = rel(strikePoint);
        const float reach = p.reach * L;
        const float rad = 9 * L;
        // The blow sweeps all the way from the body's front to its tip, so
        // an opponent close in is struck too, and it reaches at least an
        // arm's length.  In height it takes in the hip line: a high blow
        // still meets a shorter opponent, a sweep a taller one.
        const float waist = hip.y;
        // far is whichever lies farther forward: the strike point minus rad and reach, or half +
        // 36L in front of the feet. With L = 1, build 1, reach 0 and a strike at x = -30, far is
        // min(-39, -47) = -47. The near edge, -half / 2, is -5.
        const float far = std::min(sp.x - rad - reach, -(static_cast<float>(half) + 36 * L));
        // Vertically the box spans the strike point plus or minus rad, stretched to include the
        // hip's height.
        out.attack.push_back({static_cast<int16_t>(far), static_cast<int16_t>(-half / 2),
                              static_cast<int16_t>(std::max(sp.y + rad, waist)),
                              static_cast<int16_t>(std::min(sp.y - rad, waist))});
        // Both branches put the feet first. The second point is the strike point, or the chest
        // when there is no strike.
        out.points.push_back({0, 0});
        out.points.push_back({static_cast<int16_t>(sp.x), static_cast<int16_t>(sp.y)});
    } else {
        out.points.push_back({0, 0});
        V chest = rel(T(sk.shoulder));
        out.points.push_back({static_cast<int16_t>(chest.x), static_cast<int16_t>(chest.y)});
    }
    return out;
}

}  // namespace

CFigurePainter::SFrame CFigurePainter::Paint(const SFigureStyle& style, const SFigurePose& pose)
{
    return Painter(style, pose).Run();
}
