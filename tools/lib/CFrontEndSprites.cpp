/*
 * Draws the front-end sprite sets in code: each picture is painted on a CRlePicture, added to a
 * CSprBuilder at an anchor, and grouped into named animations whose sequences hold one image per
 * frame. Backdrop, Label and Figure are shared painters; Loading, Main and Option each assemble
 * one set and return the bytes from Build.
 */
#include "tools/lib/CFrontEndSprites.h"

#include "tools/lib/CRlePicture.h"
#include "tools/lib/CSprBuilder.h"

namespace {

using Rgb = uint16_t;
Rgb C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

// One frame showing one image, drawn with its anchor at the drawing point.
CSprBuilder::Frame FrameOf(int image)
{
    CSprBuilder::Frame f;
    f.pieces.push_back({static_cast<int16_t>(image), 0});
    return f;
}

// Each image becomes a one-piece frame in list order, and the delay is stored on the sequence as
// given.
CSprBuilder::Seq SeqOf(std::vector<int> images, int16_t delay = 0)
{
    CSprBuilder::Seq s;
    s.delay = delay;
    for (int i : images)
        s.frames.push_back(FrameOf(i));
    return s;
}

// A full-screen backdrop: a vertical gradient with a grid and a caption.
int Backdrop(CSprBuilder& b, Rgb top, Rgb bottom, const std::string& caption)
{
    CRlePicture p(640, 480);
    for (int y = 0; y < 480; ++y) {
        // The shade factor runs from 240/240 at row 0 to 121/240 at row 239, then jumps to 180/240
        // and climbs to 239/240 at the bottom row.
        Rgb c = y < 240 ? CRlePicture::Shade(top, 240 - y / 2, 240) : CRlePicture::Shade(bottom, 120 + y / 4, 240);
        p.FillRect(0, y, 640, 1, c);
    }
    for (int x = 0; x < 640; x += 40)
        p.FillRect(x, 0, 1, 480, CRlePicture::Shade(top, 3, 2));
    for (int y = 0; y < 480; y += 40)
        p.FillRect(0, y, 640, 1, CRlePicture::Shade(top, 3, 2));
    if (!caption.empty())
        p.Text(12, 458, caption, C(200, 200, 200), 2);
    return b.AddImage(p, 320, 240);
}

// A label box centred on its drawing point.
int Label(CSprBuilder& b, const std::string& text, Rgb ink, Rgb fill, bool frame, int scale = 2)
{
    // The text is drawn at (6, 5), leaving six pixels on each side; a scale-3 label is 7 × 3 + 10
    // = 31 pixels high.
    const int w = CRlePicture::TextWidth(text, scale) + 12;
    const int h = 7 * scale + 10;
    CRlePicture p(w, h);
    p.FillRect(0, 0, w, h, fill);
    if (frame)
        p.FrameRect(0, 0, w, h, C(255, 255, 255));
    p.Text(6, 5, text, ink, scale);
    // Halving the size puts the box centre on the drawing point; odd sizes round down.
    return b.AddImage(p, static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2));
}

// A standing figure with its feet on the drawing point; pose moves the arm
// and a frame number is written on the chest.
int Figure(CSprBuilder& b, Rgb body, int pose, int number)
{
    CRlePicture p(80, 124);
    p.FillEllipse(40, 16, 12, 13, C(240, 200, 160));                    // head
    p.FillRect(26, 30, 28, 50, body);                                    // body
    p.FillRect(28, 80, 10, 40, CRlePicture::Shade(body, 1, 2));          // legs
    p.FillRect(42, 80, 10, 40, CRlePicture::Shade(body, 1, 2));
    // Pose moves the arm's end: pose 0 ends at y 22 and pose 1 at 42 - 12 + 3 = 33; each arm line
    // is drawn twice, one pixel apart, to thicken it.
    const int armY = 34 + (pose % 4) * 8;
    p.Line(54, 34, 72, armY - 12 + pose * 3, body);                     // arm
    p.Line(55, 35, 73, armY - 11 + pose * 3, body);
    p.Line(26, 34, 10, 60, body);
    p.Outline(C(0, 0, 0));
    p.Text(33, 48, std::to_string(number % 10), C(255, 255, 255));
    // The anchor sits at the bottom centre, just under where the legs end at row 119.
    return b.AddImage(p, 40, 122);
}

}  // namespace

std::vector<uint8_t> CFrontEndSprites::Loading()
{
    CSprBuilder b;
    CRlePicture p(640, 480);
    p.FillRect(0, 0, 640, 480, C(16, 16, 40));
    // The 300×80 frame at (170, 200) is centred on (320, 240), which is also the anchor.
    p.FrameRect(170, 200, 300, 80, C(255, 200, 64));
    p.Text(320 - CRlePicture::TextWidth("LOADING", 4) / 2, 226, "LOADING", C(255, 200, 64), 4);
    const int img = b.AddImage(p, 320, 240);
    b.anims.push_back({"Loading", {SeqOf({img})}});
    return b.Build();
}

std::vector<uint8_t> CFrontEndSprites::Main()
{
    CSprBuilder b;
    const int back = Backdrop(b, C(40, 60, 140), C(20, 20, 60), "TAVU");
    b.anims.push_back({"Back", {SeqOf({back})}});

    // The title drops in over its frames and settles on the last one.
    std::vector<int> title;
    for (int f = 0; f < TITLE_FRAMES; ++f) {
        const int scale = 2 + f;
        // Every title frame is as wide as the scale-9 text, so all frames share one anchor; the
        // text grows one scale per frame and starts lower when smaller, 31 rows down at scale 2
        // and 10 at scale 9.
        const int w = CRlePicture::TextWidth("TAVU", 9) + 16;
        CRlePicture p(w, 90);
        p.Text((w - CRlePicture::TextWidth("TAVU", scale)) / 2, 10 + (9 - scale) * 3, "TAVU", C(255, 220, 80), scale);
        title.push_back(b.AddImage(p, static_cast<int16_t>(w / 2), 200));
    }
    b.anims.push_back({"Title", {SeqOf(title, 1)}});

    const char* items[4] = {"1 PLAYER", "2 PLAYERS", "OPTIONS", "QUIT"};
    for (const char* item : items) {
        const int normal = Label(b, item, C(180, 180, 200), C(30, 30, 70), false, 3);
        const int selected = Label(b, item, C(255, 255, 120), C(60, 60, 140), true, 3);
        const int confirmed = Label(b, item, C(255, 255, 255), C(200, 60, 40), true, 3);
        // Frames 0, 1 and 2 are the normal, selected and confirmed looks of one item, in an
        // animation named after it.
        CSprBuilder::Seq s = SeqOf({normal, selected, confirmed});
        b.anims.push_back({item, {s}});
    }

    const Rgb bodies[2] = {C(200, 60, 60), C(60, 120, 220)};
    // Four animations all named Reaction, their bodies alternating between the red and blue
    // colours by r & 1, each shaded.
    for (int r = 0; r < 4; ++r) {
        std::vector<int> frames;
        for (int f = 0; f < REACTION_FRAMES; ++f)
            frames.push_back(Figure(b, CRlePicture::Shade(bodies[r & 1], 5, 4), f, f));
        b.anims.push_back({"Reaction", {SeqOf(frames, 1)}});
    }
    for (int fig = 0; fig < 2; ++fig) {
        std::vector<int> frames;
        // The pose alternates between 0 and 1 while the chest number counts 0 to 3.
        for (int f = 0; f < 4; ++f)
            frames.push_back(Figure(b, bodies[fig], f % 2, f));
        b.anims.push_back({"Idle", {SeqOf(frames, 2)}});
    }

    std::vector<int> flash;
    for (int f = 0; f < FLASH_FRAMES; ++f) {
        CRlePicture p(300, 50);
        const Rgb c = CRlePicture::Shade(C(255, 255, 255), FLASH_FRAMES - f, FLASH_FRAMES);
        // Each frame's two rectangles step inward by 2 pixels sideways and 1 vertically, and fade
        // as the shade factor drops from 1 towards 1/FLASH_FRAMES.
        p.FrameRect(f * 2, f, 300 - f * 4, 50 - f * 2, c);
        p.FrameRect(f * 2 + 1, f + 1, 298 - f * 4, 48 - f * 2, c);
        flash.push_back(b.AddImage(p, 150, 25));
    }
    b.anims.push_back({"Flash", {SeqOf(flash, 1)}});
    return b.Build();
}

std::vector<uint8_t> CFrontEndSprites::Option()
{
    CSprBuilder b;
    const int back = Backdrop(b, C(40, 110, 70), C(10, 40, 20), "OPTIONS");
    b.anims.push_back({"Back", {SeqOf({back})}});

    // Each picture is a pair of sequences: normal, then current.
    // The first text of a row is its label; the choices of the difficulty
    // row sit close together and are written smaller.
    auto pairs = [&b](std::vector<const char*> texts, int choiceScale = 2) {
        std::vector<CSprBuilder::Seq> seqs;
        for (size_t i = 0; i < texts.size(); ++i) {
            const int scale = i == 0 ? 2 : choiceScale;
            seqs.push_back(SeqOf({Label(b, texts[i], C(170, 200, 170), C(20, 50, 30), false, scale)}));
            seqs.push_back(SeqOf({Label(b, texts[i], C(255, 255, 120), C(40, 110, 60), true, scale)}));
        }
        return seqs;
    };
    // Each text gives two sequences, so Difficulty has 8, Input 14 and Exit 2.
    b.anims.push_back({"Difficulty", pairs({"DIFFICULTY", "EASY", "NORMAL", "HARD"}, 1)});
    b.anims.push_back({"Music", pairs({"MUSIC", "ON", "OFF"})});
    b.anims.push_back({"Effects", pairs({"EFFECTS", "ON", "OFF"})});
    b.anims.push_back({"Input", pairs({"JOYSTICK", "1P", "KEY", "JOY", "2P", "KEY", "JOY"})});
    b.anims.push_back({"Exit", pairs({"EXIT"})});
    return b.Build();
}
