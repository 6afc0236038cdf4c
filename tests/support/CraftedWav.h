/*
 * Builds WAV byte images in memory. Chunks are framed with an id and either their real size or a
 * claimed one. The format chunk and the sample frames are built as chunk bodies, and a file wraps
 * the chunks in a RIFF header. Claimed sizes and explicit block alignments let a header disagree
 * with the bytes actually present. All numbers are written little-endian by MemoryOutputStream.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <optional>

// WAV files byte by byte, honest or not, for the host's reader.
namespace CraftedWav
{
    // Always writes four bytes, so id needs at least four characters.
    inline void writeId (juce::MemoryOutputStream& stream, const char* id) { stream.write (id, 4); }

    // A chunk with its real size, or a size it claims.
    inline juce::MemoryBlock chunk (const char* id, const juce::MemoryBlock& body, std::optional<juce::uint32> claimedSize = {})
    {
        juce::MemoryOutputStream stream;
        writeId (stream, id);
        // A claimed size above 0x7fffffff passes through int but is written with its 32-bit
        // pattern, so 0xffffffff stays 0xffffffff.
        stream.writeInt (static_cast<int> (claimedSize.value_or (static_cast<juce::uint32> (body.getSize()))));
        stream << body;

        // An odd body gets a pad byte that the size does not count, so a 3-byte body gives 8 + 3 +
        // 1 = 12 bytes.
        if ((body.getSize() & 1) != 0)
            stream.writeByte (0);

        return stream.getMemoryBlock();
    }

    // `tag` 1 is PCM, 3 float, 0xfffe extensible (of `subFormat`, with
    // `validBits`); the block alignment follows from the rest unless given.
    inline juce::MemoryBlock formatChunk (juce::uint16 tag = 1, juce::uint16 channels = 2, juce::uint32 rate = 48000,
                                          juce::uint16 bits = 16, std::optional<juce::uint16> blockAlignment = {},
                                          juce::uint16 validBits = 0, juce::uint16 subFormat = 1)
    {
        const auto extensible = tag == 0xfffe;
        juce::MemoryOutputStream body;
        // Bits round up to whole bytes: 12 bits in 2 channels give 2 × 2 = 4, and 24 bits give 6.
        // The result is cut to 16 bits, so 32768 channels of 2 bytes give 0.
        const auto blockAlign = blockAlignment.value_or (static_cast<juce::uint16> (channels * ((bits + 7) / 8)));
        body.writeShort (static_cast<short> (tag));
        body.writeShort (static_cast<short> (channels));
        body.writeInt (static_cast<int> (rate));
        // Computed in 32-bit unsigned arithmetic, so very high rates wrap; 2147483647 × 4 does not
        // fit.
        body.writeInt (static_cast<int> (rate * blockAlign));
        body.writeShort (static_cast<short> (blockAlign));
        body.writeShort (static_cast<short> (bits));

        if (extensible)
        {
            constexpr juce::uint8 guidTail[14] = { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                                   0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };
            // The extension size is 22: valid bits (2), a zero channel mask (4) and the 16-byte
            // subformat GUID that follow.
            body.writeShort (22);
            body.writeShort (static_cast<short> (validBits));
            body.writeInt (0);
            body.writeShort (static_cast<short> (subFormat));
            // subFormat fills the GUID's first two bytes, and the fixed 14 bytes complete it.
            body.write (guidTail, sizeof (guidTail));
        }

        return chunk ("fmt ", body.getMemoryBlock());
    }

    // "RIFF", its size (real or claimed), "WAVE", then the chunks.
    inline juce::MemoryBlock file (std::initializer_list<juce::MemoryBlock> chunks, std::optional<juce::uint32> claimedSize = {},
                                   const char* riff = "RIFF")
    {
        juce::MemoryOutputStream content;
        writeId (content, "WAVE");

        for (const auto& c : chunks)
            content << c;

        juce::MemoryOutputStream stream;
        writeId (stream, riff);
        // The RIFF size counts "WAVE" and every chunk, but not its own 8-byte header.
        stream.writeInt (static_cast<int> (claimedSize.value_or (static_cast<juce::uint32> (content.getDataSize()))));
        stream << content.getMemoryBlock();
        return stream.getMemoryBlock();
    }

    // `frame` repeated `count` times.
    inline juce::MemoryBlock frames (std::initializer_list<juce::uint8> frame, int count)
    {
        juce::MemoryOutputStream stream;

        for (int i = 0; i < count; ++i)
            for (auto byte : frame)
                stream.writeByte (static_cast<char> (byte));

        return stream.getMemoryBlock();
    }
}
