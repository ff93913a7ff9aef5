#pragma once
// Font files: the ones a program adds (AddFontResource) and the system's
// Korean fonts from fonts-nanum, which stand in for the faces the game names
// ("굴림" and every other sans face: NanumGothic; "Times New Roman" and the
// serif faces: NanumMyeongjo).
#include <string>
#include <string_view>

namespace plat {

class FontResources {
public:
    // True when the file is a font this layer can read; it is then found by
    // its family name.
    static bool Add(const std::string& hostPath);
    // True when the file had been added (and is now forgotten).
    static bool Remove(const std::string& hostPath);
    // The file for a face: an added font of that family, else the stand-in;
    // "" when no font file exists at all.
    static std::string FileFor(std::string_view face, bool bold);
};

}  // namespace plat
