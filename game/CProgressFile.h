#pragma once
// The progress file "Ovlt.ssv" in the program folder: one signed decimal
// number as text, the packed progress value whose byte d holds the highest
// chapter unlocked at difficulty d (0 Easy, 1 Normal, 2 Hard).
//
// Reading takes the first number after any leading blanks; text that holds
// no number leaves the value as it was, and so does a number that the 32-bit
// value does not hold either as "%d" writes it or as unsigned (below -2^31,
// above 2^32 - 1): it is damage, never read by its low bits.  A missing file is created holding "0".  The file is
// always replaced as a whole, so a failed write keeps the old progress.
#include <cstddef>
#include <cstdint>
#include <string>

class CProgressFile {
public:
    // Chapters 0..LAST_CHAPTER exist; a stored byte above it counts as it.
    static constexpr int LAST_CHAPTER = 8;

    enum class Result {
        Read,      // a number was read into the value
        NoNumber,  // the file holds no number: the value is unchanged
        Created,   // there was no file: it now holds "0", the value is 0
        Unusable,  // no file could be read or created: the value is 0
    };

    // The number at the start of bytes (after blanks) into value; false,
    // value untouched, when there is none.
    static bool Parse(const uint8_t* bytes, std::size_t size, uint32_t& value);
    // Reads the file at hostPath into value as above.
    static Result Load(const std::string& hostPath, uint32_t& value);
    // Replaces the file with the value as "%d" text, no line end.
    static bool Save(const std::string& hostPath, uint32_t value);

    // Two progress values as one: each byte the higher of the two, so no
    // chapter reached is lost.
    static uint32_t Merge(uint32_t a, uint32_t b);

    // The highest chapter unlocked at a difficulty, 0..LAST_CHAPTER; a
    // difficulty outside 0..2 has only the first chapter.
    static int Chapter(uint32_t progress, int difficulty);

    static constexpr const char* FILE_NAME = "Ovlt.ssv";
    // FILE_NAME in the program folder, in host form.
    static std::string ProgramFolderPath();
};
