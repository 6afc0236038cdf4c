#pragma once

#include <cstddef>

// The most heap memory the process held at once while watching, above what it
// held when watching began. The C library's malloc family is replaced, in
// HeapPeak.cpp, by versions that add up the usable size of each block made
// and freed while watching and hand every call on to the C library; linked
// into the program, they serve a module it loads as well.
namespace HeapPeak
{
    void startWatching() noexcept;
    size_t stopWatching() noexcept;

    template <typename Function>
    size_t during (Function&& function)
    {
        startWatching();
        function();
        return stopWatching();
    }
}
