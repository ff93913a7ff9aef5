#pragma once
// A compiled code written back as script source, one line per top-level
// command: what "tavu-tool compile --dump" prints.  The text compiles back
// into the same code as long as every block holds at least one command and no
// line or command grows past the compiler's limits (a file may hold both).
#include <string>

class CAICode;
class CAICommand;

std::string FormatAIScriptCode(const CAICode& code);
// One command in source form ("wait:10", "if:(rnd:50),(attack:1)").
std::string FormatAIScriptCommand(const CAICommand& command);
