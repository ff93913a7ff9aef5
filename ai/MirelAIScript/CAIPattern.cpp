/*
 * Stores a pattern as its 16-bit number followed by its command block.
 */
#include "ai/MirelAIScript/CAIPattern.h"

#include "ai/MirelAIScript/CAIReader.h"
#include "ai/MirelAIScript/CAIWriter.h"

bool CAIPattern::Save(CAIWriter& writer) const
{
    return pCommandBlock && writer.WriteU16(m_nNumber) && pCommandBlock->Save(writer);
}

bool CAIPattern::Load(CAIReader& reader)
{
    // The old block goes first, so a failed load leaves the pattern without a block, and Save then
    // refuses it.
    pCommandBlock.reset();
    if (!reader.ReadU16(m_nNumber))
        return false;
    auto block = std::make_unique<CAICommandBlock>();
    if (!block->Load(reader))
        return false;
    pCommandBlock = std::move(block);
    return true;
}
