#pragma once
// A text position for the screen layer's debug line.
#include <cstdint>

class CTextAttr {
public:
    CTextAttr() = default;
    CTextAttr(int16_t x, int16_t y) : m_nX(x), m_nY(y) {}
    virtual ~CTextAttr() = default;

    int16_t m_nX = 10;
    int16_t m_nY = 10;
};
