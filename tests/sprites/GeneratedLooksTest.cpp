// How the generated pictures look where a player notices a slip: the
// portraits of the hero choice, the dialogue and the ranking show the
// fighters as their sprites draw them; the dialogue's letterbox hides the
// status panels whole, not half; townspeople stand or sit on the ground;
// and the shops along a street each have a front of their own.
#include <cstdlib>
#include <set>
#include <vector>

#include "SpriteFixture.h"
#include "tools/lib/art/CEventStory.h"
#include "tools/lib/art/CStreetPainter.h"
#include "tools/lib/sprites/CEventSprites.h"
#include "tools/lib/sprites/CFigureStyles.h"
#include "tools/lib/sprites/CInterfaceSetMaker.h"
#include "tools/lib/sprites/CSceneArt.h"
#include "tools/lib/sprites/CUnitSetMaker.h"

namespace {

class GeneratedLooks : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        MakeManager();
    }
};

// Pixels of a picture within `tolerance` per channel of colour c (565).
int PixelsNear(const CRlePicture& p, uint16_t c, int tolerance)
{
    auto r = [](uint16_t v) { return (v >> 11) << 3; };
    auto g = [](uint16_t v) { return ((v >> 5) & 63) << 2; };
    auto b = [](uint16_t v) { return (v & 31) << 3; };
    int n = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (p.Opaque(x, y)) {
                const uint16_t v = p.At(x, y);
                n += std::abs(r(v) - r(c)) <= tolerance && std::abs(g(v) - g(c)) <= tolerance &&
                     std::abs(b(v) - b(c)) <= tolerance;
            }
    return n;
}

}  // namespace

// Each speaker of the story who fights is shown in the dialogue frame and
// the hero choice with the skin, hair and clothes of the figure the game
// draws for that fighter (a blond, long-haired Velmaron was once shown for
// the brown-haired one of the sprites and the interface).
TEST_F(GeneratedLooks, PortraitsShowTheFightersOwnColours)
{
    struct {
        int speaker;
        uint32_t type;
    } const cast[] = {{CEventStory::BRASK, 1},     {CEventStory::VELMARON, 2}, {CEventStory::PELVADRUN, 22},
                      {CEventStory::ORDAVENK, 23}, {CEventStory::DRAVIK, 24},  {CEventStory::TESSALO, 25},
                      {CEventStory::TOSKAREL, 26}, {CEventStory::KORRIN, 27},  {CEventStory::QUEN, 73}};
    for (const auto& c : cast) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        const SFigureStyle style = CFigureStyles::For(c.type);
        for (int size : {96, 120}) {
            const CRlePicture face = CSceneArt::Face(c.speaker, size);
            EXPECT_GE(PixelsNear(face, style.skin, 16), size * size / 40) << size;
            if (style.hairStyle != SFigureStyle::HAIR_BALD && style.hairStyle != SFigureStyle::HAIR_CAP &&
                style.hairStyle != SFigureStyle::HAIR_HAT) {
                EXPECT_GE(PixelsNear(face, style.hair, 16), size * size / 100) << size;
            }
        }
    }
}

// While a stage talks, the letterbox bar at the top covers every pixel of
// both players' status panels (the player-2 panel 343 pixels to the right):
// the panels are hidden whole, not cut in half.
TEST_F(GeneratedLooks, DialogueLetterboxHidesTheStatusPanelsWhole)
{
    GuardedCanvas canvas;
    canvas.Fill(0);
    LoadScene(CInterfaceSetMaker::Make(), "Spr\\IIF\\Iif.spr");
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    ani.SetAction(0, 0, 0);
    for (float x : {143.0f, 143.0f + 343.0f})
        ASSERT_TRUE(manager->DrawSprite(&ani, x, 40, 0, 0, 0, 0, true));
    std::vector<std::pair<int, int>> panel;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (canvas.At(x, y) != 0)
                panel.emplace_back(x, y);
    ASSERT_GT(panel.size(), 10000u);
    canvas.Fill(0);
    LoadScene(CEventSprites::Build(), "SPR\\Event\\Iif-2.spr");
    ani.SetAction(CEventSprites::ANIM_BANNER_A, 0, 0);
    ani.SetFrame(static_cast<uint16_t>(CEventSprites::BANNER_A_FRAMES - 1));
    ASSERT_TRUE(manager->DrawSprite(&ani, 320, 240, 0, 0, 0, 0, true));
    int shown = 0;
    for (const auto& [x, y] : panel)
        shown += canvas.At(x, y) == 0;
    EXPECT_EQ(shown, 0) << "of " << panel.size() << " panel pixels";
}

// Every frame of every townsperson, drawn at a point on the street, has
// some of its figure within 4 pixels of that point's line close to where
// it stands (feet, or the seat of one sitting): nobody hangs in the air
// (a beggar once sat on a chair that was not there).
TEST_F(GeneratedLooks, TownspeopleStandOrSitOnTheGround)
{
    GuardedCanvas canvas;
    for (uint32_t id = 34; id <= 58; ++id) {
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE("townsperson " + std::to_string(id) + (mirrored ? " mirrored" : ""));
            LoadScene(CUnitSetMaker::Townsperson(id, mirrored), "Spr\\town" + std::to_string(id) + ".spr");
            CSprAni ani;
            ani.m_nSet = SCENE_SPR_SET;
            ani.SetAction(0, 0, 0);
            for (uint16_t f = 0; f < ani.m_nFrameCount; ++f) {
                ani.SetFrame(f);
                canvas.Fill(0);
                ASSERT_TRUE(manager->DrawSprite(&ani, 320, 400, 0, 0, 0, 0, true));
                int lowest = 0;  // the lowest drawn row within 8 pixels of the point, left and right
                for (int x = 312; x <= 328; ++x)
                    for (int y = 300; y <= 410; ++y)
                        if (canvas.At(x, y) != 0)
                            lowest = std::max(lowest, y);
                EXPECT_GE(lowest, 396) << "frame " << f;
            }
        }
    }
}

// Along a street (every chapter but the one of low houses), the shop fronts
// -- the ground floor under the upper windows, cut in 64-pixel columns --
// are nearly all different: a few designs repeated every few buildings
// once gave a street of 23 to 28 different columns in sixty-three.
TEST_F(GeneratedLooks, ShopFrontsAlongAStreetDiffer)
{
    for (int chapter = 0; chapter < 9; ++chapter) {
        const SStreetTheme theme = CStreetPainter::ThemeOf(chapter);
        if (theme.hanok)
            continue;
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        const int cols = 63;
        const CRlePicture street =
            CStreetPainter::Street(theme, cols * 64, static_cast<uint32_t>(chapter) * 7919u + 17u);
        std::set<std::vector<uint16_t>> fronts;
        for (int c = 0; c < cols; ++c) {
            std::vector<uint16_t> cell;
            for (int y = 192; y < CStreetPainter::PAVEMENT_Y; ++y)
                for (int x = c * 64; x < c * 64 + 64; ++x)
                    cell.push_back(street.At(x, y));
            fronts.insert(cell);
        }
        EXPECT_GE(fronts.size(), static_cast<size_t>(cols * 3 / 4));
    }
}
