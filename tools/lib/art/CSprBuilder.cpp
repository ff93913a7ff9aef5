/*
 * Serialises sprite data into one byte buffer: a block of images (each a small header plus its
 * encoded rows), then a nested table of animations, sequences and frames with their boxes, points
 * and image pieces. Callers fill images through AddImage, which hands back each image's index, and
 * build anims whose frame pieces refer to those indices; Build then walks both vectors once and
 * writes every record in order. Multi-byte values go out least significant byte first, and every
 * record after the image block opens with the same filler word.
 */
#include "tools/lib/art/CSprBuilder.h"

#include <cstring>

namespace {
// Writes the low 16 bits of v, low byte first; 0x1234 gives 0x34 then 0x12, and a negative int16
// field gives its two's-complement bits, so -1 becomes 0xFF 0xFF.
void Put16(std::vector<uint8_t>& o, int v)
{
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes the float's raw bit pattern, not a converted integer; memcpy is the well-defined way to
// read those bits.
void PutF(std::vector<uint8_t>& o, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(o, u);
}
// Writes the fixed filler word that opens each animation, sequence, frame, box, point and piece
// record below.
void Skip4(std::vector<uint8_t>& o) { Put32(o, 0xCDCDCDCDu); }
}  // namespace

// Each index becomes one frame holding a single piece at level 0 with no boxes, points or motion.
// For {3, 5} the sequence has two frames showing image 3 and then image 5, and step keeps its
// default of 1.0f.
CSprBuilder::Seq CSprBuilder::ImageSeq(const std::vector<int>& images, int16_t delay)
{
    Seq s;
    s.delay = delay;
    for (int i : images) {
        Frame f;
        f.pieces.push_back({static_cast<int16_t>(i), 0});
        s.frames.push_back(f);
    }
    return s;
}

std::vector<uint8_t> CSprBuilder::Square(int size, uint16_t colour)
{
    CRlePicture pic(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pic.Set(x, y, colour);
    CSprBuilder b;
    // AddImage runs while the braced list is being built, so the image is already stored at index
    // 0 before the anim is added.
    b.anims.push_back({"Stand", {ImageSeq({b.AddImage(pic, 0, 0)})}});
    return b.Build();
}

int CSprBuilder::AddImage(const CRlePicture& pic, int16_t xoff, int16_t yoff)
{
    Image img;
    img.width = static_cast<uint16_t>(pic.Width());
    img.height = static_cast<uint16_t>(pic.Height());
    img.xoff = xoff;
    img.yoff = yoff;
    img.rows = pic.EncodeRows();
    return AddImage(std::move(img));
}

int CSprBuilder::AddImage(Image img)
{
    images.push_back(std::move(img));
    // Indices count from 0 in the order of addition, which is also the order Build writes the
    // images, so a piece's image value picks out the matching record.
    return static_cast<int>(images.size()) - 1;
}

std::vector<uint8_t> CSprBuilder::Build() const
{
    std::vector<uint8_t> o;
    // The file starts with the image count and then header2, written as given.
    Put32(o, static_cast<uint32_t>(images.size()));
    Put32(o, header2);
    for (const Image& img : images) {
        Put16(o, img.height);
        Put16(o, img.width);
        Put16(o, img.xoff);
        Put16(o, img.yoff);
        // The length counts the zero word written just below plus the encoded rows, so 100 bytes
        // of rows gives 104.
        Put32(o, static_cast<uint32_t>(4 + img.rows.size()));
        Put32(o, 0);
        Put32(o, 0);  // the data's unused first word
        o.insert(o.end(), img.rows.begin(), img.rows.end());
    }
    Skip4(o);
    Put16(o, 0);
    // After the images comes the animation table header, which holds the number of anims.
    Put16(o, static_cast<int>(anims.size()));
    Put32(o, 0);
    Put32(o, 0);
    for (const Anim& a : anims) {
        Skip4(o);
        Put16(o, static_cast<int>(a.seqs.size()));
        Put16(o, 0);
        Put32(o, 0);
        Put32(o, 0);
        // The name field is always 32 bytes. strncpy copies at most 31 characters into the zeroed
        // array, so a terminating zero always follows; longer names are cut short and shorter ones
        // are padded with zeros.
        char name[32] = {};
        std::strncpy(name, a.name.c_str(), sizeof name - 1);
        o.insert(o.end(), name, name + 32);
        for (const Seq& s : a.seqs) {
            Skip4(o);
            Put16(o, static_cast<int>(s.frames.size()));
            Put16(o, s.delay);
            Put32(o, 0);
            Put32(o, 0);
            PutF(o, s.step);
            for (const Frame& f : s.frames) {
                Skip4(o);
                Put16(o, f.x);
                Put16(o, f.y);
                // Counts go out as body then attack, but the records below are written attack
                // first and then body, so a reader must take them in that order.
                Put16(o, static_cast<int>(f.body.size()));
                Put16(o, static_cast<int>(f.attack.size()));
                Put16(o, static_cast<int>(f.points.size()));
                Put16(o, static_cast<int>(f.pieces.size()));
                Put32(o, 0xDEADBEEFu);  // replaced by the word after the record
                for (int i = 0; i < 4; ++i)
                    Put32(o, 0);
                Put32(o, 0);
                Skip4(o);
                Put16(o, f.dx);
                Put16(o, f.dy);
                // Each box record is 12 bytes: the filler word, then left, right, lower and upper.
                for (const Box& b : f.attack) {
                    Skip4(o);
                    Put16(o, b.left);
                    Put16(o, b.right);
                    Put16(o, b.lower);
                    Put16(o, b.upper);
                }
                for (const Box& b : f.body) {
                    Skip4(o);
                    Put16(o, b.left);
                    Put16(o, b.right);
                    Put16(o, b.lower);
                    Put16(o, b.upper);
                }
                for (const Point& p : f.points) {
                    Skip4(o);
                    Put16(o, p.x);
                    Put16(o, p.y);
                }
                // Each piece record is 12 bytes: the filler word, the 16-bit image index, one
                // level byte and five zero bytes.
                for (const Piece& p : f.pieces) {
                    Skip4(o);
                    Put16(o, p.image);
                    o.push_back(p.level);
                    for (int i = 0; i < 5; ++i)
                        o.push_back(0);
                }
            }
        }
    }
    return o;
}
