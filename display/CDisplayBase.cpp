/*
 * Only the capture palette, which has no member initialiser, is zeroed here.
 */
#include "display/CDisplayBase.h"

#include <cstring>

CDisplayBase::CDisplayBase() { std::memset(m_CapturePalette, 0, sizeof m_CapturePalette); }

CDisplayBase::~CDisplayBase() = default;
