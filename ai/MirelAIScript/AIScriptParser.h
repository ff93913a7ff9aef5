#pragma once
// The pattern-code parser.  Texts are what remains of the source after
// blanks were dropped and the line was lower-cased.  Every function fails
// (false, -1 or null) rather than raising a box on a bad text.
#include <cstddef>
#include <string_view>

class CAICommand;
class CAICondition;
class CAIScriptObject;

// A keyword, the argument text of one command and the body of one primitive
// condition hold at most this many characters.
constexpr size_t kMaxAIScriptText = 1023;

// The length of the text up to and including the ")" that closes the first
// "(", or -1 when the text ends first or a ")" comes before the first "(".
int FindClosingBracket(std::string_view text);
// The length up to the first "," at bracket depth 0 or to the end, or -1 when
// a ")" has no "(" or a "(" is not closed.
int FindArgumentEnd(std::string_view text);
// One group's inside: a nested block (text starting with "(") or a keyword
// command "keyword:arguments".  The caller owns the result.
CAICommand* ParseCommand(std::string_view text);
// An optional "!", then "(" body ")": a primitive condition or operand
// conditions joined by "&" and "|", combined left to right.
CAICondition* ParseCondition(std::string_view text);
// "xyz:arguments" with a three-letter condition keyword.
CAICondition* ParsePrimitiveCondition(std::string_view text);
// Splits at every depth-0 "," and hands the texts to the object's Compile.
bool SplitArguments(std::string_view text, CAIScriptObject* object);
