#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>

// The bytes a host stores for one instance: the plug-in's record, then the
// block JUCE's VST3 client appends (an int64 zero, its value tree, the tree's
// size as int64, then the name below), built by hand so tests can damage any part.
namespace StoredState
{
    constexpr const char* privateDataName = "JUCEPrivateData";

    // `zeroBytes` zeros in front of `block`, and `announcedSize` in place of its size.
    inline juce::MemoryBlock withPrivateBlock (const juce::MemoryBlock& record, const juce::MemoryBlock& block,
                                               juce::int64 announcedSize, int zeroBytes = 8)
    {
        juce::MemoryOutputStream stream;
        stream << record;

        for (int i = 0; i < zeroBytes; ++i)
            stream.writeByte (0);

        stream << block;
        stream.writeInt64 (announcedSize);
        stream.write (privateDataName, std::strlen (privateDataName));
        return stream.getMemoryBlock();
    }

    inline juce::MemoryBlock withPrivateBlock (const juce::MemoryBlock& record, const juce::MemoryBlock& block)
    {
        return withPrivateBlock (record, block, static_cast<juce::int64> (block.getSize()));
    }

    inline juce::MemoryBlock bytesOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream stream;
        tree.writeToStream (stream);
        return stream.getMemoryBlock();
    }

    // The block JUCE's client writes: its bypass switch alone.
    inline juce::MemoryBlock bypassBlock (bool bypassed)
    {
        return bytesOf (juce::ValueTree (privateDataName, { { "Bypass", bypassed } }));
    }
}
