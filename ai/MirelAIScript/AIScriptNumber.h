#pragma once
// Numbers in script arguments, read the way the C library's atoi and atof
// read them: leading white space, an optional sign, digits; anything else
// ends the number and no digits give 0.  Integers saturate at the 32-bit
// range instead of overflowing.
#include <cstdint>
#include <string>

int32_t AIScriptAtoi(const char* text);
float AIScriptAtof(const char* text);

// Formatting for source dumps: a float that reads back to the same value.
std::string AIScriptFormatFloat(float value);
