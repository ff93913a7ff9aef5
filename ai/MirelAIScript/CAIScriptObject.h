#pragma once
// The part of every command and condition that the compiler and the
// compiled-code files talk to.
#include <string>

class CAIReader;
class CAIWriter;

class CAIScriptObject {
public:
    virtual ~CAIScriptObject() = default;

    // Takes the argument texts of one keyword group; the default accepts
    // exactly zero arguments.
    virtual bool Compile(const char* const* args, int count);
    // Writes and reads the object's own data; the defaults have none.
    virtual bool Save(CAIWriter& writer) const;
    virtual bool Load(CAIReader& reader);
    // Appends the arguments in source form (for dumps); the default has none.
    virtual void FormatArguments(std::string& out) const;
};
