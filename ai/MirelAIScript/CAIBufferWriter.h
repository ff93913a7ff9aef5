#pragma once
// Writes compiled code into a growing byte string (tools and tests).
#include <string>

#include "ai/MirelAIScript/CAIWriter.h"

class CAIBufferWriter : public CAIWriter {
public:
    bool Write(const void* buffer, size_t count) override
    {
        m_data.append(static_cast<const char*>(buffer), count);
        return true;
    }
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};
