/*
 * Keeps a list of font files registered at run time with their family name and bold flag, and
 * chooses a file for a face name. A registered file of that family comes first; otherwise a serif
 * or sans file is looked for in fixed system folders, with sans as the last resort.
 */
#include "platform/image/FontResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cctype>
#include <string>
#include <vector>

#include "platform/host/HostPath.h"

namespace plat {

namespace {

struct Added {
    std::string path;
    std::string family;
    bool bold;
};

std::vector<Added>& AddedFonts()
{
    // The list is allocated once and never destroyed, so it stays usable while other static
    // objects are torn down.
    static std::vector<Added>& v = *new std::vector<Added>;
    return v;
}

// Names match when they are equally long and equal after std::tolower on each byte.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const char* const kFolders[] = {"/usr/share/fonts/truetype/nanum/", "/usr/share/fonts/nanum/",
                                "/usr/local/share/fonts/nanum/"};

// Folders are tried in order, and the first one holding either file wins; within it the wanted
// weight comes first, then regular, then bold, so a regular request with only the bold file
// present gets bold.
std::string System(const char* regular, const char* bold, bool wantBold)
{
    for (const char* dir : kFolders) {
        std::string b = std::string(dir) + bold, r = std::string(dir) + regular;
        if (wantBold && HostPath::FileExists(b))
            return b;
        if (HostPath::FileExists(r))
            return r;
        if (HostPath::FileExists(b))
            return b;
    }
    return {};
}

bool IsSerif(std::string_view face)
{
    static const char* const serif[] = {"Times New Roman", "바탕", "바탕체", "궁서", "궁서체", "Batang", "Gungsuh"};
    for (const char* s : serif)
        if (SameName(face, s))
            return true;
    return false;
}

}  // namespace

bool FontResources::Add(const std::string& path)
{
    // Each Add opens its own FreeType library only to read the family name and bold flag, then
    // closes both; Font::Create opens the file again later.
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        return false;
    FT_Face face = nullptr;
    bool ok = FT_New_Face(lib, path.c_str(), 0, &face) == 0;
    if (ok) {
        // A path added twice is listed twice, and Remove drops only the first entry.
        AddedFonts().push_back({path, face->family_name != nullptr ? face->family_name : "",
                                (face->style_flags & FT_STYLE_FLAG_BOLD) != 0});
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return ok;
}

bool FontResources::Remove(const std::string& path)
{
    auto& v = AddedFonts();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->path == path) {
            v.erase(it);
            return true;
        }
    return false;
}

std::string FontResources::FileFor(std::string_view face, bool bold)
{
    const Added* any = nullptr;
    // The first entry of the family with the same weight wins; failing that, the first of the
    // family with the other weight.
    for (const Added& a : AddedFonts())
        if (SameName(a.family, face)) {
            if (a.bold == bold)
                return a.path;
            if (any == nullptr)
                any = &a;
        }
    if (any != nullptr)
        return any->path;
    std::string f = IsSerif(face) ? System("NanumMyeongjo.ttf", "NanumMyeongjoBold.ttf", bold)
                                  : System("NanumGothic.ttf", "NanumGothicBold.ttf", bold);
    // A serif face with no serif file falls back to the sans files, and the result is "" if those
    // are missing too.
    if (f.empty())
        f = System("NanumGothic.ttf", "NanumGothicBold.ttf", bold);
    return f;
}

}  // namespace plat
