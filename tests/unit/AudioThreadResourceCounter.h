#pragma once

// Counts heap calls (the malloc family, which operator new and every other
// allocator of the process end in) and mutex locks made anywhere in the
// process while watching. The counting replacements of the C library's
// functions live in AudioThreadResourceCounter.cpp, linked into the test
// executable so that they take the place of the C library's own.
namespace AudioThreadResourceCounter
{
    struct Counts
    {
        long heapCalls = 0;
        long locks = 0;
    };

    void startWatching() noexcept;
    Counts stopWatching() noexcept;

    // Counts what the given function does.
    template <typename Function>
    Counts countDuring (Function&& function)
    {
        startWatching();
        function();
        return stopWatching();
    }
}
