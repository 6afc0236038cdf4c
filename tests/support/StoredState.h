#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstring>
#include <initializer_list>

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

    // Little-endian 32-bit floats, one after the other: a state record in
    // the plug-in's field order (room size, width, damping, wet, dry, switch).
    inline juce::MemoryBlock record (std::initializer_list<float> values)
    {
        juce::MemoryOutputStream stream;

        for (const auto value : values)
            stream.writeFloat (value);

        return stream.getMemoryBlock();
    }

    // Settings unlike the defaults, bypass engaged: an instance set to these
    // shows whether a refused state changed anything.
    inline juce::MemoryBlock settled()
    {
        return withPrivateBlock (record ({ 0.9f, 0.1f, 0.8f, 0.3f, 0.6f, 1.0f }), bypassBlock (true));
    }

    // A value tree in stream form written byte by byte, so that damage can be
    // placed exactly. Names go in as the bytes given, malformed UTF-8 included.
    class TreeBytes
    {
    public:
        TreeBytes& name (const char* bytes) { stream.write (bytes, std::strlen (bytes) + 1); return *this; }
        TreeBytes& count (int value) { stream.writeCompressedInt (value); return *this; }
        TreeBytes& value (const juce::var& v) { v.writeToStream (stream); return *this; }

        TreeBytes& raw (std::initializer_list<int> bytes)
        {
            for (const auto byte : bytes)
                stream.writeByte (static_cast<char> (byte));

            return *this;
        }

        // `levels` trees, each the only child of the one before.
        TreeBytes& nested (int levels)
        {
            for (int level = 1; level < levels; ++level)
                name ("a").count (0).count (1);

            return name ("a").count (0).count (0);
        }

        // A root holding `numProperties` properties with distinct names.
        TreeBytes& withProperties (int numProperties)
        {
            name (privateDataName).count (numProperties);

            for (int i = 0; i < numProperties; ++i)
                name (("p" + juce::String (i)).toRawUTF8()).value (true);

            return count (0);
        }

        // A root holding `numChildren` bare trees.
        TreeBytes& withChildren (int numChildren)
        {
            name (privateDataName).count (0).count (numChildren);

            for (int i = 0; i < numChildren; ++i)
                name ("a").count (0).count (0);

            return *this;
        }

        // A root whose one property, "Bypass", holds an array of `numElements`
        // copies of `element`.
        TreeBytes& withArray (int numElements, const juce::var& element = {})
        {
            juce::MemoryOutputStream one;
            element.writeToStream (one);

            juce::MemoryOutputStream elements;
            elements.writeCompressedInt (numElements);

            for (int i = 0; i < numElements; ++i)
                elements.write (one.getData(), one.getDataSize());

            return withArrayOf (elements.getMemoryBlock());
        }

        // A root whose one property, "Bypass", holds an array whose stream
        // form (its element count, then its elements) is `countedElements`.
        TreeBytes& withArrayOf (const juce::MemoryBlock& countedElements)
        {
            name (privateDataName).count (1).name ("Bypass");
            count (1 + static_cast<int> (countedElements.getSize())).raw ({ 7 });
            stream << countedElements;
            return count (0);
        }

        juce::MemoryBlock bytes() const { return stream.getMemoryBlock(); }

    private:
        juce::MemoryOutputStream stream;
    };
}
