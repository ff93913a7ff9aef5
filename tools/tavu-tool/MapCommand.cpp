// tavu-tool map: prints a .syl stage map's layers, grids and spawn lists and
// renders them to PNG: the object layer over its whole width with the
// collision grid (floors green, walls red, slopes blue) and the spawns
// (entities yellow, items cyan) drawn over it, and below it the three
// backdrops and the foreground, each its first 640x480 pixels.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReadableFile.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "platform/dialog/Platform.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"
#include "tools/lib/art/CPngWriter.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

// The 16384x2048 limit stated here is the one kMaxTopWidth and kMaxTopHeight enforce below.
const char USAGE[] =
    "usage: tavu-tool map FILE.syl [-o OUT.png [--view X]]\n"
    "Prints the map's layers and spawn lists; with -o also renders them, or\n"
    "with --view the 640x480 screen the game draws with the camera at x X.\n"
    "The object layer and collision grid are drawn up to 16384x2048 pixels;\n"
    "a larger map is drawn from its top left corner and the cut is reported.\n";

// The largest top panel drawn (object layer and collision grid).
constexpr int64_t kMaxTopWidth = 16384, kMaxTopHeight = 2048;

// A 16-bit pixel buffer with row stride w. Every pixel starts at one background value, and all
// marks are clipped to the buffer.
class Picture {
public:
    // w is widened to size_t before the multiply so that a panel as large as 16384 by 2540 cannot
    // overflow int arithmetic.
    Picture(int w, int h) : w(w), h(h), px(static_cast<std::size_t>(w) * h, 0x2104) {}
    void Plot(int x, int y, uint16_t v)
    {
        // Points outside the buffer are dropped, so HLine, VLine and Text may be given coordinates
        // partly or wholly off the picture.
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[static_cast<std::size_t>(y) * w + x] = v;
    }
    void HLine(int x0, int x1, int y, uint16_t v)
    {
        for (int x = x0; x <= x1; ++x)
            Plot(x, y, v);
    }
    void VLine(int x, int y0, int y1, uint16_t v)
    {
        for (int y = y0; y <= y1; ++y)
            Plot(x, y, v);
    }
    // Renders the string into a scratch CRlePicture 9 pixels high and two wider than the text,
    // then copies only its opaque pixels, so the background shows between glyph strokes.
    void Text(int x, int y, const std::string& s, uint16_t v)
    {
        CRlePicture p(CRlePicture::TextWidth(s) + 2, 9);
        p.Text(0, 0, s, v);
        for (int j = 0; j < p.Height(); ++j)
            for (int i = 0; i < p.Width(); ++i)
                if (p.Opaque(i, j))
                    Plot(x + i, y + j, p.At(i, j));
    }
    // Whether a mark at (x, y) can touch the picture (and its arithmetic
    // stays far from overflow).
    bool Near(int x, int y) const { return x > -64 && y > -64 && x < w + 64 && y < h + 64; }
    // Points the canvas and the clip rectangle at a panel of this picture.
    void Select(int x, int y, int pw, int ph)
    {
        // The pitch is in bytes, two per pixel. The clip rectangle is inclusive and is cut to what
        // is left of the picture: a 640-wide panel at x 2560 of a 3000-wide picture clips at right
        // 439.
        g_pCanvas = px.data() + static_cast<std::size_t>(y) * w + x;
        g_nCanvasPitch = w * 2;
        g_rcClip = {0, 0, std::min(pw, w - x) - 1, std::min(ph, h - y) - 1};
    }
    int w, h;
    std::vector<uint16_t> px;
};

bool WritePng(const std::string& out, const Picture& pic)
{
    // Resets the global canvas and clip to a 640x480 screen, so they no longer point into the
    // buffer being written.
    g_pCanvas = nullptr;
    g_rcClip = {0, 0, 639, 479};
    std::string error;
    if (CPngWriter::Write(out, pic.px.data(), pic.w, pic.h, pic.w, true, &error))
        return true;
    std::fprintf(stderr, "map: cannot write %s: %s\n", out.c_str(), error.c_str());
    return false;
}

// A layer without a grid prints as 0x0. Each tile whose bad flag is set is listed by index.
void PrintLayer(const char* name, const SMapLayer& l)
{
    std::printf("%-11s speed %g  tiles %d  grid %dx%d\n", name, l.fSpeed, l.nTiles, l.pGrid ? l.pGrid->width : 0,
                l.pGrid ? l.pGrid->height : 0);
    for (int i = 0; i < l.nTiles; ++i)
        if (l.pTiles[i].bad)
            std::printf("            tile %d fails its check: drawn as empty\n", i);
}

// Parses the options, loads the map through an in-memory pack, and prints it. With -o it then
// renders either the camera view or the full sheet, returning 0 only when the PNG is written.
int Run(int argc, char** argv)
{
    std::string out;
    long long view = -1;
    CToolArgs args("tavu-tool map", USAGE);
    args.Text("-o", &out);
    args.Number("--view", 0, 1 << 24, &view, "a camera x of 0 or more");
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (args.Words().size() != 1)
        return args.UsageError(args.Words().empty() ? "FILE.syl is missing" : "one map only");
    // --view only changes what is rendered, so without -o it is a usage error.
    if (args.Given("--view") && out.empty())
        return args.UsageError("--view draws a screen: it needs -o OUT.png");
    const std::string file = args.Words()[0];
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    CBytesFileManager pack;
    // WhyUnreadable's reason is shown first. If the file is readable but PutHostFile fails, the
    // message falls back to "a read failed".
    if (const std::string why = WhyUnreadable(file); !why.empty() || !pack.PutHostFile("map\\tool.syl", file)) {
        std::fprintf(stderr, "map: cannot read %s: %s\n", file.c_str(), why.empty() ? "a read failed" : why.c_str());
        return 1;
    }
    g_pPackFile = &pack;
    // Every map name slot is emptied. Slot 0 then names the file as it was placed in the pack, and
    // slots 1 to 3 get "-".
    for (std::string& n : DefaultGameLinks().m_szMapNames)
        n.clear();
    DefaultGameLinks().m_szMapNames[0] = "tool.syl";
    DefaultGameLinks().m_szMapNames[1] = DefaultGameLinks().m_szMapNames[2] = DefaultGameLinks().m_szMapNames[3] =
        std::string(1, '-');
    CGWorld* world = new CGWorld;
    if (world == nullptr)
        return 1;
    // ReadMap reports failure only through LoadError(), so a non-empty text ends the command.
    world->ReadMap();
    if (!world->LoadError().empty()) {
        std::fprintf(stderr, "map: %s: %s\n", file.c_str(), world->LoadError().c_str());
        return 1;
    }
    const char* names[] = {"backdrop 1", "backdrop 2", "backdrop 3"};
    for (int i = 0; i < 3; ++i)
        PrintLayer(names[i], world->m_Layers[i]);
    const SMapArea& o = world->m_Object;
    std::printf("object     speed %g  tiles %d  grid %dx%d  records A %u  passed over %u\n", o.fSpeed, o.nTiles,
                o.pGrid ? o.pGrid->width : 0, o.pGrid ? o.pGrid->height : 0, o.nRecordsA, o.nPassed);
    for (int i = 0; i < o.nEntities; ++i)
        std::printf("  entity %3d: type %u at (%d,%d)%s\n", i, o.pEntities[i].type, o.pEntities[i].x, o.pEntities[i].y,
                    o.pEntities[i].ambush ? " ambush" : "");
    for (int i = 0; i < o.nItems; ++i)
        std::printf("  item   %3d: type %u at (%d,%d)\n", i, o.pItems[i].type, o.pItems[i].x, o.pItems[i].y);
    const SMapGrid* g = world->m_pGrid;
    std::printf("collision  grid %dx%d\n", g ? g->width : 0, g ? g->height : 0);
    PrintLayer("foreground", world->m_Foreground);
    if (out.empty())
        return 0;

    if (view >= 0) {
        // What the stage shows: the backdrops, then the object layer under
        // the camera (whose top keeps the grid's bottom on the screen's).
        Picture screen(640, 480);
        screen.Select(0, 0, 640, 480);
        // Places the camera so the bottom of its window meets the bottom of the object grid. A
        // grid 10 tiles high gives 640 - 480 = 160, a window from y 160 to 640; with no grid the
        // top is 0.
        const int top = o.pGrid ? o.pGrid->height * 64 - 480 : 0;
        const int x = static_cast<int>(view);
        world->m_rcCameraWin = plat::Rect{x, top, x + 640, top + 480};
        world->Draw(0);
        return WritePng(out, screen) ? 0 : 1;
    }
    // Object tiles are 64 pixels and collision cells 32. Both are multiplied in int64 so a huge
    // grid cannot overflow.
    const int64_t ow = o.pGrid ? int64_t{o.pGrid->width} * 64 : 0, oh = o.pGrid ? int64_t{o.pGrid->height} * 64 : 0;
    const int64_t gw = g ? int64_t{g->width} * 32 : 0, gh = g ? int64_t{g->height} * 32 : 0;
    // For example, an object grid of 300x40 tiles gives 19200x2560 pixels. That exceeds both
    // limits, so the panel is cut to 16384x2048 and the cut is reported.
    const int64_t fullW = std::max<int64_t>({ow, gw, 640}), fullH = std::max<int64_t>({oh, gh, 480});
    const int topW = static_cast<int>(std::min(fullW, kMaxTopWidth));
    const int topH = static_cast<int>(std::min(fullH, kMaxTopHeight));
    if (topW < fullW || topH < fullH)
        std::fprintf(stderr, "map: %s: the picture shows the first %dx%d of %lldx%lld pixels\n", file.c_str(), topW,
                     topH, static_cast<long long>(fullW), static_cast<long long>(fullH));
    // At least 2560 wide for the four side-by-side 640 panels. The height is the top panel, a
    // 12-pixel label strip, and 480.
    Picture pic(std::max(topW, 4 * 640), topH + 480 + 12);
    pic.Select(0, 0, topW, topH);
    if (o.nTiles > 0)
        world->DrawLayerWindow(o.pGrid, o.pTiles, o.nTiles, plat::Rect{0, 0, topW, topH});
    // Rounds up so a partly visible last cell is still drawn, but never past the grid. A topW of
    // 16384 allows 512 columns.
    const int gridCols = g != nullptr ? std::min<int>(g->width, (topW + 31) / 32) : 0;
    const int gridRows = g != nullptr ? std::min<int>(g->height, (topH + 31) / 32) : 0;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridCols; ++c) {
            uint32_t v = g->At(c, r);
            int x = c * 32, y = r * 32;
            // A floor draws a two-pixel line along the cell's top edge. A wall draws both side
            // edges and the top-left to bottom-right diagonal. A slope draws the other diagonal.
            if (v & MAP_FLOOR)
                for (int k = 0; k < 2; ++k)
                    pic.HLine(x, x + 31, y + k, 0x07E0);
            if (v & MAP_WALL) {
                pic.VLine(x, y, y + 31, 0xF800);
                pic.VLine(x + 31, y, y + 31, 0xF800);
                for (int k = 0; k < 32; ++k)
                    pic.Plot(x + k, y + k, 0xF800);
            }
            if (v & MAP_SLOPE)
                for (int k = 0; k < 32; ++k)
                    pic.Plot(x + k, y + 31 - k, 0x001F);
        }
    for (int i = 0; i < o.nEntities; ++i) {
        int x = o.pEntities[i].x, y = o.pEntities[i].y;
        // Spawns within 64 pixels of the picture are drawn, with Plot clipping whatever falls
        // outside.
        if (!pic.Near(x, y))
            continue;
        pic.HLine(x - 6, x + 6, y, 0xFFE0);
        pic.VLine(x, y - 6, y + 6, 0xFFE0);
        // The label is the letter E followed by the type number, for example E12, placed up and to
        // the right of the cross.
        pic.Text(x + 4, y - 14, 'E' + std::to_string(o.pEntities[i].type), 0xFFE0);
    }
    for (int i = 0; i < o.nItems; ++i) {
        int x = o.pItems[i].x, y = o.pItems[i].y;
        if (!pic.Near(x, y))
            continue;
        pic.HLine(x - 6, x + 6, y, 0x07FF);
        pic.VLine(x, y - 6, y + 6, 0x07FF);
        pic.Text(x + 4, y - 14, 'I' + std::to_string(o.pItems[i].type), 0x07FF);
    }
    const SMapLayer* panels[] = {&world->m_Layers[0], &world->m_Layers[1], &world->m_Layers[2], &world->m_Foreground};
    const char* labels[] = {"BACKDROP 1", "BACKDROP 2", "BACKDROP 3", "FOREGROUND"};
    for (int p = 0; p < 4; ++p) {
        // Panel p starts at x p*640, just below the label strip. Select clips drawing to that
        // 640x480 panel.
        pic.Select(p * 640, topH + 12, 640, 480);
        world->DrawLayerWindow(panels[p]->pGrid, panels[p]->pTiles, panels[p]->nTiles, plat::Rect{0, 0, 640, 480});
        g_pCanvas = nullptr;
        // The label is written into the strip above its panel. Text plots straight into the
        // buffer, so it does not depend on the canvas.
        pic.Text(p * 640 + 2, topH + 2, labels[p], 0xFFFF);
    }
    return WritePng(out, pic) ? 0 : 1;
}

}  // namespace

// The static object registers the command under the name "map" with Run as its entry point.
static ToolCommand s_map{"map", "print a .syl stage map or render its layers and collision grid to PNG", &Run};
