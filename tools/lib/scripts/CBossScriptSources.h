#pragma once
// The bosses' AI scripts of the data set: which source file and which
// compiled-code file each boss class loads.  A numbered class loads source
// "<Word><n>.txt" (n = 1 to 4: difficulty + 1, one more with two players)
// and compiled file "res\<first + n - 1>.dat"; the two heroes fought as
// bosses have one source and one compiled file each.
#include <string>
#include <string_view>
#include <vector>

class CBossScriptSources {
public:
    struct SFile {
        std::string source;  // "Quen3.txt", in the program folder
        int fileNumber;      // its compiled file "res\<fileNumber>.dat"
        int type;            // the boss class's entity type number
        int slot;            // the class's script slot
        int hitPoints;       // the life its phases are tuned for
    };

    // Every script of every boss class, by compiled file number (0 to 29).
    static const std::vector<SFile>& Files();
    // The bytes of a shipped source; empty when there is none by that name.
    static std::string_view Text(std::string_view source);
    // The compiled file's name in the program folder, "res\12.dat".
    static std::string CompiledName(int fileNumber);
};
