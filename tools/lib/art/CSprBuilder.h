#pragma once
// Writes .spr files by our own code: images (run-length rows, RGB 565) and
// the animation tables.  Used by the data-set builder, the tests and the
// fuzz seeds.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/art/CRlePicture.h"

class CSprBuilder {
public:
    struct Box {
        int16_t left, right, lower, upper;
    };
    struct Point {
        int16_t x, y;
    };
    struct Piece {
        int16_t image;
        uint8_t level;
    };
    struct Frame {
        int16_t x = 0, y = 0;
        int16_t dx = 0, dy = 0;  // motion
        std::vector<Box> body, attack;
        std::vector<Point> points;
        std::vector<Piece> pieces;
    };
    struct Seq {
        int16_t delay = 0;
        float step = 1.0f;
        std::vector<Frame> frames;
    };
    struct Anim {
        std::string name;
        std::vector<Seq> seqs;
    };
    struct Image {
        uint16_t width = 0, height = 0;
        int16_t xoff = 0, yoff = 0;
        std::vector<uint8_t> rows;  // run-length rows
    };

    // A sequence whose frames each show one of the images (level 0, no
    // boxes, points or motion).
    static Seq ImageSeq(const std::vector<int>& images, int16_t delay = 0);

    // Adds an image; returns its index.
    int AddImage(const CRlePicture& pic, int16_t xoff, int16_t yoff);
    int AddImage(Image img);

    std::vector<Image> images;
    std::vector<Anim> anims;
    uint32_t header2 = 0;

    std::vector<uint8_t> Build() const;

    // A sprite file of one animation "Stand" whose one frame is a square of
    // one colour with its hot spot at the top left.
    static std::vector<uint8_t> Square(int size, uint16_t colour);
};
