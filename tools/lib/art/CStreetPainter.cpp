/*
 * Paints the layers of a side-scrolling street from a theme and a seed: ThemeOf turns a chapter
 * number into colours and flags, and Sky, Clouds, Skyline and Street each paint one 512-pixel-high
 * picture of the given width. All randomness comes from the Dice generator, seeded per layer with
 * a different offset, or from Hash, which chooses per-window and per-shop details from fixed
 * inputs, so the same theme, width and seed always give the same pixels. Street lays out buildings
 * in 64-pixel columns, calls Windows for each upper-floor cell and ShopFront for each ground
 * floor, then draws the pavement, kerb, road, lamps and trees over the result.
 */
#include "tools/lib/art/CStreetPainter.h"

#include <algorithm>
#include <cmath>

namespace {

using P = CRlePicture;
// A short name for the RGB-to-colour conversion, used for the many literal colours below.
uint16_t C(int r, int g, int b) { return P::Rgb(r, g, b); }
const uint16_t kInk = P::Rgb(30, 26, 30);

// A small deterministic generator (the data must be the same on every run).
class Dice {
public:
    // The seed goes through one multiply-and-add, so neighbouring seeds do not start from
    // neighbouring states. Next then takes a linear congruential step that wraps modulo 2^32
    // through unsigned overflow, and returns the state's top 24 bits.
    explicit Dice(uint32_t seed) : m_s(seed * 2654435761u + 12345u) {}
    uint32_t Next()
    {
        m_s = m_s * 1664525u + 1013904223u;
        return m_s >> 8;
    }
    // The range includes both ends: Range(0, 2) yields 0, 1 or 2. It expects hi >= lo, since a
    // negative span would wrap into a huge unsigned modulus.
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t m_s;
};

// Mixes two values into one word without touching any Dice. Details chosen this way, such as lit
// windows or shop features, do not shift the sequence of later random draws.
uint32_t Hash(uint32_t a, uint32_t b) { return (a * 73856093u) ^ (b * 19349663u) ^ 0x5bd1e995u; }

// Builds a cloud from five overlapping ellipses over a flat shaded base. For w = 120 the centres
// sit at cx-60, cx-30, cx, cx+30 and cx+60. The outer radius is 24; the two left-of-centre puffs
// get 24+13 = 37 and are raised by 12. A 144 by 12 shade strip then lies along cy.
void Cloud(P& p, int cx, int cy, int w, uint16_t c, uint16_t shade)
{
    for (int k = 0; k < 5; ++k) {
        const int bx = cx - w / 2 + k * w / 4;
        const int r = w / 5 + (k == 1 || k == 2 ? w / 9 : 0);
        p.FillEllipse(bx, cy - (k == 1 || k == 2 ? r / 3 : 0), r, r * 2 / 3, c);
    }
    p.FillRect(cx - w / 2, cy, w + w / 5, w / 10, shade);
}

// Windows of one 64x64 cell of a building front.
void Windows(P& p, int x, int y, int style, const SStreetTheme& t, uint32_t h, uint16_t wall)
{
    // The frame colour is the wall darkened to six tenths; the sill in style 0 is instead mixed
    // toward white.
    const uint16_t frame = P::Shade(wall, 6, 10);
    for (int k = 0; k < 2; ++k) {
        // Each cell has two windows, k = 0 and 1. A window is lit when its hash modulo 100 falls
        // below litPercent, so a litPercent of 0 leaves every window dark. Street passes the same
        // h for every cell of one design's floor, so that floor's cells share one lit pattern.
        const bool lit = (Hash(h, k) % 100) < static_cast<uint32_t>(t.litPercent);
        const uint16_t glass = lit ? t.windowLit : t.window;
        // The two windows start 10 and 40 pixels into the 64-pixel cell.
        const int wx = x + 10 + k * 30;
        if (style == 0) {  // tall windows with a sill
            p.FillRect(wx - 2, y + 12, 18, 34, frame);
            p.FillGradient(wx, y + 14, 14, 30, glass, P::Shade(glass, 7, 10));
            p.FillRect(wx + 6, y + 14, 2, 30, frame);
            p.FillRect(wx - 4, y + 46, 22, 3, P::Mix(wall, C(255, 255, 255), 60));
        } else if (style == 1) {  // wide windows with blinds
            p.FillRect(wx - 4, y + 16, 24, 26, frame);
            p.FillRect(wx - 2, y + 18, 20, 22, glass);
            for (int j = 0; j < 4; ++j)
                p.FillRect(wx - 2, y + 19 + j * 5, 20, 1, P::Shade(glass, 8, 10));
        } else {  // round-topped windows
            p.FillEllipse(wx + 7, y + 20, 9, 8, frame);
            p.FillRect(wx - 2, y + 20, 19, 24, frame);
            p.FillEllipse(wx + 7, y + 20, 7, 6, glass);
            p.FillRect(wx, y + 20, 15, 22, glass);
        }
    }
}

// The ground floor of one building, x0..x1 (a whole number of 64-pixel
// columns) from y 192 down to the pavement: every shop its own front -- the
// awning's colours and cut, a name board, the door's place and what is on
// show behind the glass -- so that no two shops along a street look alike.
void ShopFront(P& p, int x0, int x1, int pavementY, uint16_t wall, const SStreetTheme& t, uint32_t h)
{
    const uint16_t cream = C(240, 235, 225);
    // Each feature reads its own bits of h: the awning colour from h % 3, the second stripe colour
    // from bits 3 up, stripe width from bit 5, the hem cut from bit 7, the board from bits 9 and
    // 10, the door from bits 13 and 14, and the goods from bit 15.
    const uint16_t awn = t.awnings[h % 3];
    const uint16_t second = (h >> 3) % 3 == 0   ? cream
                            : (h >> 3) % 3 == 1 ? P::Shade(awn, 6, 10)
                                                : t.awnings[(h + 1) % 3];
    // With (h >> 5) % 4 = 1 the stripe is 8 pixels wide, so columns alternate between second and
    // awn every 8 pixels.
    const int stripe = 6 + 2 * static_cast<int>((h >> 5) % 4);  // 6 to 12 pixels
    const int cut = static_cast<int>((h >> 7) % 3);             // scallops, a straight hem, points
    p.FillRect(x0, 192, x1 - x0, 8, P::Shade(wall, 6, 10));
    // The awning body is drawn one column at a time from x0+4 to x1-5. The stripe index, (x - x0)
    // / stripe, chooses the colour; with a stripe of 8, x - x0 = 12 lies in stripe 1 and takes
    // awn.
    for (int x = x0 + 4; x < x1 - 4; ++x) {
        const uint16_t c = ((x - x0) / stripe) % 2 ? awn : second;
        p.FillRect(x, 200, 1, 14, c);
        // For pointed cuts, only the first half of each stripe hangs below the hem. Its length
        // grows with the column, 3 + (x - x0) % stripe, so each point slants.
        if (cut == 2 && (x - x0) % stripe < stripe / 2)
            p.FillRect(x, 214, 1, 3 + (x - x0) % stripe, c);
    }
    // The scallop hem puts one half-stripe-wide ellipse under each stripe, coloured like that
    // stripe. The straight hem is a single darker strip.
    if (cut == 0)
        for (int x = x0 + 4; x < x1 - 4 - stripe / 2; x += stripe)
            p.FillEllipse(x + stripe / 2, 214, stripe / 2, 3, ((x - x0) / stripe) % 2 ? awn : second);
    else if (cut == 1)
        p.FillRect(x0 + 4, 214, x1 - x0 - 8, 2, P::Shade(awn, 5, 10));
    // The window and its glazing bars.
    p.FillRect(x0 + 8, 220, x1 - x0 - 16, pavementY - 220, P::Shade(wall, 5, 10));
    // At night the shop glass uses the lit colour, so shop fronts glow even though upper windows
    // follow litPercent.
    p.FillGradient(x0 + 10, 222, x1 - x0 - 20, pavementY - 228, t.night ? t.windowLit : t.window,
                   P::Shade(t.night ? t.windowLit : t.window, 6, 10));
    // Glazing bars fall on the 64-pixel column boundaries inside the shop; a 192-pixel shop gets
    // bars at x0+64 and x0+128.
    for (int x = x0 + 64; x < x1 - 8; x += 64)
        p.FillRect(x - 2, 220, 4, pavementY - 220, P::Shade(wall, 5, 10));
    // The shop's name painted on a band across the middle of the awning.
    const uint16_t board = (h >> 9) % 2 ? C(250, 245, 230) : P::Shade(awn, 4, 10);
    const uint16_t ink = (h >> 9) % 2 ? P::Shade(awn, 6, 10) : C(250, 240, 200);
    // The board width is 50 plus 12 times a value from 0 to 5, capped at the shop width less 40. A
    // 128-pixel shop caps it at 88, so values 4 and 5, which ask for 98 and 110, both give 88.
    const int bw = std::min(x1 - x0 - 40, 50 + 12 * static_cast<int>((h >> 10) % 6));
    const int bx = x0 + (x1 - x0 - bw) / 2;
    p.FillRect(bx, 201, bw, 12, board);
    p.FrameRect(bx, 201, bw, 12, P::Shade(board, 6, 10));
    // The painted name is one letter every 8 pixels. Each letter is a vertical stroke, plus a bar
    // at a hash-chosen height and a second stroke when the matching hash bits are set.
    for (int k = 0, x = bx + 5; x < bx + bw - 9; ++k, x += 8) {
        const uint32_t g = Hash(h, static_cast<uint32_t>(k));
        p.FillRect(x, 203, 2, 8, ink);
        if (g % 2)
            p.FillRect(x, 203 + static_cast<int>(g % 4) * 2, 5, 2, ink);
        if ((g >> 2) % 2)
            p.FillRect(x + 3, 203, 2, 8, ink);
    }
    // The door at one end, the goods in the rest.
    const bool doorLeft = (h >> 13) % 2 == 0;
    // The door is 22 pixels wide, either 14 pixels in from the left end or ending 14 pixels before
    // the right end. The handle goes on the door's inner side.
    const int dx = doorLeft ? x0 + 14 : x1 - 36;
    const uint16_t door = (h >> 14) % 2 ? C(90, 60, 40) : C(60, 70, 80);
    p.FillRect(dx, 226, 22, pavementY - 226, door);
    p.FillRect(dx + 3, 230, 16, 12, C(150, 190, 210));
    p.FillRect(doorLeft ? dx + 16 : dx + 3, 246, 3, 3, C(230, 200, 80));
    const int kind = static_cast<int>((h >> 15) % 4);
    // The goods span stops 44 pixels from whichever end has the door, so they clear the door at
    // x0+14..x0+36 or x1-36..x1-14.
    const int gx0 = doorLeft ? x0 + 44 : x0 + 14, gx1 = doorLeft ? x1 - 14 : x1 - 44;
    // Bottles sit 8 pixels apart, and every other kind 14 apart. Each item needs 10 pixels before
    // gx1.
    for (int x = gx0; x + 10 < gx1; x += kind == 1 ? 8 : 14) {
        // Colours cycle through the three awning colours by position and kind, so neighbouring
        // items differ.
        const uint16_t c = t.awnings[static_cast<uint32_t>(x / 14 + kind) % 3];
        switch (kind) {
        case 0:  // fruit in crates
            p.FillEllipse(x + 5, pavementY - 12, 5, 5, c);
            p.FillRect(x, pavementY - 8, 12, 6, C(150, 110, 60));
            break;
        case 1:  // bottles on a shelf
            p.FillRect(x + 1, pavementY - 22, 4, 12, P::Mix(c, C(40, 120, 80), 120));
            p.FillRect(x + 2, pavementY - 25, 2, 3, P::Mix(c, C(40, 120, 80), 120));
            p.FillRect(x - 2, pavementY - 10, 10, 2, C(120, 90, 60));
            break;
        case 2:  // shirts on a rail
            p.FillRect(x, 228, 12, 1, C(90, 90, 90));
            p.FillRect(x + 1, 230, 10, 16, c);
            p.FillRect(x - 1, 230, 14, 4, c);
            break;
        default:  // books stacked
            for (int j = 0; j < 3; ++j)
                p.FillRect(x + (j % 2), pavementY - 8 - 5 * j, 11, 4, t.awnings[static_cast<uint32_t>(j + x) % 3]);
            break;
        }
    }
}

}  // namespace

// Starts from shared defaults for the pavement, road, roof, windows and clouds, then lets one of
// nine looks override some of them.
SStreetTheme CStreetPainter::ThemeOf(int chapter)
{
    SStreetTheme t;
    t.pavement = C(170, 165, 155);
    t.kerb = C(205, 200, 190);
    t.road = C(70, 72, 78);
    t.lane = C(230, 220, 160);
    t.roof = C(90, 70, 60);
    t.window = C(120, 160, 200);
    t.windowLit = C(255, 220, 120);
    t.cloud = C(250, 250, 255);
    t.cloudShade = C(210, 215, 230);
    // For a negative chapter the C++ remainder is zero or negative, so chapter -1 gives -1 and
    // falls to the default storm look.
    switch (chapter % 9) {
    case 0:  // a clear day, brick shops
        t.skyTop = C(70, 130, 220);
        t.skyBottom = C(180, 215, 245);
        t.far = C(140, 165, 195);
        t.farLight = C(165, 185, 210);
        t.walls[0] = C(170, 80, 60), t.walls[1] = C(200, 170, 120), t.walls[2] = C(150, 110, 80),
        t.walls[3] = C(190, 190, 180);
        t.awnings[0] = C(200, 40, 40), t.awnings[1] = C(40, 120, 60), t.awnings[2] = C(230, 180, 40);
        t.sun = true;
        t.litPercent = 0;
        break;
    case 1:  // golden afternoon, the old town
        t.skyTop = C(110, 150, 210);
        t.skyBottom = C(250, 215, 150);
        t.far = C(170, 150, 140);
        t.farLight = C(200, 175, 150);
        t.walls[0] = C(225, 210, 175), t.walls[1] = C(200, 190, 170), t.walls[2] = C(180, 150, 110),
        t.walls[3] = C(215, 200, 160);
        t.awnings[0] = C(150, 60, 40), t.awnings[1] = C(60, 80, 140), t.awnings[2] = C(180, 140, 60);
        t.roof = C(60, 65, 75);
        t.hanok = true;
        t.sun = true;
        t.litPercent = 0;
        break;
    case 2:  // sunset by the harbour
        t.skyTop = C(80, 60, 130);
        t.skyBottom = C(250, 140, 70);
        t.cloud = C(250, 170, 140);
        t.cloudShade = C(190, 110, 120);
        t.far = C(110, 70, 90);
        t.farLight = C(140, 90, 100);
        t.walls[0] = C(130, 120, 110), t.walls[1] = C(110, 90, 80), t.walls[2] = C(150, 130, 100),
        t.walls[3] = C(90, 100, 110);
        t.awnings[0] = C(180, 60, 40), t.awnings[1] = C(50, 90, 110), t.awnings[2] = C(200, 150, 60);
        t.window = C(230, 150, 110);
        t.litPercent = 25;
        t.sun = true;
        break;
    case 3:  // night downtown
        t.skyTop = C(8, 10, 35);
        t.skyBottom = C(40, 40, 90);
        t.cloud = C(60, 60, 100);
        t.cloudShade = C(40, 40, 75);
        t.far = C(25, 28, 55);
        t.farLight = C(45, 45, 80);
        t.walls[0] = C(70, 60, 80), t.walls[1] = C(55, 65, 85), t.walls[2] = C(85, 70, 65), t.walls[3] = C(60, 60, 60);
        t.awnings[0] = C(200, 40, 120), t.awnings[1] = C(40, 160, 200), t.awnings[2] = C(220, 180, 40);
        t.window = C(40, 45, 70);
        t.pavement = C(90, 90, 100);
        t.kerb = C(120, 120, 130);
        t.road = C(35, 36, 45);
        t.night = true;
        t.litPercent = 55;
        break;
    case 4:  // a grey, rainy morning
        t.skyTop = C(120, 125, 135);
        t.skyBottom = C(185, 188, 192);
        t.cloud = C(160, 162, 170);
        t.cloudShade = C(130, 132, 140);
        t.far = C(140, 145, 150);
        t.farLight = C(155, 158, 162);
        t.walls[0] = C(150, 150, 145), t.walls[1] = C(120, 125, 130), t.walls[2] = C(170, 160, 140),
        t.walls[3] = C(100, 110, 105);
        t.awnings[0] = C(60, 90, 150), t.awnings[1] = C(150, 150, 60), t.awnings[2] = C(150, 60, 60);
        t.road = C(55, 58, 62);
        t.litPercent = 30;
        break;
    case 5:  // dawn over the tiled roofs
        t.skyTop = C(120, 140, 210);
        t.skyBottom = C(250, 190, 190);
        t.cloud = C(255, 220, 225);
        t.cloudShade = C(220, 180, 200);
        t.far = C(120, 130, 160);
        t.farLight = C(150, 155, 185);
        t.walls[0] = C(235, 225, 200), t.walls[1] = C(210, 195, 165), t.walls[2] = C(225, 215, 190),
        t.walls[3] = C(200, 185, 160);
        t.awnings[0] = C(120, 50, 40), t.awnings[1] = C(50, 100, 90), t.awnings[2] = C(160, 120, 60);
        t.roof = C(50, 55, 70);
        t.hanok = true;
        t.litPercent = 10;
        break;
    case 6:  // the factory district under a red night
        t.skyTop = C(40, 10, 20);
        t.skyBottom = C(150, 50, 40);
        t.cloud = C(110, 50, 50);
        t.cloudShade = C(80, 35, 40);
        t.far = C(50, 25, 30);
        t.farLight = C(75, 40, 40);
        t.walls[0] = C(90, 80, 75), t.walls[1] = C(110, 70, 55), t.walls[2] = C(70, 75, 80),
        t.walls[3] = C(100, 95, 85);
        t.awnings[0] = C(150, 130, 40), t.awnings[1] = C(80, 80, 90), t.awnings[2] = C(130, 50, 40);
        t.window = C(60, 50, 55);
        t.windowLit = C(255, 170, 80);
        t.road = C(45, 40, 42);
        t.pavement = C(110, 100, 95);
        t.night = true;
        t.litPercent = 35;
        break;
    case 7:  // dusk on the boulevard
        t.skyTop = C(40, 30, 90);
        t.skyBottom = C(200, 110, 160);
        t.cloud = C(200, 130, 170);
        t.cloudShade = C(150, 90, 140);
        t.far = C(70, 50, 100);
        t.farLight = C(95, 70, 120);
        t.walls[0] = C(120, 110, 140), t.walls[1] = C(150, 130, 120), t.walls[2] = C(100, 100, 120),
        t.walls[3] = C(170, 150, 150);
        t.awnings[0] = C(220, 70, 90), t.awnings[1] = C(70, 150, 170), t.awnings[2] = C(230, 200, 90);
        t.litPercent = 45;
        break;
    default:  // a storm over the temple road
        t.skyTop = C(20, 15, 40);
        t.skyBottom = C(80, 60, 110);
        t.cloud = C(70, 60, 100);
        t.cloudShade = C(45, 40, 70);
        t.far = C(40, 30, 60);
        t.farLight = C(60, 50, 85);
        t.walls[0] = C(200, 190, 170), t.walls[1] = C(150, 60, 50), t.walls[2] = C(180, 170, 150),
        t.walls[3] = C(130, 50, 45);
        t.awnings[0] = C(170, 40, 40), t.awnings[1] = C(60, 110, 80), t.awnings[2] = C(200, 160, 60);
        t.roof = C(40, 45, 60);
        t.hanok = true;
        t.night = true;
        t.litPercent = 40;
        break;
    }
    return t;
}

CRlePicture CStreetPainter::Sky(const SStreetTheme& t, int width, uint32_t seed)
{
    // The sky is painted in bands 8 rows tall. The blend amount is band * 256 / 360, so row 0 uses
    // 0, row 180 uses 128 and row 360 reaches 256.
    P p(width, 512);
    for (int band = 0; band < 512; band += 8)
        p.FillRect(0, band, width, 8, P::Mix(t.skyTop, t.skyBottom, band * 256 / 360));
    Dice d(seed);
    // At night, width / 12 stars are scattered in the top 251 rows. Stars where k % 5 is 0 are
    // pure white, and those where k % 9 is 0 get a second pixel to the right.
    if (t.night)
        for (int k = 0; k < width / 12; ++k) {
            const int x = d.Range(0, width - 1), y = d.Range(0, 250);
            p.Set(x, y, k % 5 ? C(200, 200, 230) : C(255, 255, 255));
            if (k % 9 == 0)
                p.Set(x + 1, y, C(200, 200, 230));
        }
    // The sun or moon sits a third of the way along the layer.
    if (t.sun || t.night) {
        const int cx = width / 3, cy = t.night ? 50 : 60;
        const uint16_t core = t.night ? C(240, 240, 220) : C(255, 250, 210);
        // By day this draws halo rings at radii 60, 54, 48, 42, 36 and 30. Each ring mixes the sky
        // already painted at its edge toward the core, so the glow fades outward. At night r
        // starts at 0, the condition fails at once, and there is no halo.
        for (int r = t.night ? 0 : 60; r > 24; r -= 6)
            p.FillEllipse(cx, cy, r, r, P::Mix(p.At(cx + r - 2, cy), core, 60));
        p.FillEllipse(cx, cy, 24, 24, core);
        if (t.night)
            p.FillEllipse(cx + 9, cy - 6, 20, 20, P::Mix(t.skyTop, t.skyBottom, 40));
    }
    // Thin high streaks.
    for (int k = 0; k < width / 200; ++k) {
        const int x = d.Range(0, width - 200), y = d.Range(15, 110);
        p.FillRect(x, y, d.Range(80, 200), 2, P::Mix(p.At(x, y), t.cloud, 120));
        p.FillRect(x + 30, y + 5, d.Range(40, 120), 1, P::Mix(p.At(x, y), t.cloud, 90));
    }
    return p;
}

CRlePicture CStreetPainter::Clouds(const SStreetTheme& t, int width, uint32_t seed)
{
    P p(width, 512);
    // Each layer adds its own offset to the seed (7, 13, 29), so one seed gives different draws
    // per layer.
    Dice d(seed + 7);
    for (int k = 0; k < width / 260; ++k) {
        // One draw after the other: the order in which a call's arguments
        // are worked out is the compiler's, so draws never share a call.
        const int size = d.Range(90, 170);
        const int y = d.Range(30, 120);
        // Clouds are centred at least 80 pixels from the left and 120 from the right.
        const int x = d.Range(80, width - 120);
        Cloud(p, x, y, size, t.cloud, t.cloudShade);
    }
    return p;
}

CRlePicture CStreetPainter::Skyline(const SStreetTheme& t, int width, uint32_t seed)
{
    P p(width, 512);
    Dice d(seed + 13);
    // Hills far behind, then rows of towers.
    for (int x = 0; x < width; ++x) {
        // a runs through one full turn across the width, so the sines make 4 and 12 whole waves
        // and the hill line meets itself at the wrap. Heights stay within 120 plus or minus 32.
        const double a = x * 6.2831853 / width;
        const int h = 120 + static_cast<int>(22 * std::sin(a * 4) + 10 * std::sin(a * 12 + 1.0));
        p.FillRect(x, h, 1, 512 - h, P::Mix(t.far, t.skyBottom, 110));
    }
    // Towers in a motif five cells wide, repeated along the layer.
    const int motif = std::min(width, 320);
    int x = 0;
    while (x < motif) {
        // A tower is 30 to 90 pixels wide, clipped so it never passes the motif's end, and its top
        // lies at 40 to 130.
        const int w = std::min(d.Range(30, 90), motif - x), top = d.Range(40, 130);
        const uint16_t c = d.Range(0, 1) ? t.far : t.farLight;
        p.FillRect(x, top, w, 512 - top, c);
        if (d.Range(0, 3) == 0)
            p.FillRect(x + w / 2 - 2, top - d.Range(12, 40), 4, 40, c);
        // Tower windows run every 12 rows down to y 240 and every 9 pixels across. Whether each
        // one shows comes from Hash of its position, 35 percent of hashes at night and 12 by day,
        // not from Dice.
        for (int wy = top + 8; wy < 240; wy += 12)
            for (int wx = x + 5; wx < x + w - 6; wx += 9)
                if ((Hash(wx, wy) % 100) < static_cast<uint32_t>(t.night ? 35 : 12))
                    p.FillRect(wx, wy, 3, 4, t.night ? P::Mix(c, t.windowLit, 170) : P::Mix(c, t.skyBottom, 90));
        // The gap to the next tower is -10 to 12 pixels, so towers may overlap or stand apart.
        x += w + d.Range(-10, 12);
    }
    // The finished first strip is copied into its own picture, then pasted at every multiple of
    // motif along the layer.
    P first(motif, 512);
    first.Paste(p, 0, 0);
    for (int rx = motif; rx < width; rx += motif)
        p.Paste(first, rx, 0);
    return p;
}

CRlePicture CStreetPainter::Street(const SStreetTheme& t, int width, uint32_t seed)
{
    P p(width, 512);
    Dice d(seed + 29);
    // Buildings, each a whole number of 64-pixel columns wide: a few designs
    // of upper floors (their tiles repeat), never twice in a row, over a
    // shop front of each building's own.
    struct SDesign {
        uint16_t wall, awning;
        int style, floors;
        bool sign;
    };
    // Five building designs are drawn once per street and shared by every building that picks
    // them. Their upper floors therefore repeat along the street, while shop fronts do not.
    SDesign designs[5];
    for (SDesign& g : designs) {
        g.wall = t.walls[d.Range(0, 3)];
        g.style = d.Range(0, 2);
        g.floors = d.Range(1, 2);
        g.awning = t.awnings[d.Range(0, 2)];
        // Only two-floor designs can carry the hanging sign, on one draw in three.
        g.sign = g.floors == 2 && d.Range(0, 2) == 0;
    }
    int col = 0;
    const int cols = width / 64;
    int n = 0, lastDesign = -1;
    while (col < cols) {
        // A building is 2 to 4 columns wide, or 3 to 5 in a hanok theme, clipped to the columns
        // that remain.
        const int w = std::min(cols - col, d.Range(t.hanok ? 3 : 2, t.hanok ? 5 : 4));
        const int x0 = col * 64, x1 = (col + w) * 64;
        // Never the same front twice in a row.
        int design = d.Range(0, 4);
        // On a repeat the design moves on by 1 to 4 modulo 5, so it always differs from the last.
        // With last 2 and a repeat, it becomes 3, 4, 0 or 1.
        if (design == lastDesign)
            design = (design + 1 + d.Range(0, 3)) % 5;
        lastDesign = design;
        const SDesign& look = designs[design];
        const uint16_t wall = look.wall;
        const int style = look.style;
        // In hanok themes, two of every three buildings (n % 3 of 0 and 1) are low houses; every
        // third uses the storeyed branch.
        if (t.hanok && n % 3 != 2) {
            // A low house: plastered wall with timber posts under a curved tiled roof.
            const int roofY = 128;
            p.FillRect(x0, roofY + 40, x1 - x0, PAVEMENT_Y - roofY - 40, wall);
            for (int x = x0 + 6; x < x1; x += 64) {
                p.FillRect(x, roofY + 40, 8, PAVEMENT_Y - roofY - 40, C(110, 70, 40));
                p.FillRect(x + 18, roofY + 70, 30, 40, C(190, 160, 110));
                for (int j = 0; j < 4; ++j)
                    p.FillRect(x + 18, roofY + 72 + j * 10, 30, 1, C(120, 90, 60));
                for (int j = 0; j < 3; ++j)
                    p.FillRect(x + 26 + j * 8, roofY + 70, 1, 40, C(120, 90, 60));
            }
            p.FillRect(x0, PAVEMENT_Y - 22, x1 - x0, 22, C(150, 140, 130));
            for (int x = x0; x < x1; x += 16)
                p.FillRect(x, PAVEMENT_Y - 22, 1, 22, C(120, 110, 100));
            // The roof sweeps up at both ends.
            for (int x = x0 - 6; x < x1 + 6; ++x) {
                // u runs from 0 to nearly 1 across the roof, including 6 pixels of overhang at
                // each end. The lift is 14 * (|u - 0.5| * 2)^3, which is 0 at the middle and 14 at
                // the ends; at u = 0.75 it is 1.75, truncated to 1.
                const float u = (x - x0 + 6) / static_cast<float>(x1 - x0 + 12);
                const int lift = static_cast<int>(14 * (std::pow(std::fabs(u - 0.5f) * 2, 3.0f)));
                p.FillRect(x, roofY + 8 - lift, 1, 34 + lift / 2, t.roof);
                if ((x - x0) % 8 == 0)
                    p.FillRect(x, roofY + 8 - lift, 1, 34 + lift / 2, P::Shade(t.roof, 7, 10));
            }
            p.FillRect(x0 - 4, roofY + 40, x1 - x0 + 8, 4, P::Shade(t.roof, 6, 10));
            p.FillRect(x0 + 10, roofY, x1 - x0 - 20, 8, P::Shade(t.roof, 8, 10));
        } else {
            const int floors = look.floors;
            // The storeys stack upward from y 192, where the ground floor starts.
            const int topY = 192 - floors * 64;  // 128 or 64
            p.FillRect(x0, topY, x1 - x0, PAVEMENT_Y - topY, wall);
            // Cornice and parapet.
            p.FillRect(x0, topY, x1 - x0, 8, P::Shade(wall, 7, 10));
            p.FillRect(x0, topY + 8, x1 - x0, 3, P::Mix(wall, C(255, 255, 255), 80));
            // Window hashes depend on the design, the floor's y and the seed, but not on the
            // column. So a design's floor looks the same wherever it appears.
            for (int y = topY; y < 192; y += 64)
                for (int c = col; c < col + w; ++c)
                    Windows(p, c * 64, y, style, t,
                            Hash(static_cast<uint32_t>(design), static_cast<uint32_t>(y) + seed), wall);
            // The shop-front hash uses the building's running number n, so each building gets its
            // own front even when designs repeat.
            ShopFront(p, x0, x1, PAVEMENT_Y, wall, t, Hash(seed + 101, static_cast<uint32_t>(n)));
            // A hanging sign board with painted strokes.
            if (look.sign) {
                const int sx = x1 - 22;
                const uint16_t awn = look.awning;
                p.FillRect(sx, topY + 20, 16, 120, awn);
                p.FrameRect(sx, topY + 20, 16, 120, C(240, 230, 200));
                for (int k = 0; k < 4; ++k)
                    p.FillCapsule(sx + 5, topY + 35 + k * 27, sx + 11, topY + 43 + k * 27, 1.6f, 1.6f,
                                  C(250, 245, 230));
            }
            // A gap between buildings.
            p.FillRect(x1 - 2, topY, 2, PAVEMENT_Y - topY, P::Shade(wall, 4, 10));
        }
        // col always grows by at least 1, because w is at least 1 while col < cols, so the loop
        // ends. Any width left over beyond whole columns keeps no building.
        col += w;
        ++n;
    }
    // Pavement slabs, the kerb and the road.
    p.FillRect(0, PAVEMENT_Y, width, KERB_Y - PAVEMENT_Y, t.pavement);
    // Slab rows are 22 pixels tall. The vertical joints below fall every 32 pixels, shifted by 16
    // on alternate rows so the slabs are staggered.
    for (int y = PAVEMENT_Y; y < KERB_Y; y += 22)
        p.FillRect(0, y, width, 1, P::Shade(t.pavement, 8, 10));
    for (int x = 0; x < width; x += 32)
        for (int y = PAVEMENT_Y; y < KERB_Y; y += 22)
            p.FillRect(x + ((y / 22) % 2) * 16, y, 1, 22, P::Shade(t.pavement, 8, 10));
    p.FillRect(0, KERB_Y, width, 5, t.kerb);
    p.FillRect(0, KERB_Y + 5, width, 3, P::Shade(t.kerb, 6, 10));
    p.FillRect(0, KERB_Y + 8, width, 512 - KERB_Y - 8, t.road);
    // Lines every 4 rows darken the road gradually: the blend toward black is (y - 344) / 6, so 1
    // at y 352 and 27 at y 508.
    for (int y = KERB_Y + 8; y < 512; y += 4)
        p.FillRect(0, y, width, 1, P::Mix(t.road, C(0, 0, 0), (y - KERB_Y) / 6));
    // Lane dashes are 64 pixels long, one every 128 pixels, at y 436.
    for (int x = 16; x < width; x += 128)
        p.FillRect(x, 436, 64, 6, t.lane);
    // Street lamps every eight columns, a tree between.
    for (int x = 4 * 64 + 30; x < width - 40; x += 8 * 64) {
        // The first lamp stands at x 286 and the rest follow every 512 pixels, each one stopping
        // at least 40 pixels before the end.
        p.FillRect(x, 120, 5, PAVEMENT_Y + 40 - 120, C(50, 55, 60));
        p.FillRect(x - 2, PAVEMENT_Y + 36, 9, 6, C(40, 40, 45));
        p.FillRect(x - 16, 118, 22, 4, C(50, 55, 60));
        p.FillEllipse(x - 14, 126, 7, 5, t.night ? C(255, 240, 170) : C(220, 225, 230));
        // At night, rings from radius 30 down to 12 each blend the colour already at their edge
        // toward the lamp's colour, building up a glow.
        if (t.night)
            for (int r = 30; r > 8; r -= 4)
                p.FillEllipse(x - 14, 128, r, r / 2, P::Mix(p.At(x - 14 + r - 1, 128), C(255, 230, 150), 40));
        // A tree stands halfway between lamps, 256 pixels on, and is drawn only if it also lands
        // at least 40 pixels before the end.
        const int tx = x + 4 * 64;
        if (tx < width - 40) {
            p.FillRect(tx - 3, 200, 7, PAVEMENT_Y + 30 - 200, C(100, 70, 45));
            p.FillEllipse(tx, 190, 30, 34, P::Shade(C(70, 140, 60), t.night ? 5 : 10, 10));
            p.FillEllipse(tx - 10, 182, 14, 12, P::Shade(C(100, 170, 80), t.night ? 5 : 10, 10));
            p.FillRect(tx - 14, PAVEMENT_Y + 28, 29, 8, C(120, 110, 100));
        }
    }
    // Building fronts are not outlined; the lamp and tree silhouettes get a line.
    (void)kInk;
    return p;
}
