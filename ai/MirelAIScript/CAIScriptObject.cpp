/*
 * Default behaviour for script objects: Compile accepts only zero arguments, Save and Load succeed
 * with no data, FormatArguments appends nothing.
 */
#include "ai/MirelAIScript/CAIScriptObject.h"

bool CAIScriptObject::Compile(const char* const*, int count) { return count == 0; }
bool CAIScriptObject::Save(CAIWriter&) const { return true; }
bool CAIScriptObject::Load(CAIReader&) { return true; }
void CAIScriptObject::FormatArguments(std::string&) const {}
