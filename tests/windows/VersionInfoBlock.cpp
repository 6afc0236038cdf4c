/*
 * Parses a Windows version resource into a tree of VersionInfoBlock values, one per block. parse
 * starts at byte 0 with the whole vector as the limit. parseAt reads a block's header, key and
 * value, then calls itself for each child until it reaches the parent's end. Every read goes
 * through the bounded read16 helper, so a length or offset that points outside its block or the
 * vector throws std::runtime_error instead of reading past it.
 */
#include "VersionInfoBlock.h"

#include <stdexcept>

namespace
{
[[noreturn]] void malformed (const char* what)
{
    throw std::runtime_error (std::string ("malformed version resource: ") + what);
}

std::uint16_t read16 (const std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t end)
{
    // Also rejects an end beyond the vector, so a limit passed in by a caller can never let a read
    // leave the data.
    if (offset + 2 > end || end > bytes.size())
        malformed ("read past the block");
    return static_cast<std::uint16_t> (bytes[offset] | (bytes[offset + 1] << 8));
}

std::size_t alignedTo4 (std::size_t offset)
{
    // Rounds up to a multiple of 4, counted from the start of the vector: 13 becomes 16, and 16
    // stays 16.
    return (offset + 3) & ~std::size_t { 3 };
}

// Narrows UTF-16 code units; any unit outside ASCII becomes '?', which no key
// or text we compare with contains.
char narrowed (std::uint16_t unit)
{
    return unit < 0x80 ? static_cast<char> (unit) : '?';
}
} // namespace

VersionInfoBlock VersionInfoBlock::parse (const std::vector<std::uint8_t>& resource)
{
    return parseAt (resource, 0, resource.size());
}

VersionInfoBlock VersionInfoBlock::parseAt (const std::vector<std::uint8_t>& resource, std::size_t start, std::size_t limit)
{
    // Layout: wLength, wValueLength, wType, the key (NUL-terminated UTF-16),
    // padding to 32 bits, the value, padding, then the child blocks.
    const std::size_t length = read16 (resource, start, limit);
    const std::size_t end = start + length;
    // Under 6 bytes the three header words do not fit. The check also means each child is at least
    // 6 bytes long, so the child loop below always moves forward.
    if (length < 6 || end > limit)
        malformed ("block length outside its parent");

    const std::size_t valueLength = read16 (resource, start + 2, end);
    const auto type = read16 (resource, start + 4, end);
    if (type > 1)
        malformed ("unknown value type");

    VersionInfoBlock block;
    block.isText = type == 1;

    std::size_t offset = start + 6;
    // There is no stop condition here: the key ends at its NUL, and a key with no NUL before end
    // makes read16 throw.
    for (;; offset += 2)
    {
        const auto unit = read16 (resource, offset, end);
        if (unit == 0)
            break;
        block.key.push_back (narrowed (unit));
    }
    // The + 2 steps over the key's NUL before aligning.
    offset = alignedTo4 (offset + 2);

    // A text value's length counts UTF-16 units, a binary value's counts bytes.
    const std::size_t valueBytes = block.isText ? valueLength * 2 : valueLength;
    if (offset + valueBytes > end)
        malformed ("value past the block");
    block.value.assign (resource.begin() + static_cast<std::ptrdiff_t> (offset),
                        resource.begin() + static_cast<std::ptrdiff_t> (offset + valueBytes));

    if (block.isText)
    {
        for (std::size_t i = 0; i + 1 < valueBytes; i += 2)
        {
            const auto unit = read16 (resource, offset + i, end);
            if (unit == 0)
            {
                // Only a NUL in the last unit counts as a terminator: with valueLength 3 and units
                // 'a','b',0 the text is "ab" and textTerminated is true, while 'a',0,'b' gives "a"
                // and false.
                block.textTerminated = i + 2 == valueBytes;
                break;
            }
            block.text.push_back (narrowed (unit));
        }
    }

    // Padding can carry offset past end, and that simply ends the loop.
    for (offset = alignedTo4 (offset + valueBytes); offset < end; )
    {
        block.children.push_back (parseAt (resource, offset, end));
        offset = alignedTo4 (offset + read16 (resource, offset, end));
    }
    return block;
}

const VersionInfoBlock* VersionInfoBlock::child (const std::string& childKey) const
{
    for (const auto& c : children)
        if (c.key == childKey)
            return &c;
    return nullptr;
}

std::uint16_t VersionInfoBlock::valueHalfWord (std::size_t index) const
{
    // Bounded by the value's own size, so an index past the value throws.
    return read16 (value, index * 2, value.size());
}

std::uint32_t VersionInfoBlock::valueWord (std::size_t index) const
{
    // Joins two half-words, low half first: index 1 reads half-words 2 and 3, which are bytes 4 to
    // 7.
    return static_cast<std::uint32_t> (valueHalfWord (index * 2))
         | (static_cast<std::uint32_t> (valueHalfWord (index * 2 + 1)) << 16);
}
