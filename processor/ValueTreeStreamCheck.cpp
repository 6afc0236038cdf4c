#include "ValueTreeStreamCheck.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
    // The byte that tells a var's type in the stream, after its length.
    enum Marker : unsigned char
    {
        intMarker = 1,
        trueMarker = 2,
        falseMarker = 3,
        doubleMarker = 4,
        stringMarker = 5,
        int64Marker = 6,
        arrayMarker = 7,
        binaryMarker = 8,
        undefinedMarker = 9
    };

    // RFC 3629's well-formed, shortest-form UTF-8: no stray continuation byte,
    // no overlong form, no surrogate, nothing above U+10FFFF, no sequence cut
    // off by the end. JUCE keeps a name's bytes but compares names by what it
    // decodes from them, and decodes anything else as something shorter or
    // other: "Bypass" followed by 0x80 compares equal to "Bypass". Filed first
    // in JUCE's process-wide pool of names, such a name stands in for the real
    // one in what every instance in the process saves from then on.
    bool isWellFormedUtf8 (const unsigned char* text, const unsigned char* end) noexcept
    {
        while (text < end)
        {
            const auto lead = *text++;

            if (lead < 0x80)
                continue;

            // How many continuation bytes follow, and the range the first of
            // them must lie in to rule out overlong forms, surrogates and
            // code points above U+10FFFF.
            size_t numContinuations = 0;
            unsigned char firstLow = 0x80;
            unsigned char firstHigh = 0xbf;

            if (lead >= 0xc2 && lead <= 0xdf)       numContinuations = 1;
            else if (lead == 0xe0)                  { numContinuations = 2; firstLow = 0xa0; }
            else if (lead == 0xed)                  { numContinuations = 2; firstHigh = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  numContinuations = 2;
            else if (lead == 0xf0)                  { numContinuations = 3; firstLow = 0x90; }
            else if (lead >= 0xf1 && lead <= 0xf3)  numContinuations = 3;
            else if (lead == 0xf4)                  { numContinuations = 3; firstHigh = 0x8f; }
            else                                    return false;

            if (static_cast<size_t> (end - text) < numContinuations || *text < firstLow || *text > firstHigh)
                return false;

            for (size_t i = 1; i < numContinuations; ++i)
                if ((text[i] & 0xc0) != 0x80)
                    return false;

            text += numContinuations;
        }

        return true;
    }

    class ByteReader
    {
    public:
        ByteReader (const void* data, size_t numBytes) noexcept
            : bytes (static_cast<const unsigned char*> (data)), size (numBytes)
        {
        }

        size_t position() const noexcept { return pos; }
        size_t remaining() const noexcept { return size - pos; }
        bool atEnd() const noexcept { return pos == size; }

        bool readByte (unsigned char& byte) noexcept
        {
            if (atEnd())
                return false;

            byte = bytes[pos++];
            return true;
        }

        bool skip (size_t count) noexcept
        {
            if (count > remaining())
                return false;

            pos += count;
            return true;
        }

        // OutputStream::writeCompressedInt's form: a head byte with the sign in
        // its top bit and the number of little-endian bytes that follow (up to
        // 4), or a lone 0. Counts and lengths are never negative, and each item
        // they announce takes at least one byte, so none can exceed what is left.
        bool readCount (size_t& count) noexcept
        {
            unsigned char head = 0;

            if (! readByte (head))
                return false;

            if (head > 4)
                return false;

            std::uint32_t value = 0;

            for (unsigned int i = 0; i < head; ++i)
            {
                unsigned char byte = 0;

                if (! readByte (byte))
                    return false;

                value |= static_cast<std::uint32_t> (byte) << (8 * i);
            }

            if (value > static_cast<std::uint32_t> (std::numeric_limits<int>::max()) || value > remaining())
                return false;

            count = value;
            return true;
        }

        // A tree type or property name: a non-empty, NUL-terminated UTF-8 string.
        bool skipName() noexcept
        {
            const auto* terminator = static_cast<const unsigned char*> (std::memchr (bytes + pos, 0, remaining()));

            if (terminator == nullptr || terminator == bytes + pos || ! isWellFormedUtf8 (bytes + pos, terminator))
                return false;

            pos = static_cast<size_t> (terminator - bytes) + 1;
            return true;
        }

    private:
        const unsigned char* bytes;
        size_t size;
        size_t pos = 0;
    };

    // Left unset until pushed: no pass pays for clearing levels it never reaches.
    struct Level
    {
        enum class Kind { treeProperties, treeChildren, arrayElements };

        Kind kind;
        size_t itemsLeft;
        size_t end; // where an array value's bytes end
    };

    class StreamWalk
    {
    public:
        StreamWalk (const void* data, size_t size) noexcept : reader (data, size) {}

        bool run() noexcept
        {
            if (! openTree())
                return false;

            while (depth > 0)
                if (! step())
                    return false;

            return reader.atEnd();
        }

    private:
        bool step() noexcept
        {
            auto& level = levels[static_cast<size_t> (depth - 1)];

            if (level.itemsLeft == 0)
                return closeOrMoveOn (level);

            --level.itemsLeft;

            switch (level.kind)
            {
                case Level::Kind::treeProperties: return reader.skipName() && countName() && checkValue();
                case Level::Kind::treeChildren:   return openTree();
                case Level::Kind::arrayElements:  return checkValue();
            }

            return false;
        }

        bool closeOrMoveOn (Level& level) noexcept
        {
            if (level.kind == Level::Kind::treeProperties)
            {
                level.kind = Level::Kind::treeChildren;
                return reader.readCount (level.itemsLeft);
            }

            if (level.kind == Level::Kind::arrayElements && reader.position() != level.end)
                return false;

            --depth;
            return true;
        }

        bool openTree() noexcept
        {
            size_t numProperties = 0;

            if (depth == ValueTreeStreamCheck::maxDepth || ! reader.skipName() || ! countName() || ! reader.readCount (numProperties))
                return false;

            levels[static_cast<size_t> (depth++)] = { Level::Kind::treeProperties, numProperties, 0 };
            return true;
        }

        // One var: its length (marker included, 0 for void), marker and payload.
        bool checkValue() noexcept
        {
            size_t length = 0;

            if (++values > ValueTreeStreamCheck::maxValues || ! reader.readCount (length))
                return false;

            if (length == 0)
                return true;

            const auto end = reader.position() + length;
            unsigned char marker = 0;
            reader.readByte (marker);
            const auto payload = length - 1;

            switch (marker)
            {
                case trueMarker:
                case falseMarker:
                case undefinedMarker: return payload == 0;
                case intMarker:       return payload == 4 && reader.skip (payload);
                case doubleMarker:
                case int64Marker:     return payload == 8 && reader.skip (payload);
                case stringMarker:
                case binaryMarker:    return reader.skip (payload);
                case arrayMarker:     return openArray (end);
                default:              return false;
            }
        }

        bool openArray (size_t end) noexcept
        {
            size_t numElements = 0;

            if (depth == ValueTreeStreamCheck::maxDepth || ! reader.readCount (numElements))
                return false;

            levels[static_cast<size_t> (depth++)] = { Level::Kind::arrayElements, numElements, end };
            return true;
        }

        bool countName() noexcept
        {
            return ++names <= ValueTreeStreamCheck::maxNames;
        }

        ByteReader reader;
        std::array<Level, ValueTreeStreamCheck::maxDepth> levels;
        int depth = 0;
        int names = 0;
        int values = 0;
    };
}

bool ValueTreeStreamCheck::isWellFormed (const void* data, size_t sizeInBytes) noexcept
{
    if (data == nullptr)
        return false;

    return StreamWalk (data, sizeInBytes).run();
}
