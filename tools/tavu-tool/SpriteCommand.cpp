// tavu-tool sprite: lists a .spr file's animations, sequences and frames, or
// renders one frame (with its boxes, anchor points and drawing point) to PNG.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ReadableFile.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "core/CMemory.h"
#include "core/GamePackFiles.h"
#include "display/SSurfaceDesc.h"
#include "platform/dialog/Platform.h"
#include "sprites/ActionName.h"
#include "sprites/CDefaultGameLinks.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "tools/lib/art/CPngWriter.h"
#include "tools/lib/pack/CBytesFileManager.h"

namespace {

const char USAGE[] =
    "usage: tavu-tool sprite FILE.spr                       list animations, sequences, frames\n"
    "       tavu-tool sprite FILE.spr ANIM SEQ FRAME -o OUT.png [--flip] [--mode M] [--level L]\n"
    "                        [--pixel 565|555] [--tint RRGGBB]\n"
    "Renders one frame on a grey checkerboard: body boxes green, attack boxes\n"
    "red, anchor points yellow, the drawing point white.  --pixel draws on a\n"
    "screen of that format (the 555 sprite manager and image conversion);\n"
    "--tint sets the tint colour of mode 1 (default black).\n";

// The canvas is 640 by 480 pixels of 16 bits; frame coordinates are drawn relative to (OX, OY).
constexpr int W = 640, H = 480;
constexpr int OX = 320, OY = 360;  // where the frame's owner stands

// The overlay colours are given in 565; on a 555 screen they are converted
// as the game converts images.
bool g_b565 = true;

// Going from 565 to 555 shifts red and green down one bit, which drops green's lowest bit, and
// leaves blue as it is: 0x07E0, full green, becomes 0x03E0, and 0xFFFF becomes 0x7FFF.
uint16_t OnScreen(uint16_t v565)
{
    return g_b565 ? v565 : static_cast<uint16_t>(((v565 >> 1) & 0x7FE0) | (v565 & 0x1F));
}

// Points off the canvas are dropped, so overlays that reach past the edge need no clipping by
// their callers.
void Plot(std::vector<uint16_t>& c, int x, int y, uint16_t v)
{
    if (x >= 0 && y >= 0 && x < W && y < H)
        c[static_cast<std::size_t>(y) * W + x] = OnScreen(v);
}

// RRGGBB (six hex digits) as a COLORREF 0x00BBGGRR.
bool ParseTint(const std::string& s, uint32_t* bgr)
{
    // Only exactly six hex digits pass, so strtoul always reads them whole. For example "ff8000"
    // gives rgb 0xFF8000, and swapping the outer bytes gives 0x000080FF.
    if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const uint32_t rgb = static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
    *bgr = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

// Draws an outline that includes both corner rows and columns. It expects l <= r, which is why the
// callers sort the two mirrored x values with min and max.
void Frame(std::vector<uint16_t>& c, int l, int t, int r, int b, uint16_t v)
{
    for (int x = l; x <= r; ++x) {
        Plot(c, x, t, v);
        Plot(c, x, b, v);
    }
    for (int y = t; y <= b; ++y) {
        Plot(c, l, y, v);
        Plot(c, r, y, v);
    }
}

// An animation is named by every action slot whose map entry points at it: slot 0 prints as "(no
// action)", and an animation that no slot points at prints "(overwritten name)". motion packs two
// signed 16-bit offsets, x in the low half and y in the high half, so 0xFFFE0003 prints as (3,-2).
// A piece whose image the manager cannot find prints "[bad]".
void List(CGSprManager& m, SSprSet* set)
{
    std::printf("images %u, animations %u\n", set->nImages, set->nAnims);
    for (uint32_t a = 0; a < set->nAnims; ++a) {
        std::string names;
        for (int k = 0; k < SPR_ACTION_COUNT; ++k)
            if (set->actionMap[k] == static_cast<int16_t>(a))
                names += std::string(names.empty() ? "" : ", ") + (k == 0 ? "(no action)" : ACTION_NAME[k]);
        const SSprAnim& anim = set->pAnims[a];
        std::printf("anim %u  %s  sequences %d\n", a, names.empty() ? "(overwritten name)" : names.c_str(), anim.nSeqs);
        for (int s = 0; s < anim.nSeqs; ++s) {
            const SSprSeq& seq = anim.pSeqs[s];
            std::printf("  seq %d  frames %d  delay %d  step %g\n", s, seq.nFrames, seq.nDelay, seq.fStep);
            for (int f = 0; f < seq.nFrames; ++f) {
                const SSprFrame& fr = seq.pFrames[f];
                std::printf("    frame %d  at (%d,%d)  motion (%d,%d)  body %d  attack %d  points %d  pieces %d:", f,
                            fr.x, fr.y, static_cast<int16_t>(fr.motion & 0xFFFF), static_cast<int16_t>(fr.motion >> 16),
                            fr.nBody, fr.nAttack, fr.nPoints, fr.nPieces);
                for (int p = 0; p < fr.nPieces; ++p) {
                    const SSprPiece& pc = fr.pPieces[p];
                    const SSprImage* img = m.GetImage(set, pc.image);
                    if (img != nullptr)
                        std::printf(" %d[%dx%d@%d,%d lv%d]", pc.image, img->width, img->height, img->xoff, img->yoff,
                                    pc.level);
                    else
                        std::printf(" %d[bad]", pc.image);
                }
                std::printf("\n");
            }
        }
    }
}

int Run(int argc, char** argv)
{
    std::string out, pixel = "565", tintText;
    bool flip = false;
    long long mode = 0, level = 0;
    CToolArgs args("tavu-tool sprite", USAGE);
    args.Text("-o", &out);
    args.Flag("--flip", &flip);
    args.Number("--mode", INT_MIN, INT_MAX, &mode, "a drawing mode (a whole number)");
    args.Number("--level", INT_MIN, INT_MAX, &level, "a level (a whole number)");
    args.Text("--pixel", &pixel);
    args.Text("--tint", &tintText);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    const std::vector<std::string>& pos = args.Words();
    // Option values are checked before the word count, so a bad --pixel or --tint is reported even
    // when the words are also wrong.
    if (pixel != "565" && pixel != "555")
        return args.UsageError("--pixel takes 565 or 555, not " + pixel);
    g_b565 = pixel == "565";
    const bool tint = args.Given("--tint");
    uint32_t tintColor = 0;
    if (tint && !ParseTint(tintText, &tintColor))
        return args.UsageError("--tint takes a colour RRGGBB, not " + tintText);
    if (pos.empty())
        return args.UsageError("FILE.spr is missing");
    if (pos.size() > 4)
        return args.UsageError("a word too many: " + pos[4]);
    // One word lists the file and four words render a frame. With two or three words, the message
    // counts the numbers given: "FILE.spr 0 1" reports "2 given".
    if (pos.size() != 1 && pos.size() != 4)
        return args.UsageError("a frame is named by ANIM SEQ FRAME, three numbers: " + std::to_string(pos.size() - 1) +
                               " given");
    long long frame[3] = {0, 0, 0};
    // The loop runs only in the four-word form; in the listing form frame stays all zero and is
    // never used.
    for (int k = 0; k < 3 && pos.size() == 4; ++k)
        if (!CToolArgs::ReadNumber(pos[1 + k], 0, 65535, &frame[k]))
            return args.UsageError("ANIM, SEQ and FRAME are numbers from 0 to 65535, not " + pos[1 + k]);
    if (pos.size() == 4 && out.empty())
        return args.UsageError("rendering a frame needs -o OUT.png");
    // The headless backend and the memory pool are set up before anything is loaded or drawn.
    plat::Platform::Force(plat::Backend::Headless);
    g_Memory.Init();
    CBytesFileManager pack;
    // The file is copied into an in-memory pack under a fixed name. That same name is what
    // LoadSceneSet asks for below, once g_pPackFile points at this pack.
    if (const std::string why = WhyUnreadable(pos[0]); !why.empty() || !pack.PutHostFile("Spr\\tool.spr", pos[0])) {
        std::fprintf(stderr, "sprite: cannot read %s: %s\n", pos[0].c_str(),
                     why.empty() ? "a read failed" : why.c_str());
        return 1;
    }
    g_pPackFile = &pack;
    // The game links learn the pixel format before the manager matching that format is made.
    DefaultGameLinks().m_b565 = g_b565;
    CGSprManager* m = g_b565 ? new CGSprManager : new CGSprManager555;
    if (m == nullptr)
        return 1;
    m->ResetSprList();
    m->LoadSceneSet("Spr\\tool.spr");
    SSprSet* set = m->SetOf(SCENE_SPR_SET);
    // A set that is missing, or whose nFileId is -1, counts as not loaded, and the manager's last
    // load error gives the reason.
    if (set == nullptr || set->nFileId == -1) {
        std::fprintf(stderr, "sprite: %s: %s\n", pos[0].c_str(), m->LastLoadError().c_str());
        return 1;
    }
    if (pos.size() == 1) {
        List(*m, set);
        return 0;
    }
    CSprAni ani;
    ani.m_nSet = SCENE_SPR_SET;
    ani.SetAction(static_cast<uint16_t>(frame[0]), static_cast<uint16_t>(frame[1]), static_cast<uint16_t>(frame[2]));
    ani.m_bFlip = flip ? 1 : 0;
    // SetAction leaves m_pFrame null when the file has no such animation, sequence or frame.
    if (ani.m_pFrame == nullptr) {
        std::fprintf(stderr, "sprite: no frame %s %s %s in %s\n", pos[1].c_str(), pos[2].c_str(), pos[3].c_str(),
                     pos[0].c_str());
        return 1;
    }
    std::vector<uint16_t> canvas(static_cast<std::size_t>(W) * H);
    // The background is a checkerboard of 8 by 8 squares in two greys, converted like the overlays
    // so it matches the screen format.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            canvas[static_cast<std::size_t>(y) * W + x] = OnScreen(((x / 8 + y / 8) & 1) ? 0x8410 : 0x6B4D);
    g_pCanvas = canvas.data();
    // The pitch is in bytes, at two bytes per pixel.
    g_nCanvasPitch = W * 2;
    if (tint)
        m->SetTintColor(tintColor);
    m->DrawSprite(&ani, OX, OY, static_cast<int>(mode), static_cast<int>(level), 16, 0, true);
    // Mirrors an x offset about the owner's position when flipped. A box from -10 to 20 then lands
    // at 330 and 300, which is why min and max pick the left and right edges.
    auto mx = [&](int x) { return flip ? OX - x : OX + x; };
    SSprBox* boxes = nullptr;
    int n = GetBodyBoxes(&ani, &boxes);
    // Body boxes are outlined in 565 green (0x07E0); the same boxes pointer is reused for the
    // attack boxes drawn next in red (0xF800).
    for (int i = 0; i < n; ++i)
        Frame(canvas, std::min(mx(boxes[i].left), mx(boxes[i].right)), OY + boxes[i].upper,
              std::max(mx(boxes[i].left), mx(boxes[i].right)), OY + boxes[i].lower, 0x07E0);
    n = GetAttackBoxes(&ani, &boxes);
    for (int i = 0; i < n; ++i)
        Frame(canvas, std::min(mx(boxes[i].left), mx(boxes[i].right)), OY + boxes[i].upper,
              std::max(mx(boxes[i].left), mx(boxes[i].right)), OY + boxes[i].lower, 0xF800);
    SSprPoint* pts = nullptr;
    n = GetAnchorPoints(&ani, &pts);
    // Each anchor point is a yellow cross 7 pixels wide and 7 high.
    for (int i = 0; i < n; ++i)
        for (int d = -3; d <= 3; ++d) {
            Plot(canvas, mx(pts[i].x) + d, OY + pts[i].y, 0xFFE0);
            Plot(canvas, mx(pts[i].x), OY + pts[i].y + d, 0xFFE0);
        }
    // The drawing point at (OX, OY) is a white cross 11 pixels wide, drawn last so it stays on
    // top.
    for (int d = -5; d <= 5; ++d) {
        Plot(canvas, OX + d, OY, 0xFFFF);
        Plot(canvas, OX, OY + d, 0xFFFF);
    }
    // Cleared once drawing is done, so no global still points at the canvas after this function
    // returns.
    g_pCanvas = nullptr;
    std::string error;
    if (!CPngWriter::Write(out, canvas.data(), W, H, W, g_b565, &error)) {
        std::fprintf(stderr, "sprite: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Constructed during static initialisation, this puts "sprite" in the name-ordered command list.
static ToolCommand s_sprite{"sprite", "list a .spr file or render one frame to PNG", &Run};
