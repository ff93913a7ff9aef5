/*
 * Turns source text into command and condition objects. ParseCommand looks a keyword up in the
 * command table and creates the object by id. SplitArguments then cuts the argument text at
 * depth-0 commas and hands the pieces to Compile under a number check; a text starting with "("
 * becomes a command block instead. ParseCondition handles the bracketed, optionally negated forms,
 * recursing once per operand under a nesting guard, and falls back to ParsePrimitiveCondition for
 * a three-letter keyword.
 */
#include "ai/MirelAIScript/AIScriptParser.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/MirelAIScript/AIScriptAssert.h"
#include "ai/MirelAIScript/AIScriptNumber.h"
#include "ai/MirelAIScript/CAICommandBlock.h"
#include "ai/MirelAIScript/CAICondLogic.h"
#include "ai/MirelAIScript/CAICondNot.h"
#include "ai/MirelAIScript/CAINestingGuard.h"
#include "ai/MirelAIScript/SAICommandKeyword.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"

// For "(a(b))&(c)" the depth runs 1, 2, 1, 0 and the result is 6, the length of "(a(b))".
int FindClosingBracket(std::string_view text)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            if (depth == 0)
                return -1;  // a ")" before the first "("
            if (--depth == 0)
                return static_cast<int>(i + 1);
        }
    }
    return -1;
}

// For "1,(2,3)" the result is 1; for "(2,3)" the comma sits at depth 1, so the result is 5, the
// whole length.
int FindArgumentEnd(std::string_view text)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0)
                return -1;
            --depth;
        } else if (c == ',' && depth == 0) {
            return static_cast<int>(i);
        }
    }
    return depth == 0 ? static_cast<int>(text.size()) : -1;
}

bool SplitArguments(std::string_view text, CAIScriptObject* object)
{
    if (object == nullptr)
        return false;
    // A number beyond what its field holds fails the compile, whatever the
    // object made of it.
    CAINumberCheck numbers;
    if (text.empty())
        return object->Compile(nullptr, 0) && numbers.AllFit();
    std::vector<std::string> texts;
    std::vector<const char*> from;
    for (;;) {
        int n = FindArgumentEnd(text);
        if (n < 0)
            return false;
        texts.emplace_back(text.substr(0, static_cast<size_t>(n)));
        // Each piece's start in the source text is kept so Copied can map a damaged number in the
        // copy back to it.
        from.push_back(text.data());
        // Only a piece that ends the text stops the loop; a trailing "," therefore adds one more,
        // empty piece.
        if (static_cast<size_t>(n) == text.size())
            break;
        text.remove_prefix(static_cast<size_t>(n) + 1);  // past the ","
    }
    std::vector<const char*> args;
    args.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        args.push_back(texts[i].c_str());
        // The c_str pointers stay valid because texts no longer grows once the loop has finished.
        numbers.Copied(texts[i].c_str(), texts[i].size(), from[i]);
    }
    // The compile fails if any argument overflowed, even when Compile itself succeeded.
    return object->Compile(args.data(), static_cast<int>(args.size())) && numbers.AllFit();
}

CAICommand* ParseCommand(std::string_view text)
{
    if (!text.empty() && text.front() == '(') {
        auto block = std::make_unique<CAICommandBlock>();
        return block->Parse(text) ? block.release() : nullptr;
    }
    size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return nullptr;
    std::string_view keyword = text.substr(0, colon);
    std::string_view arguments = text.substr(colon + 1);
    if (keyword.size() > kMaxAIScriptText || arguments.size() > kMaxAIScriptText)
        return nullptr;
    const SAICommandKeyword* row = nullptr;
    for (int i = 0; i < g_nAICommandKeywords; ++i)
        if (keyword == g_AICommandKeywords[i].name) {
            row = &g_AICommandKeywords[i];
            break;
        }
    if (row == nullptr || row->id > 0xFFFF)
        return nullptr;
    std::unique_ptr<CAICommand> command(CAICommand::Create(static_cast<uint16_t>(row->id)));
    if (!command || !SplitArguments(arguments, command.get()))
        return nullptr;
    return command.release();
}

CAICondition* ParsePrimitiveCondition(std::string_view text)
{
    // Four characters is the least accepted: the three-letter keyword and the ":".
    if (text.size() < 4 || text.size() > kMaxAIScriptText)
        return nullptr;
    std::string_view keyword = text.substr(0, 3);
    const SAIConditionKeyword* row = nullptr;
    for (int i = 0; i < g_nAIConditionKeywords; ++i)
        if (keyword == std::string_view(g_AIConditionKeywords[i].name, strnlen(g_AIConditionKeywords[i].name, 4))) {
            row = &g_AIConditionKeywords[i];
            break;
        }
    if (row == nullptr || row->id > 0xFFFF || text[3] != ':')
        return nullptr;
    std::unique_ptr<CAICondition> condition(CAICondition::Create(static_cast<uint16_t>(row->id)));
    if (!condition || !SplitArguments(text.substr(4), condition.get()))
        return nullptr;
    return condition.release();
}

CAICondition* ParseCondition(std::string_view text)
{
    // The guard bounds the recursion depth; each nested operand takes one more level.
    CAINestingGuard level;
    if (!level.Ok() || text.empty())
        return nullptr;
    bool negate = text.front() == '!';
    if (negate)
        text.remove_prefix(1);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return nullptr;
    std::string_view inside = text.substr(1, text.size() - 2);

    std::unique_ptr<CAICondition> result;
    // An inside starting with "(" or "!" is a list of operands; anything else is a single
    // primitive condition.
    if (!inside.empty() && (inside.front() == '(' || inside.front() == '!')) {
        // Operands joined by "&" and "|", combined left to right.
        int32_t logic = -1;
        while (!inside.empty()) {
            int n = FindClosingBracket(inside);
            if (n < 0)
                return nullptr;
            std::unique_ptr<CAICondition> operand(ParseCondition(inside.substr(0, static_cast<size_t>(n))));
            if (!operand)
                return nullptr;
            if (!result) {
                result = std::move(operand);
            } else {
                // An operator is always read before a second operand, since any other character
                // returns null above.
                if (!AI_ASSERT(logic != -1, "nLogic != -1", "mirelaiscriptcompiler"))
                    return nullptr;
                // There is no precedence: "(a)|(b)&(c)" becomes (a or b) and c.
                result = std::make_unique<CAICondLogic>(result.release(), operand.release(), logic);
            }
            inside.remove_prefix(static_cast<size_t>(n));
            if (inside.empty())
                break;
            if (inside.front() == '&')
                logic = CAICondLogic::kAnd;
            else if (inside.front() == '|')
                logic = CAICondLogic::kOr;
            else
                return nullptr;
            inside.remove_prefix(1);  // a trailing operator is ignored
        }
    } else {
        result.reset(ParsePrimitiveCondition(inside));
    }
    if (!result)
        return nullptr;
    // The "!" wraps the whole combined result, not only the first operand.
    if (negate)
        return new CAICondNot(result.release());
    return result.release();
}
