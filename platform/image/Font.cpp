/*
 * Loads a FreeType face for a face name, weight and height, and renders its glyphs to 8-bit
 * coverage on demand. Create resolves the file through FontResources, sizes the face and works out
 * the cell metrics. GetGlyph renders each character once and keeps it in a per-font cache, and
 * Measure adds up the advances it returns. A process-wide count of live fonts rises in Create and
 * falls in the destructor.
 */
#include "platform/image/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <unordered_map>

#include "platform/image/FontResources.h"

namespace plat {

namespace {

int g_liveFonts = 0;

FT_Library Library()
{
    // One FreeType library is made on first use and kept for the whole process; a failed init is
    // remembered as null, so every later Create fails too.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

// Rounds 26.6 fixed point to the nearest pixel: 1000 (15.625 pixels) gives 16.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    bool embolden = false;
    std::unordered_map<char32_t, Glyph> glyphs;
};

Font* Font::Create(int height, int weight, const char* faceName)
{
    FT_Library lib = Library();
    if (lib == nullptr)
        return nullptr;
    const bool bold = weight >= 600;
    std::string file = FontResources::FileFor(faceName != nullptr ? faceName : "", bold);
    if (file.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0)
        return nullptr;
    FT_Size_RequestRec req{};
    if (height < 0) {
        req.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        // A negative height is the character height: -13 asks for a nominal 13-pixel size, 832 in
        // 26.6 units.
        req.height = static_cast<FT_Long>(-static_cast<int64_t>(height)) * 64;
    } else {
        req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        req.height = static_cast<FT_Long>(height == 0 ? 16 : height) * 64;
    }
    // Either kind of request is capped at 1000 pixels.
    if (req.height > 1000 * 64)
        req.height = 1000 * 64;
    if (FT_Request_Size(face, &req) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    Font* f = new Font;
    f->m_impl = std::make_unique<Impl>();
    f->m_impl->face = face;
    // Emboldening is synthetic and is used only when bold was asked for and the loaded face is not
    // itself bold.
    f->m_impl->embolden = bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    f->m_ascent = Round26(face->size->metrics.ascender);
    // The descender is negative, so this is ascent plus descent; a positive requested height then
    // replaces it exactly.
    f->m_cell = f->m_ascent - Round26(face->size->metrics.descender);
    if (height > 0)
        f->m_cell = height;
    f->m_weight = weight;
    f->m_file = file;
    ++g_liveFonts;
    return f;
}

Font::~Font()
{
    if (m_impl && m_impl->face != nullptr)
        FT_Done_Face(m_impl->face);
    --g_liveFonts;
}

int Font::LiveCount() { return g_liveFonts; }

const Font::Glyph& Font::GetGlyph(char32_t c)
{
    auto it = m_impl->glyphs.find(c);
    if (it != m_impl->glyphs.end())
        return it->second;
    Glyph g;
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, c);
    // A character the face lacks is drawn as '?', except space, which keeps glyph index 0.
    if (index == 0 && c != U' ')
        index = FT_Get_Char_Index(face, U'?');
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
        FT_GlyphSlot slot = face->glyph;
        if (m_impl->embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_Embolden(&slot->outline, face->size->metrics.y_ppem * 4);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            g.alpha.resize(static_cast<size_t>(g.width) * g.rows);
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                    g.alpha[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
        }
        g.advance = Round26(slot->advance.x);
        if (m_impl->embolden)
            g.advance += 1;
    }
    // A glyph that failed to load is cached too, empty with advance 0; references to cached glyphs
    // stay valid, because unordered_map keeps element addresses across rehashing.
    return m_impl->glyphs.emplace(c, std::move(g)).first->second;
}

Size Font::Measure(const std::u32string& text)
{
    int cx = 0;
    for (char32_t c : text)
        cx += GetGlyph(c).advance;
    return {cx, m_cell};
}

}  // namespace plat
