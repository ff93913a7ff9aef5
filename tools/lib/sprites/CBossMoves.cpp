#include "tools/lib/sprites/CBossMoves.h"

#include <cmath>

#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"
#include "tools/lib/sprites/CFigurePoser.h"

namespace {

using S = SFigurePose;

// Limbs in order: lean, front arm and forearm, back arm and forearm, front
// thigh and shin, back thigh and shin.
S Limbs(float lean, float armF, float foreF, float armB, float foreB, float thighF, float shinF, float thighB,
        float shinB)
{
    S p;
    p.lean = lean;
    p.armF = armF;
    p.foreF = foreF;
    p.armB = armB;
    p.foreB = foreB;
    p.thighF = thighF;
    p.shinF = shinF;
    p.thighB = thighB;
    p.shinB = shinB;
    return p;
}

// Tessalo's grab and back throw: a lunge, the grab (the blow of the move),
// then the victim lifted in front, over the head and hurled behind.
S TessaloThrow(int f)
{
    switch (f) {
    case 0:
        return Limbs(24, -10, 30, -20, 20, 40, -25, -10, -40);
    case 1:
        return Limbs(30, 70, 80, 65, 75, 45, -5, -35, -50);
    case 2:
    case 3: {
        S p = Limbs(30, 88, f == 2 ? 88 : 72, 82, f == 2 ? 82 : 70, 45, -5, -35, -50);
        p.strike = S::STRIKE_FRONT_HAND;
        p.reach = 14;
        p.mouth = 1;
        return p;
    }
    case 4:
        return Limbs(16, 86, 70, 80, 68, 30, -20, -25, -45);
    case 5:
        return Limbs(6, 96, 100, 90, 95, 22, -22, -20, -40);
    case 6: {
        S p = Limbs(0, 122, 135, 116, 130, 18, -16, -18, -34);
        p.mouth = 1;
        return p;
    }
    case 7:
        return Limbs(-8, 150, 165, 144, 160, 14, -10, -16, -30);
    case 8: {
        S p = Limbs(-16, 176, 180, 170, 178, 12, -8, -14, -26);
        p.head = -10;
        return p;
    }
    case 9: {
        S p = Limbs(-36, 206, 216, 200, 210, 26, -10, -4, -30);
        p.head = -15;
        p.mouth = 1;
        return p;
    }
    default:
        return CFigurePoser::Lerp(Limbs(-36, 206, 216, 200, 210, 26, -10, -4, -30), S{}, 0.8f);
    }
}

// Quen's fan throws: one fan flicked from the hand, or a spread of fans
// flung from both arms opening out.
S QuenThrow(int action, int f)
{
    const bool spread = action == ACT_AttackS2;
    S p;
    switch (f) {
    case 0:
        p = spread ? Limbs(-6, 70, 170, 60, 168, 10, -5, -12, -20) : Limbs(-6, -30, 20, 40, 110, 12, -6, -16, -22);
        break;
    case 1:
        p = spread ? Limbs(0, 150, 160, 140, 150, 14, -6, -14, -24) : Limbs(6, 60, 125, 35, 100, 18, -6, -18, -26);
        break;
    case 2:
        p = spread ? Limbs(12, 118, 112, 58, 40, 26, -4, -24, -30) : Limbs(18, 100, 98, 20, 70, 28, -4, -26, -32);
        p.strike = S::STRIKE_FRONT_HAND;
        p.reach = 10;
        p.mouth = 1;
        break;
    case 3:
        p = spread ? Limbs(10, 110, 100, 50, 30, 24, -4, -22, -30) : Limbs(14, 80, 72, 25, 80, 24, -4, -24, -30);
        break;
    default:
        p = CFigurePoser::Lerp(Limbs(10, 80, 72, 25, 80, 24, -4, -24, -30), S{}, 0.6f);
        break;
    }
    return p;
}

// Korrin's dive: out of the tuck, turned head first, claws ahead; frame 4
// is the pose it holds while it falls on its victim.
S KorrinDive(int f)
{
    S p;
    switch (f) {
    case 0:
        p = Limbs(20, 60, 140, 30, 110, 95, -5, 70, -30);
        break;
    case 1:
        p = Limbs(34, 100, 120, 80, 110, 60, -10, 20, -40);
        p.roll = -15;
        break;
    case 2:
    case 3:
    case 4:
        p = Limbs(40 + 4 * static_cast<float>(f), 125, 128, 110, 118, 20, -20, -25, -70);
        p.roll = -20 - 8 * static_cast<float>(f - 2);
        p.strike = S::STRIKE_WEAPON;
        p.reach = 16;
        p.mouth = 1;
        break;
    default:
        p = Limbs(22, 40, 80, -10, 30, 70, -35, 25, -60);
        break;
    }
    return p;
}

// Each boss's own way of standing, so that its outline tells it apart
// from the thugs who fight in the same style: the giant's wide stance with
// hanging fists, the boss in the suit with folded arms, the officer's sabre
// at the shoulder, the grappler's crouch with open hands, the kicker's high
// guard, the claws held low and forward, the fan raised by the face.
bool Stance(uint32_t id, S* out)
{
    switch (id) {
    case ETT_PELVADRUN:
        *out = Limbs(8, 35, 60, 25, 55, 28, -2, -26, -30);
        return true;
    case ETT_ORDAVENK:
        *out = Limbs(0, 82, 176, 72, 170, 6, -4, -8, -10);
        return true;
    case ETT_DRAVIK:
        *out = Limbs(2, 40, 160, 10, 20, 14, -6, -14, -20);
        return true;
    case ETT_TESSALO:
        *out = Limbs(22, 75, 60, 70, 55, 35, -20, -30, -45);
        return true;
    case ETT_TOSKAREL:
        *out = Limbs(-4, 95, 160, 60, 150, 22, -18, -18, -30);
        return true;
    case ETT_KORRIN:
        *out = Limbs(16, 70, 100, 40, 80, 26, -20, -18, -36);
        return true;
    case ETT_QUEN:
        *out = Limbs(-2, 110, 170, -10, 10, 6, -2, -6, -8);
        return true;
    default:
        return false;
    }
}

// Korrin lands out of its dive: a deep crouch, then up into its stance.
S KorrinLanding(int f)
{
    const S crouch = Limbs(22, 40, 80, -10, 30, 70, -35, 25, -60);
    S stance;
    Stance(ETT_KORRIN, &stance);
    if (f == 0)
        return crouch;
    if (f == 1)
        return CFigurePoser::Lerp(crouch, stance, 0.3f);
    if (f == 2)
        return CFigurePoser::Lerp(crouch, stance, 0.7f);
    return stance;
}

}  // namespace

int CBossMoves::Frames(uint32_t id, int action)
{
    if (id == ETT_TESSALO && action == ACT_AttackS2)
        return 11;
    if (id == ETT_KORRIN && action == ACT_AttackJA1)
        return 6;
    return 0;
}

int CBossMoves::Sequences(uint32_t id, int action)
{
    if (id == ETT_KORRIN && action == ACT_StandUp)
        return 2;
    return 0;
}

bool CBossMoves::Pose(uint32_t id, int action, int seq, int frame, SFigurePose* out)
{
    if (action == ACT_Stand && Stance(id, out)) {
        // Breathing: a small bob over the four frames.
        const float b = std::sin(static_cast<float>(frame) * 1.5707963f);
        out->thighF += 2 * b;
        out->shinF -= 3 * b;
        out->armF += 3 * b;
        out->lean += 1.5f * b;
        return true;
    }
    if (id == ETT_TESSALO && action == ACT_AttackS2) {
        *out = TessaloThrow(frame);
        return true;
    }
    if (IsThrow(id, action)) {
        *out = QuenThrow(action, frame);
        return true;
    }
    if (id == ETT_KORRIN && action == ACT_AttackJA1) {
        *out = KorrinDive(frame);
        return true;
    }
    if (id == ETT_KORRIN && action == ACT_StandUp && seq == 1) {
        *out = KorrinLanding(frame);
        return true;
    }
    return false;
}

bool CBossMoves::IsThrow(uint32_t id, int action)
{
    return id == ETT_QUEN && (action == ACT_AttackS1 || action == ACT_AttackS2);
}

bool CBossMoves::ReleaseFrame(uint32_t id, int action, int frame) { return IsThrow(id, action) && frame == 2; }
