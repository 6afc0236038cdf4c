#include "ArtworkSet.h"

#include "FloorPainter.h"
#include "KnobPainter.h"
#include "PedalPainter.h"
#include "PngWriter.h"

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    // Knob frames are most of the set's bytes. 128 levels a channel show no
    // banding on the dark plastic and save a tenth of each frame.
    constexpr int knobPrecisionBits = 7;

    // Twelve bits are ample for the floor's soft shading and halve its file.
    constexpr int floorPrecisionBits = 12;
}

bool ArtworkSet::writeAll (const juce::File& directory)
{
    if (! directory.createDirectory())
        return false;

    std::atomic<bool> ok { true };
    const auto write = [&] (const RgbaCanvas& canvas, PngWriter::Depth depth, const juce::String& name, int significantBits = 16)
    {
        if (! PngWriter::write (canvas, depth, directory.getChildFile (name), significantBits))
            ok = false;
    };

    // Every frame is drawn on its own, so the order of the workers does not
    // change a single byte.
    std::atomic<int> nextFrame { 0 };
    std::vector<std::thread> workers;
    const auto workerCount = juce::jlimit (1, 6, static_cast<int> (std::thread::hardware_concurrency()));
    for (int i = 0; i < workerCount; ++i)
        workers.emplace_back ([&]
        {
            for (auto frame = nextFrame++; frame < KnobPainter::frameCount; frame = nextFrame++)
                write (KnobPainter::paint (frame), PngWriter::Depth::eightBit, knobFileName (frame), knobPrecisionBits);
        });

    write (FloorPainter::paint(), PngWriter::Depth::sixteenBit, floorFileName(), floorPrecisionBits);
    write (PedalPainter::paint (PedalPainter::Led::lit), PngWriter::Depth::eightBit, pedalFileName (true));
    write (PedalPainter::paint (PedalPainter::Led::unlit), PngWriter::Depth::eightBit, pedalFileName (false));

    for (auto& worker : workers)
        worker.join();
    return ok;
}
