/*
 * Builds small fighter and effect sets for tests with CSprBuilder. One figure image is added
 * first, and every frame of every animation refers to it, so each set holds a single picture.
 * Build shapes each action's animation from the struct's fields: sequence counts, frame counts,
 * walking motion and attack boxes.
 */
#include "tools/lib/sprites/CTestFighterSet.h"

#include <algorithm>

#include "sprites/ActionName.h"
#include "tools/lib/art/CSprBuilder.h"

namespace {

// Draws a head, a body and two legs into a 24x96 picture. It adds the picture anchored at (12,
// 95), its bottom centre, and returns the image index that the frames use.
int FigureImage(CSprBuilder& b, uint16_t colour)
{
    CRlePicture pic(24, 96);
    pic.FillRect(8, 0, 8, 16, colour);    // head
    pic.FillRect(4, 16, 16, 40, colour);  // body
    pic.FillRect(4, 56, 6, 40, colour);   // legs
    pic.FillRect(14, 56, 6, 40, colour);
    return b.AddImage(pic, 12, 95);
}

}  // namespace

std::vector<uint8_t> CTestFighterSet::Build() const
{
    CSprBuilder b;
    const int img = FigureImage(b, 0xF800);
    // Action 0 is skipped, so the set's first animation is action 1 and the rest follow in action
    // order.
    for (int action = 1; action < ACTION_NAME_COUNT; ++action) {
        CSprBuilder::Anim a;
        a.name = ACTION_NAME[action];
        const bool move = action == ACT_MoveN || action == ACT_MoveD;
        const bool attack = action >= ACT_AttackN1 && action <= ACT_AttackJA2;
        // Move-N gets 8 sequences when moveSeqs is 6 or more, otherwise 5, and Move-D always gets
        // 5. An attackSeqs of 0 or below still gives each attack action one sequence, and every
        // other action gets one.
        const int seqs = move ? (action == ACT_MoveN && moveSeqs > 5 ? 8 : 5) : attack ? std::max(1, attackSeqs) : 1;
        for (int s = 0; s < seqs; ++s) {
            CSprBuilder::Seq q;
            q.delay = delay;
            q.step = 1.0f;
            // The two move actions always have 4 frames, whatever the frames field says.
            const int n = move ? 4 : frames;
            for (int f = 0; f < n; ++f) {
                CSprBuilder::Frame fr;
                fr.body.push_back({-15, 15, 0, -90});
                fr.points = {{0, 0}, {-30, -60}};
                fr.pieces.push_back({static_cast<int16_t>(img), 0});
                if (move) {
                    // Native frames face left: forward is negative x.
                    static const int16_t kDx[8] = {0, -1, -1, -1, 0, -1, -1, -1};
                    // With walk 4 and depthWalk 2, sequence 1 moves (-4, -2) each frame, sequence
                    // 2 moves (-4, 0) and sequence 4 moves (0, 2).
                    static const int16_t kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
                    fr.dx = static_cast<int16_t>(kDx[s] * walk);
                    fr.dy = static_cast<int16_t>(kDy[s] * depthWalk);
                }
                // The attack box goes on frame n/2: frame 1 of 3, or frame 2 of 4. It spans x from
                // -reach to -10, ahead of a left-facing figure.
                if ((attack && f == n / 2) || (stateBoxInStand && action == ACT_Stand))
                    fr.attack.push_back({static_cast<int16_t>(-reach), -10, -40, -70});
                q.frames.push_back(fr);
            }
            a.seqs.push_back(q);
        }
        b.anims.push_back(a);
    }
    return b.Build();
}

// Ten "Effect" animations share one figure image in another colour. Each is a single sequence of
// `frames` frames with a 20-wide body box; with frames 0 the sequences are empty.
std::vector<uint8_t> BuildTestEffectSet(int frames)
{
    CSprBuilder b;
    const int img = FigureImage(b, 0x07E0);
    for (int i = 0; i < 10; ++i) {
        CSprBuilder::Anim a;
        a.name = "Effect";
        CSprBuilder::Seq q;
        for (int f = 0; f < frames; ++f) {
            CSprBuilder::Frame fr;
            fr.body.push_back({-10, 10, 0, -20});
            fr.pieces.push_back({static_cast<int16_t>(img), 0});
            q.frames.push_back(fr);
        }
        a.seqs.push_back(q);
        b.anims.push_back(a);
    }
    return b.Build();
}
