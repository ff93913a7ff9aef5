#pragma once
// Drawing helpers shared by the sprite files of the select scenes and the
// stage events: sequences of whole images, colour gradients, rounded panels,
// wrapped text and the faces of the story's people.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/art/CSprBuilder.h"

class CGlyphPainter;
class CRlePicture;

class CSceneArt {
public:
    // One frame per image, each drawn with its anchor at the drawing point.
    static CSprBuilder::Seq SeqOf(const std::vector<int>& images, int16_t delay = 0);
    // A vertical gradient over the whole picture.
    static void Gradient(CRlePicture& p, uint16_t top, uint16_t bottom);
    // A rounded panel, its fill lighter at the top, with a border.
    static void Panel(CRlePicture& p, int x, int y, int w, int h, uint16_t fill, uint16_t edge);
    // Splits text into lines no wider than width at the blanks.
    static std::vector<std::string> Wrap(CGlyphPainter& font, const std::string& text, int width);
    // A small mark in the 5x7 capitals with its right edge at x, top at y,
    // in a colour a little off the ground it stands on: the number of a
    // picture, for a tester to read, without catching a player's eye.
    static void Mark(CRlePicture& p, int right, int top, const std::string& text, uint16_t colour);
    // The head and shoulders of a person of the story (the speakers of the
    // stage events) filling a size x size picture, cut from the figure that
    // fights as them; the narrator is an open book.
    static CRlePicture Face(int speaker, int size);
};
