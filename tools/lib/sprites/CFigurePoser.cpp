/*
 * Produces a stick-figure pose for any action, sequence and frame of a fighting style. Pose
 * switches on the action and builds its answer from fixed key poses, blending them with Lerp;
 * attacks take AttackBlow for the style's blow, WindOf or a fixed pose for the wind-up, Armed to
 * turn hand strikes into weapon strikes, and Attack3 to spread the three over the frames. Walk and
 * Run compute limbs from a cycle phase instead. No state is kept between calls.
 */
#include "tools/lib/sprites/CFigurePoser.h"

#include <cmath>

#include "sprites/ActionName.h"

namespace {

constexpr float kPi = 3.14159265f;
using S = SFigurePose;

// A style not listed here, the kicker among them, keeps the default-constructed pose.
S Stance(int style)
{
    S p;
    if (style == CFigurePoser::STYLE_CIVIL) {
        p.lean = 0;
        p.thighF = 4;
        p.shinF = 0;
        p.thighB = -4;
        p.shinB = -2;
        p.armF = 8;
        p.foreF = 14;
        p.armB = -6;
        p.foreB = 4;
    } else if (style == CFigurePoser::STYLE_JUDO) {
        p.lean = 14;
        p.thighF = 24;
        p.shinF = -6;
        p.thighB = -22;
        p.shinB = -26;
        p.armF = 70;
        p.foreF = 95;
        p.armB = 55;
        p.foreB = 90;
    } else if (style == CFigurePoser::STYLE_SWING) {
        p.armF = 25;
        p.foreF = 150;
        p.armB = 30;
        p.foreB = 110;
    } else if (style == CFigurePoser::STYLE_KNIFE) {
        p.armF = 45;
        p.foreF = 100;
        p.armB = 30;
        p.foreB = 110;
    }
    return p;
}

S Jab(int armedStyle)
{
    S p;
    p.lean = 12;
    p.armF = 90;
    p.foreF = 92;
    p.armB = 45;
    p.foreB = 140;
    p.thighF = 28;
    p.strike = S::STRIKE_FRONT_HAND;
    p.reach = armedStyle ? 2 : 6;
    p.mouth = 1;
    return p;
}

S Cross()
{
    S p;
    p.lean = 20;
    p.armB = 88;
    p.foreB = 90;
    p.armF = 40;
    p.foreF = 145;
    p.thighF = 30;
    p.thighB = -25;
    p.strike = S::STRIKE_BACK_HAND;
    p.reach = 8;
    p.mouth = 1;
    return p;
}

S Hook()
{
    S p;
    p.lean = 16;
    p.armF = 95;
    p.foreF = 125;
    p.armB = 35;
    p.foreB = 140;
    p.strike = S::STRIKE_FRONT_HAND;
    p.reach = 5;
    return p;
}

S Uppercut()
{
    S p;
    p.lean = 2;
    p.armF = 70;
    p.foreF = 178;
    p.armB = 20;
    p.foreB = 120;
    p.thighF = 20;
    p.shinF = -10;
    p.strike = S::STRIKE_FRONT_HAND;
    p.reach = 4;
    p.mouth = 1;
    return p;
}

S Kick(float height)
{
    S p;
    // Height raises thigh and shin alike and leans back by 0.3 of it: Kick(45) gives lean -25.5,
    // thigh 125, shin 133.
    p.lean = -12 - height * 0.3f;
    p.thighF = 80 + height;
    p.shinF = 88 + height;
    p.thighB = -8;
    p.shinB = -8;
    p.armF = 40;
    p.foreF = 120;
    p.armB = -30;
    p.foreB = 40;
    p.strike = S::STRIKE_FRONT_FOOT;
    p.reach = 6;
    p.mouth = 1;
    return p;
}

S Raise()
{
    S p;
    p.lean = -6;
    p.armF = 170;
    p.foreF = 215;
    p.armB = 60;
    p.foreB = 120;
    return p;
}

S Swing()
{
    S p;
    p.lean = 22;
    p.armF = 95;
    p.foreF = 70;
    p.armB = 30;
    p.foreB = 100;
    p.thighF = 32;
    p.thighB = -28;
    p.strike = S::STRIKE_WEAPON;
    p.reach = 4;
    p.mouth = 1;
    return p;
}

S Grab()
{
    S p;
    p.lean = 18;
    p.armF = 88;
    p.foreF = 84;
    p.armB = 82;
    p.foreB = 78;
    p.thighF = 30;
    p.thighB = -24;
    p.strike = S::STRIKE_FRONT_HAND;
    p.reach = 6;
    return p;
}

S Throw()
{
    S p;
    p.lean = 42;
    p.armF = 150;
    p.foreF = 175;
    p.armB = 135;
    p.foreB = 160;
    p.thighF = 10;
    p.shinF = -10;
    p.thighB = -40;
    p.shinB = -40;
    p.strike = S::STRIKE_BODY;
    p.reach = 12;
    p.mouth = 1;
    return p;
}

S Charge()
{
    S p;
    p.lean = 38;
    p.armF = 25;
    p.foreF = 70;
    p.armB = -10;
    p.foreB = 30;
    p.thighF = 45;
    p.shinF = 0;
    p.thighB = -35;
    p.shinB = -50;
    p.strike = S::STRIKE_BODY;
    p.reach = 10;
    p.mouth = 1;
    return p;
}

S FlyingKick(float downward)
{
    // Downward 40 gives Kick(-30), thigh 50 and shin 58, with the lean replaced by -18 + 12 = -6.
    S p = Kick(10 - downward);
    p.thighB = -50;
    p.shinB = -95;
    p.lean = -18 + downward * 0.3f;
    return p;
}

S Crouch()
{
    S p;
    p.lean = 18;
    p.thighF = 70;
    p.shinF = -35;
    p.thighB = 25;
    p.shinB = -60;
    p.armF = 20;
    p.foreF = 60;
    p.armB = -20;
    p.foreB = 20;
    return p;
}

S Tuck()
{
    S p;
    p.lean = 20;
    p.thighF = 95;
    p.shinF = -5;
    p.thighB = 70;
    p.shinB = -30;
    p.armF = 60;
    p.foreF = 140;
    p.armB = 30;
    p.foreB = 110;
    return p;
}

S Stretch()
{
    S p;
    p.lean = -4;
    p.thighF = 10;
    p.shinF = -15;
    p.thighB = -15;
    p.shinB = -30;
    p.armF = 150;
    p.foreF = 165;
    p.armB = 130;
    p.foreB = 150;
    return p;
}

S Hurt(float k)
{
    S p;
    p.lean = -18 * k;
    p.head = -20 * k;
    p.armF = 20 + 30 * k;
    p.foreF = 60;
    p.armB = -30 * k;
    p.foreB = 20;
    p.thighF = 20;
    p.shinF = 0;
    p.thighB = -10;
    p.shinB = -25;
    p.mouth = 2;
    return p;
}

S Lying(float roll)
{
    S p;
    p.roll = roll;
    p.lean = 0;
    p.thighF = 8;
    p.shinF = 0;
    p.thighB = -4;
    p.shinB = -4;
    p.armF = -40;
    p.foreF = -20;
    p.armB = -60;
    p.foreB = -50;
    p.mouth = 2;
    // Eyes close only from a roll of 80 up, as in the roll of 90 of the last falling frames.
    p.eyesShut = roll >= 80;
    return p;
}

S Sitting()
{
    S p;
    p.roll = 35;
    p.lean = 30;
    p.thighF = 95;
    p.shinF = 20;
    p.thighB = 80;
    p.shinB = 10;
    p.armF = -30;
    p.foreF = -10;
    p.armB = -50;
    p.foreB = -40;
    return p;
}

S Guard()
{
    S p;
    p.lean = 6;
    p.armF = 100;
    p.foreF = 172;
    p.armB = 90;
    p.foreB = 165;
    p.thighF = 30;
    p.shinF = -15;
    p.thighB = -20;
    p.shinB = -35;
    p.head = 10;
    return p;
}

S Victory(float k)
{
    S p;
    p.lean = -4;
    p.armF = 150 + 25 * k;
    p.foreF = 175;
    p.armB = 20;
    p.foreB = 60 + 60 * k;
    p.thighF = 10;
    p.thighB = -10;
    p.shinB = -12;
    p.mouth = 1;
    return p;
}

// Key poses of an attack: wind-up, blow, back to the stance.
S Attack3(const S& wind, const S& blow, const S& stance, int f, int frames)
{
    // With 4 frames the order is wind, blow, blow, return; with 5 it is wind, halfway, blow, blow,
    // return; 2 frames give wind then blow with no return, 1 or fewer only the blow.
    if (frames <= 1)
        return blow;
    if (f == 0)
        return wind;
    const int last = frames - 1;
    if (f == 1 && frames >= 5) {
        // Longer attacks swing through a half-way pose first.
        S mid = CFigurePoser::Lerp(wind, blow, 0.5f);
        mid.strike = S::STRIKE_NONE;
        return mid;
    }
    if (f < last || frames == 2)
        return blow;
    // The return frame is 60% of the way to the stance, its strike cleared rather than left to
    // what the stance carries.
    S r = CFigurePoser::Lerp(blow, stance, 0.6f);
    r.strike = S::STRIKE_NONE;
    return r;
}

S Armed(S p, bool armed)
{
    if (armed && (p.strike == S::STRIKE_FRONT_HAND))
        p.strike = S::STRIKE_WEAPON;
    return p;
}

S WindOf(const S& blow)
{
    // A t of 0 copies Stance(0) whole, which is then bent toward the blow.
    S w = CFigurePoser::Lerp(Stance(0), blow, 0.0f);
    // A jab (lean 12) winds up at -0.4; hand and weapon blows draw the front arm back to 35, and
    // any front arm above 30 gets a forearm of 150.
    w.lean = blow.lean * 0.3f - 4;
    w.armF = blow.strike == S::STRIKE_FRONT_HAND || blow.strike == S::STRIKE_WEAPON ? 35 : w.armF;
    w.foreF = w.armF > 30 ? 150 : w.foreF;
    if (blow.strike == S::STRIKE_FRONT_FOOT) {
        w.thighF = 45;
        w.shinF = -30;
    }
    return w;
}

// One attack: the style's blow for an action and sequence.
S AttackBlow(int action, int seq, int style)
{
    const bool swing = style == CFigurePoser::STYLE_SWING, knife = style == CFigurePoser::STYLE_KNIFE;
    const bool judo = style == CFigurePoser::STYLE_JUDO, kicker = style == CFigurePoser::STYLE_KICKER;
    switch (action) {
    case ACT_AttackN1: {
        if (swing)
            return seq % 2 == 0 ? Swing() : Jab(1);
        if (knife) {
            S p = seq % 2 == 0 ? Jab(1) : Hook();
            return p;
        }
        if (judo)
            return seq % 2 == 0 ? Grab() : Throw();
        // Unarmed styles cycle six blows by sequence: seq 7 gives index 1, a cross.
        static const int order[] = {0, 1, 2, 3, 4, 5};
        switch (order[seq % 6]) {
        case 0:
            return Jab(0);
        case 1:
            return Cross();
        case 2:
            return Hook();
        case 3:
            return Kick(0);
        case 4:
            return Kick(kicker ? 40 : 30);
        default:
            return Uppercut();
        }
    }
    case ACT_AttackN2:
        if (swing)
            return Jab(1);
        if (judo)
            return Charge();
        return Kick(kicker ? 35 : 10);
    case ACT_AttackS1:
        if (swing || knife)
            return Swing();
        if (judo)
            return Throw();
        return Kick(45);
    case ACT_AttackS2: {
        if (judo)
            return Throw();
        S p = Uppercut();
        p.rise = 18;
        p.reach = 8;
        return p;
    }
    case ACT_AttackDA:
        if (kicker)
            return FlyingKick(0);
        return Charge();
    case ACT_AttackCA:
        // Even sequences cross; odd ones jab, with the short armed reach for swing and knife
        // styles.
        return seq % 2 == 0 ? Cross() : Jab(swing || knife);
    case ACT_AttackJA1:
        return FlyingKick(40);
    case ACT_AttackJA2:
        return FlyingKick(seq == 0 ? 0 : 20);
    default:
        return Jab(0);
    }
}

}  // namespace

SFigurePose CFigurePoser::Lerp(const SFigurePose& a, const SFigurePose& b, float t)
{
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    // Every field not blended below comes whole from a when t is under 0.5 and from b from 0.5 on.
    SFigurePose r = t < 0.5f ? a : b;
    r.lean = l(a.lean, b.lean);
    r.head = l(a.head, b.head);
    r.thighF = l(a.thighF, b.thighF);
    r.shinF = l(a.shinF, b.shinF);
    r.thighB = l(a.thighB, b.thighB);
    r.shinB = l(a.shinB, b.shinB);
    r.armF = l(a.armF, b.armF);
    r.foreF = l(a.foreF, b.foreF);
    r.armB = l(a.armB, b.armB);
    r.foreB = l(a.foreB, b.foreB);
    r.roll = l(a.roll, b.roll);
    r.rise = l(a.rise, b.rise);
    r.reach = l(a.reach, b.reach);
    return r;
}

SFigurePose CFigurePoser::Walk(float phase, int style)
{
    S p = Stance(style);
    // Phase runs 0 to 1 over a stride; the legs swing in opposite sine and each knee bends up to
    // 22 more over half the cycle, the front knee while cos is negative.
    const float s = std::sin(phase * 2 * kPi), c = std::cos(phase * 2 * kPi);
    const float amp = style == STYLE_CIVIL ? 20 : 24;
    p.thighF = amp * s;
    p.thighB = -amp * s;
    // At phase 0.5 (s 0, c -1): thighF 0, shinF -32, shinB -10.
    p.shinF = p.thighF - 10 - 22 * std::fmax(0.0f, -c);
    p.shinB = p.thighB - 10 - 22 * std::fmax(0.0f, c);
    // Civil figures swing their arms against the front leg, forearm 14 past the arm; other styles
    // sway their stance arms by 10.
    if (style == STYLE_CIVIL) {
        p.armF = -16 * s;
        p.armB = 16 * s;
        p.foreF = p.armF + 14;
        p.foreB = p.armB + 14;
    } else {
        p.armF -= 10 * s;
        p.armB += 10 * s;
    }
    return p;
}

SFigurePose CFigurePoser::Run(float phase)
{
    S p;
    const float s = std::sin(phase * 2 * kPi), c = std::cos(phase * 2 * kPi);
    p.lean = 18;
    // At phase 0.25 (s 1, c 0): thighF 52, shinF 27, thighB -32, shinB -57; the +10 carries both
    // thighs forward.
    p.thighF = 42 * s + 10;
    p.thighB = -42 * s + 10;
    p.shinF = p.thighF - 25 - 45 * std::fmax(0.0f, -c);
    p.shinB = p.thighB - 25 - 45 * std::fmax(0.0f, c);
    p.armF = -35 * s + 30;
    p.armB = 35 * s + 30;
    p.foreF = p.armF + 90;
    p.foreB = p.armB + 90;
    return p;
}

SFigurePose CFigurePoser::Pose(int action, int seq, int frame, int frames, int style, bool armed)
{
    const S stance = Stance(style);
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.0f;
    switch (action) {
    case ACT_Stand: {
        S p = stance;
        // One breath per sequence: with 4 frames b is 0, 1, about 0, -1.
        const float b = std::sin(frame * 2 * kPi / frames);
        p.thighF += 3 * b;
        p.shinF -= 4 * b;
        p.thighB -= 2 * b;
        p.shinB -= 4 * b;
        p.armF += 3 * b;
        p.lean += 1.5f * b;
        return p;
    }
    case ACT_StandUp:
        if (frame == 0)
            return Lying(90);
        if (frame == 1)
            return Sitting();
        if (frame == 2)
            return Lerp(Crouch(), stance, 0.3f);
        return stance;
    case ACT_MoveN:
        // frame / frames stays below 1, so the loop never repeats its first pose at the end.
        return Walk(static_cast<float>(frame) / frames, style);
    case ACT_MoveD:
        return Run(static_cast<float>(frame) / frames);
    case ACT_JumpN:
    case ACT_JumpM: {
        // Frame 0 crouches, frame 1 stretches, later frames tuck; the moving jump adds 15 to lean
        // and front thigh after frame 0.
        S p = frame == 0 ? Crouch() : frame == 1 ? Stretch() : Tuck();
        if (action == ACT_JumpM && frame > 0) {
            p.lean += 15;
            p.thighF += 15;
        }
        return p;
    }
    case ACT_AttackN1:
    case ACT_AttackN2:
    case ACT_AttackS1:
    case ACT_AttackS2:
    case ACT_AttackDA:
    case ACT_AttackJA1:
    case ACT_AttackJA2: {
        S blow = Armed(AttackBlow(action, seq, style), armed);
        S wind = action == ACT_AttackN1 && style == STYLE_SWING && seq % 2 == 0 ? Raise() : WindOf(blow);
        // Styles other than swing, knife and judo spin on the frames between the first and the
        // last: frame 1 halfway into a tuck, the others the blow leaning -25 with reach 14.
        if (action == ACT_AttackS1 && style != STYLE_SWING && style != STYLE_KNIFE && style != STYLE_JUDO &&
            frame >= 1 && frame < frames - 1) {
            // A spinning kick: the body turns before the leg snaps out.
            S spin = blow;
            spin.lean = -25;
            spin.reach = 14;
            return frame == 1 ? Lerp(wind, Tuck(), 0.5f) : spin;
        }
        if (action == ACT_AttackJA1 || action == ACT_AttackJA2)
            wind = Tuck();
        return Attack3(wind, blow, stance, frame, frames);
    }
    case ACT_AttackCA: {
        // A flurry of blows, the last one the strongest.
        if (frame == 0)
            return Guard();
        S p = Armed(AttackBlow(action, frame, style), armed);
        p.reach = 12;
        if (frame == frames - 1) {
            p = Armed(Uppercut(), armed);
            p.rise = 14;
            p.reach = 14;
        }
        return p;
    }
    case ACT_DamageN1:
        return Hurt(frame == 1 ? 1.0f : 0.6f);
    case ACT_DamageN2: {
        S p = Hurt(frame == 1 ? 1.2f : 0.7f);
        p.lean = 25;
        p.head = 15;
        return p;
    }
    case ACT_DamageD:
    case ACT_DamageSD1:
    case ACT_DamageSD2: {
        if (frame == 0)
            return Hurt(1.3f);
        // Hurt(1.3), then rolls 40, 75 and 90 from frame 3 on; the special falls change only frame
        // 1, to roll -20 with rise 20 (SD1) or roll 60 with rise 8 (SD2).
        float roll = frame == 1 ? 40.0f : frame == 2 ? 75.0f : 90.0f;
        if (action != ACT_DamageD && frame == 1)
            roll = action == ACT_DamageSD1 ? -20.0f : 60.0f;
        S p = Lying(roll);
        if (frame == 1) {
            p.thighF = 40;
            p.thighB = 30;
            p.rise = action == ACT_DamageSD1 ? 20.0f : 8.0f;
        }
        return p;
    }
    case ACT_Guard:
        return Guard();
    case ACT_Victory:
        return Victory(frame % 2 == 0 ? 0.0f : 1.0f);
    case ACT_Die: {
        S p = Lying(90);
        p.hidden = frame % 2 == 1;
        return p;
    }
    case ACT_Appear:
        return frame == 0 ? Stretch() : frame == 1 ? Tuck() : Crouch();
    case ACT_Hold: {
        if (frame == 0)
            return Crouch();
        // After the crouch the figure is 70% of the way up, front arm raised and holdItem set.
        S p = Lerp(Crouch(), stance, 0.7f);
        p.armF = 120;
        p.foreF = 175;
        p.holdItem = true;
        p.mouth = 1;
        return p;
    }
    default:
        (void)t;
        return stance;
    }
}
