#pragma once

#include <cstddef>

// A strict pass over a juce::ValueTree in JUCE's stream form (what
// ValueTree::writeToStream writes), made before JUCE's own reader sees bytes
// that came from outside: that reader trusts the counts and lengths it reads,
// recurses once per nesting level, and reads on past the end as zeros.
//
// It accepts exactly one tree that ends where the bytes end, with every count
// and length inside the bytes and every name well-formed, shortest-form UTF-8,
// and refuses the rest. It never recurses, never allocates, and reads each
// byte at most twice.
class ValueTreeStreamCheck
{
public:
    // Trees and array values nested inside one another, the outermost tree
    // counting as one. JUCE's own block is a single tree.
    static constexpr int maxDepth = 32;

    // Tree types and property names, all told. JUCE's reader files each name
    // in a sorted global pool and each property in a list that it searches
    // linearly, so its time grows with the square of their number.
    static constexpr int maxNames = 1024;

    // Property values and array elements, all told. JUCE's reader turns each
    // one (a single byte in the stream, at the least) into a var of 16 bytes
    // and more; this keeps a restore's memory near the block's size.
    static constexpr int maxValues = 1024;

    static bool isWellFormed (const void* data, size_t sizeInBytes) noexcept;
};
