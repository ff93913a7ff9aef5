#include "tools/lib/sprites/CUnitSetMaker.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"
#include "tools/lib/art/CFigurePainter.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/sprites/CBossMoves.h"
#include "tools/lib/sprites/CFigurePoser.h"
#include "tools/lib/sprites/CFigureStyles.h"

namespace {

bool IsHero(uint32_t id) { return id >= ETT_FIRST_HERO && id <= ETT_LAST_HERO; }
// The middle enemies and the bosses.
bool IsBig(uint32_t id) { return (id >= ETT_FIRST_MIDDLE && id <= ETT_LAST_MIDDLE) || IsBossType(id); }

// Images of one set, shared between frames that show the same pose.
class SetImages {
public:
    SetImages(CSprBuilder& b, const SFigureStyle& s, bool mirrored, bool drawnReach = false)
        : m_b(b), m_s(s), m_mirror(mirrored), m_drawnReach(drawnReach)
    {
    }

    // The frame of a pose, its image made once per key.
    CSprBuilder::Frame Frame(int key, const SFigurePose& pose)
    {
        auto it = m_cache.find(key);
        if (it == m_cache.end()) {
            CFigurePainter::SFrame f = CFigurePainter::Paint(m_s, pose);
            Entry e;
            e.image = -1;
            if (!pose.hidden) {
                CRlePicture pic = m_mirror ? Mirror(f.picture) : f.picture;
                int hx = m_mirror ? f.picture.Width() - 1 - f.hotX : f.hotX;
                e.image = m_b.AddImage(pic, static_cast<int16_t>(hx), static_cast<int16_t>(f.hotY));
            }
            e.frame.body = f.body;
            e.frame.attack = f.attack;
            if (m_drawnReach && !pose.hidden)
                for (CSprBuilder::Box& bx : e.frame.attack)
                    bx.left = static_cast<int16_t>(std::max<int>(bx.left, DrawnTip(f, bx) - 2));
            e.frame.points = f.points;
            if (m_mirror) {
                for (auto* list : {&e.frame.body, &e.frame.attack})
                    for (CSprBuilder::Box& bx : *list) {
                        int16_t l = bx.left;
                        bx.left = static_cast<int16_t>(-bx.right);
                        bx.right = static_cast<int16_t>(-l);
                    }
                for (CSprBuilder::Point& pt : e.frame.points)
                    pt.x = static_cast<int16_t>(-pt.x);
            }
            if (e.image >= 0)
                e.frame.pieces.push_back({static_cast<int16_t>(e.image), 0});
            it = m_cache.emplace(key, e).first;
        }
        return it->second.frame;
    }

    int Shadow()
    {
        if (m_shadow < 0) {
            const int w = static_cast<int>(34 * m_s.height / 100 * std::max(1.0f, m_s.build * 0.9f));
            const int h = std::max(6, static_cast<int>(9 * m_s.height / 100));
            CRlePicture p(w, h);
            p.FillEllipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, CRlePicture::Rgb(8, 8, 16));
            m_shadow = m_b.AddImage(p, static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2));
        }
        return m_shadow;
    }

    static CRlePicture Mirror(const CRlePicture& p)
    {
        CRlePicture m(p.Width(), p.Height());
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (p.Opaque(x, y))
                    m.Set(p.Width() - 1 - x, y, p.At(x, y));
        return m;
    }

private:
    // The frontmost drawn pixel (relative to the drawing point) in the rows
    // of an attack box: how far the fist, foot or weapon is drawn.
    static int DrawnTip(const CFigurePainter::SFrame& f, const CSprBuilder::Box& bx)
    {
        const CRlePicture& p = f.picture;
        int tip = p.Width();
        for (int y = std::max(0, f.hotY + bx.upper); y <= std::min(p.Height() - 1, f.hotY + bx.lower); ++y)
            for (int x = 0; x < tip; ++x)
                if (p.Opaque(x, y)) {
                    tip = x;
                    break;
                }
        return tip < p.Width() ? tip - f.hotX : bx.left;
    }

    struct Entry {
        int image;
        CSprBuilder::Frame frame;
    };
    CSprBuilder& m_b;
    const SFigureStyle& m_s;
    bool m_mirror;
    bool m_drawnReach;
    std::map<int, Entry> m_cache;
    int m_shadow = -1;
};

// A common or middle enemy.
bool IsThug(uint32_t id) { return id >= ETT_FIRST_COMMON && id <= ETT_LAST_MIDDLE; }

// The common and middle enemies' blows on the ground are paced as players
// of the genre expect: a wind-up that can be seen coming, one step on which
// the blow can land (a hero is struck on every step an attack box meets
// him), the blow held a moment, and a recovery in which the enemy is open.
// Each frame shows one step; the poses are those of the three- or
// five-frame attack (wind-up, [half-way,] blow, [blow,] back to the stance).
bool PacedAttack(int action, uint32_t id)
{
    return IsThug(id) &&
           (action == ACT_AttackN1 || action == ACT_AttackN2 || action == ACT_AttackS1 || action == ACT_AttackS2);
}

// A beat of a paced attack: the pose frame it shows and whether it strikes.
struct SBeat {
    int pose;
    bool strikes;
};
const SBeat kPaced3[] = {{0, false}, {0, false}, {0, false}, {0, false}, {1, true},  {1, false}, {1, false}, {2, false},
                         {2, false}, {2, false}, {2, false}, {2, false}, {2, false}, {2, false}, {2, false}};
const SBeat kPaced5[] = {{0, false}, {0, false}, {0, false}, {1, false}, {1, false}, {2, true},
                         {2, false}, {3, false}, {4, false}, {4, false}, {4, false}, {4, false},
                         {4, false}, {4, false}, {4, false}, {4, false}};
constexpr int kPacedLen3 = static_cast<int>(sizeof kPaced3 / sizeof kPaced3[0]);
constexpr int kPacedLen5 = static_cast<int>(sizeof kPaced5 / sizeof kPaced5[0]);

// The beat of frame f of a paced attack.
SBeat PacedBeat(int action, int f)
{
    return action == ACT_AttackS1 || action == ACT_AttackS2 ? kPaced5[f] : kPaced3[f];
}

int Delay(int action, uint32_t id)
{
    if (PacedAttack(action, id))
        return 0;
    switch (action) {
    case ACT_Stand:
        return 3;
    case ACT_MoveN:
    case ACT_MoveD:
        return 0;
    case ACT_DamageD:
    case ACT_DamageSD1:
    case ACT_DamageSD2:
    case ACT_StandUp:
    case ACT_Guard:
    case ACT_Hold:
    case ACT_JumpN:
    case ACT_JumpM:
    case ACT_Appear:
        return 2;
    case ACT_Victory:
        return 4;
    default:
        return 1;
    }
}

// Walking directions of the sequences of "Move-N"/"Move-D": x toward the
// unit's back (forward is negative), y toward the viewer.  0 to 4 turn from
// up through forward to down; 5 to 7 are the enemies' backing-off walks that
// keep facing the player: back and down, straight back, back and up.
const float kDir[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
bool Backward(int seq) { return kDir[seq][0] > 0; }

}  // namespace

int CUnitSetMaker::FramesOf(int a, uint32_t id)
{
    if (const int boss = CBossMoves::Frames(id, a); boss > 0)
        return boss;
    if (PacedAttack(a, id))
        return a == ACT_AttackS1 || a == ACT_AttackS2 ? kPacedLen5 : kPacedLen3;
    switch (a) {
    case ACT_Stand:
    case ACT_StandUp:
    case ACT_JumpN:
    case ACT_JumpM:
    case ACT_Victory:
        return 4;
    case ACT_MoveN:
        return 8;
    case ACT_MoveD:
    case ACT_DamageD:
    case ACT_AttackCA:
    case ACT_Die:
        return 6;
    case ACT_AttackS1:
    case ACT_AttackS2:
    case ACT_DamageSD1:
    case ACT_DamageSD2:
        return 5;
    case ACT_AttackDA:
        return 4;
    case ACT_Guard:
        return 2;
    case ACT_Effect:
    case ACT_Weapon:
    case ACT_Shadow:
        return 1;
    default:
        return 3;
    }
}

int CUnitSetMaker::SequencesOf(int a, uint32_t id)
{
    if (const int boss = CBossMoves::Sequences(id, a); boss > 0)
        return boss;
    switch (a) {
    case ACT_MoveN:
    case ACT_MoveD:
        return 8;
    case ACT_AttackN1:
        return IsHero(id) || id == ETT_BOSS_BRASK || id == ETT_BOSS_VELMARON ? 6 : IsBig(id) ? 3 : 2;
    case ACT_AttackN2:
        // A thug's combination: light blows while they land, then one that
        // knocks down (the last sequence of a common or middle enemy's
        // second attack always does).
        return IsThug(id) ? (IsBig(id) ? 3 : 2) : 1;
    case ACT_AttackJA2:
        return 2;
    default:
        return 1;
    }
}

int CUnitSetMaker::WalkSpeed(uint32_t id)
{
    if (IsHero(id))
        return 8;
    if (id >= ETT_SCAMP_A && id <= ETT_SCAMP_C)
        return 6;
    if (id == ETT_TESSALO || id == ETT_PELVADRUN || id == ETT_PIPE || id == ETT_JUDO)
        return 4;
    return 5;
}

std::vector<uint8_t> CUnitSetMaker::Fighter(uint32_t id)
{
    const SFigureStyle style = CFigureStyles::For(id);
    const int fighting = CFigureStyles::FightingStyle(id);
    const bool armed = style.weapon != SFigureStyle::WPN_NONE;
    CSprBuilder b;
    b.header2 = id;
    // A thug's blow reaches as far as it is drawn.
    SetImages images(b, style, false, IsThug(id));
    const int walk = WalkSpeed(id);
    for (int a = 1; a < ACTION_NAME_COUNT; ++a) {
        CSprBuilder::Anim anim;
        anim.name = ACTION_NAME[a];
        const int frames = FramesOf(a, id), seqs = SequencesOf(a, id);
        for (int s = 0; s < seqs; ++s) {
            CSprBuilder::Seq seq;
            seq.delay = static_cast<int16_t>(Delay(a, id));
            seq.step = 1.0f;
            for (int f = 0; f < frames; ++f) {
                if (a == ACT_Shadow) {
                    CSprBuilder::Frame fr;
                    fr.pieces.push_back({static_cast<int16_t>(images.Shadow()), 16});
                    seq.frames.push_back(fr);
                    continue;
                }
                // Walking and running show the same steps in every direction.
                const bool moving = a == ACT_MoveN || a == ACT_MoveD;
                // Backing off plays the steps in reverse.
                const int poseSeq = moving ? 0 : s;
                int poseFrame = moving && Backward(s) ? frames - 1 - f : f, poseFrames = frames, poseAction = a;
                const bool paced = PacedAttack(a, id);
                const SBeat beat = paced ? PacedBeat(a, f) : SBeat{f, true};
                if (paced) {
                    poseFrame = beat.pose;
                    poseFrames = a == ACT_AttackS1 || a == ACT_AttackS2 ? 5 : 3;
                    // The combination's first blows are those of the first attack.
                    if (a == ACT_AttackN2 && s < seqs - 1)
                        poseAction = ACT_AttackN1;
                }
                const int key = (poseAction * 8 + poseSeq) * 16 + poseFrame;
                SFigurePose pose = CFigurePoser::Pose(poseAction, poseSeq, poseFrame, poseFrames, fighting, armed);
                if (a == ACT_Effect || a == ACT_Weapon)
                    pose = CFigurePoser::Pose(ACT_Stand, 0, 0, 4, fighting, armed);
                CBossMoves::Pose(id, a, poseSeq, poseFrame, &pose);
                CSprBuilder::Frame fr =
                    images.Frame(a == ACT_Effect || a == ACT_Weapon ? (ACT_Stand * 8) * 16 : key, pose);
                if (!beat.strikes)
                    fr.attack.clear();  // the blow held: it has landed or missed already
                // Quen's fans leave from the second point of the release
                // frame only, so that one throw gives one volley.
                if (CBossMoves::IsThrow(id, a) && !CBossMoves::ReleaseFrame(id, a, f) && fr.points.size() > 1)
                    fr.points.erase(fr.points.begin() + 1, fr.points.end());
                if (moving && IsBossType(id)) {
                    // A boss walks in place: its own code moves it.
                } else if (moving) {
                    // Away from the viewer one pixel a frame: the street's top
                    // edge pushes back as much (see the stage maps).
                    // Backing off goes at three quarters of the pace.
                    int speed = a == ACT_MoveD ? walk * 2 - walk / 4 : walk;
                    if (Backward(s))
                        speed = speed * 3 / 4;
                    const int down = a == ACT_MoveD ? 3 : 2;
                    fr.dx = static_cast<int16_t>(kDir[s][0] * static_cast<float>(speed));
                    fr.dy = static_cast<int16_t>(kDir[s][1] < 0 ? -1 : kDir[s][1] > 0 ? (Backward(s) ? 1 : down) : 0);
                } else if (a == ACT_AttackDA && f < frames - 1) {
                    fr.dx = static_cast<int16_t>(-walk * 2);
                } else if ((a == ACT_DamageN1 || a == ACT_DamageN2) && f < 2) {
                    fr.dx = 3;
                } else if ((a == ACT_DamageD || a == ACT_DamageSD1 || a == ACT_DamageSD2) && f >= 1 && f <= 2) {
                    fr.dx = 6;
                } else if ((a == ACT_AttackN1 || a == ACT_AttackS1) && (paced ? beat.strikes : f == 1)) {
                    fr.dx = -2;
                }
                seq.frames.push_back(fr);
            }
            anim.seqs.push_back(seq);
        }
        b.anims.push_back(anim);
    }
    return b.Build();
}

std::vector<uint8_t> CUnitSetMaker::Townsperson(uint32_t id, bool mirrored)
{
    const SFigureStyle style = CFigureStyles::For(id);
    CSprBuilder b;
    b.header2 = id;
    SetImages images(b, style, mirrored);
    CSprBuilder::Anim anim;
    anim.name = ACTION_NAME[ACT_Stand];
    CSprBuilder::Seq seq;
    seq.delay = 3;
    const int kind = static_cast<int>(id % 4);
    const bool beggar = id == ETT_BEGGAR1 || id == ETT_BEGGAR2;
    for (int f = 0; f < 6; ++f) {
        SFigurePose p = CFigurePoser::Pose(ACT_Stand, 0, f % 4, 4, CFigurePoser::STYLE_CIVIL, false);
        const float w = std::sin(f * 3.14159265f / 3);
        if (beggar) {
            // Sitting on the ground, legs stretched out along it (the lowest
            // parts, knees and heels, rest on the ground line and the hips
            // just above it), one hand held out.
            p.thighF = 78;
            p.shinF = 96;
            p.thighB = 74;
            p.shinB = 92;
            p.lean = 8 + 6 * w;
            p.armF = 70 + 8 * w;
            p.foreF = 80;
            p.eyesShut = f >= 4;
        } else if (kind == 0) {
            p.armF = 150 + 25 * w;  // waving
            p.foreF = 175;
        } else if (kind == 1) {
            p.armF = 80;  // arms folded
            p.foreF = 175;
            p.armB = 70;
            p.foreB = 170;
            p.head = 6 * w;
        } else if (kind == 2) {
            p.armF = 30 + 20 * w;  // talking with the hands
            p.foreF = 100 + 20 * w;
            p.mouth = f % 2;
        } else {
            p.thighF = 10 * w;  // stepping from foot to foot
            p.thighB = -10 * w;
            p.armF = 20 + 10 * w;
            p.foreF = 40;
        }
        seq.frames.push_back(images.Frame(f, p));
    }
    anim.seqs.push_back(seq);
    b.anims.push_back(anim);
    return b.Build();
}
