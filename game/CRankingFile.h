#pragma once
// The ranking file "ranking.Dat" in the program folder: the six best
// results, best first, 16 bytes each, no header.
//
// Any bytes are accepted: a short file leaves the records it lacks at zero,
// bytes after the sixth record are ignored, and every field is kept as it
// stands (the ranking scene uses them only to choose pictures).  The file
// is replaced as a whole when saved, so a failed save keeps the old table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/SRankRecord.h"

class CRankingFile {
public:
    static constexpr int RECORDS = 6;
    static constexpr int RECORD_BYTES = 16;
    static constexpr int FILE_BYTES = RECORDS * RECORD_BYTES;
    using Bytes = std::array<uint8_t, FILE_BYTES>;

    // The records in the first FILE_BYTES of bytes; those it lacks are zero.
    static void Decode(const uint8_t* bytes, std::size_t size, SRankRecord out[RECORDS]);
    static Bytes Encode(const SRankRecord in[RECORDS]);

    // Reads the file, creating it empty when there is none.  False when it
    // can be neither read nor created; out is then all zero.
    static bool Load(const std::string& hostPath, SRankRecord out[RECORDS]);
    // Replaces the file with the six records; false when that failed (the
    // old file is then unchanged).
    static bool Save(const std::string& hostPath, const SRankRecord in[RECORDS]);

    static constexpr const char* FILE_NAME = "ranking.Dat";
    // FILE_NAME in the program folder, in host form.
    static std::string ProgramFolderPath();
};
