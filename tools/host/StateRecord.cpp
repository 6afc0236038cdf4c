/*
 * Converts the reverb's six-float settings record to and from the front of a component state:
 * readFrom parses it field by field, toBytes serializes it, and writeInto patches it into an
 * existing state.
 */
#include "StateRecord.h"

StateRecord StateRecord::readFrom (const juce::MemoryBlock& state)
{
    juce::MemoryInputStream stream (state, false);
    StateRecord record;
    record.roomSize = stream.readFloat();
    record.width = stream.readFloat();
    record.damping = stream.readFloat();
    record.wetLevel = stream.readFloat();
    record.dryLevel = stream.readFloat();
    // A stored 0.0 or -0.0 compares equal to 0.0f and reads as off; anything else is on.
    record.enabled = stream.readFloat() != 0.0f;
    return record;
}

juce::MemoryBlock StateRecord::toBytes() const
{
    juce::MemoryBlock bytes;
    {
        // The inner scope ends the stream before returning, which trims the block to the 24 bytes
        // written.
        juce::MemoryOutputStream stream (bytes, false);
        stream.writeFloat (roomSize);
        stream.writeFloat (width);
        stream.writeFloat (damping);
        stream.writeFloat (wetLevel);
        stream.writeFloat (dryLevel);
        stream.writeFloat (enabled ? 1.0f : 0.0f);
    }
    return bytes;
}

void StateRecord::writeInto (juce::MemoryBlock& state) const
{
    // A state too short to hold the record is replaced entirely by a bare record; a longer one
    // keeps everything after its first 24 bytes.
    if (state.getSize() < sizeInBytes)
        state = toBytes();
    else
        state.copyFrom (toBytes().getData(), 0, sizeInBytes);
}

juce::String StateRecord::describe() const
{
    return "room size " + juce::String (roomSize) + ", width " + juce::String (width)
         + ", damping " + juce::String (damping) + ", wet " + juce::String (wetLevel)
         + ", dry " + juce::String (dryLevel) + ", " + (enabled ? "on" : "off");
}
