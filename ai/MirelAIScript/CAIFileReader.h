#pragma once
// Reads a compiled-code file.  Paths may use the game's "\" separators.
#include <cstdio>

#include "ai/MirelAIScript/CAIReader.h"

class CAIFileReader : public CAIReader {
public:
    CAIFileReader() = default;
    CAIFileReader(const CAIFileReader&) = delete;
    CAIFileReader& operator=(const CAIFileReader&) = delete;
    ~CAIFileReader();

    // Opens an existing file for reading; false when it cannot.
    bool Open(const char* path);
    void Close();
    bool Read(void* buffer, size_t count) override;

private:
    std::FILE* m_pFile = nullptr;
};
