#pragma once
// Writes a compiled-code file.  Paths may use the game's "\" separators.
#include <cstdio>

#include "ai/MirelAIScript/CAIWriter.h"

class CAIFileWriter : public CAIWriter {
public:
    CAIFileWriter() = default;
    CAIFileWriter(const CAIFileWriter&) = delete;
    CAIFileWriter& operator=(const CAIFileWriter&) = delete;
    ~CAIFileWriter();

    // Creates or truncates the file; false when it cannot.
    bool Open(const char* path);
    // Flushes and closes; false when the data could not be written out.
    bool Close();
    bool Write(const void* buffer, size_t count) override;
    // The system's error number of the last step that failed (0: none).
    int LastError() const { return m_nError; }

private:
    std::FILE* m_pFile = nullptr;
    int m_nError = 0;
};
