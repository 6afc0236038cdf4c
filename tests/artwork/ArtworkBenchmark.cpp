/*
 * Measures what the embedded pictures cost the editor. main prints the total bytes of every
 * embedded resource and the decoded size of the knob frames. Two benchmarks then time decoding
 * those frames through juce::ImageCache: one empties the cache between runs, the other keeps every
 * frame cached. knobFrames finds the frames by name before any timing starts, and the process
 * exits 1 unless all 301 were found.
 */
#include "BinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

// How the embedded pictures cost the editor: bytes in the module, time to
// decode the knob filmstrip through the image cache the first time (cold)
// and again while the cache holds it (warm), and the memory it then takes.
namespace
{
    struct Resource
    {
        const char* data;
        int size;
    };

    // Looked up by name once, outside any timing; the timed code is the
    // editor's own path, ImageCache::getFromMemory on each array.
    std::vector<Resource> knobFrames()
    {
        std::vector<Resource> frames;
        // Frames 0 to 300 inclusive make 301 names; a name with no resource is skipped, so the
        // vector can come back shorter.
        for (int frame = 0; frame <= 300; ++frame)
        {
            int size = 0;
            const auto name = "StompboxKnob1_" + juce::String (frame) + "_png";
            if (const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size))
                frames.push_back ({ data, size });
        }
        return frames;
    }

    std::vector<juce::Image> decode (const std::vector<Resource>& frames)
    {
        std::vector<juce::Image> images;
        images.reserve (frames.size());
        for (const auto& frame : frames)
            images.push_back (juce::ImageCache::getFromMemory (frame.data, frame.size));
        return images;
    }

    std::size_t embeddedBytes()
    {
        std::size_t total = 0;
        // Sums every named resource, not only the knob frames.
        for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        {
            int size = 0;
            BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
            total += static_cast<std::size_t> (size);
        }
        return total;
    }

    std::size_t decodedBytes (const std::vector<juce::Image>& images)
    {
        std::size_t total = 0;
        for (const auto& image : images)
        {
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            // Counts each row at its stride, so any row padding is included.
            total += static_cast<std::size_t> (pixels.lineStride) * static_cast<std::size_t> (pixels.height);
        }
        return total;
    }

    void knobFramesCold (benchmark::State& state)
    {
        const auto frames = knobFrames();
        for (auto _ : state)
        {
            auto images = decode (frames);
            benchmark::DoNotOptimize (images.data());
            state.PauseTiming();
            // The images must be dropped before releaseUnusedImages, which only frees cache
            // entries no Image still references; otherwise the next run would hit the cache and
            // time a warm decode.
            images.clear();
            juce::ImageCache::releaseUnusedImages();
            state.ResumeTiming();
        }
        state.counters["frames"] = static_cast<double> (frames.size());
    }

    void knobFramesWarm (benchmark::State& state)
    {
        const auto frames = knobFrames();
        // held is never read, but while it lives every frame stays cached, so each timed decode is
        // a cache hit.
        const auto held = decode (frames);
        for (auto _ : state)
        {
            auto images = decode (frames);
            benchmark::DoNotOptimize (images.data());
        }
        state.counters["frames"] = static_cast<double> (frames.size());
    }
}

BENCHMARK (knobFramesCold)->Unit (benchmark::kMillisecond);
BENCHMARK (knobFramesWarm)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto frames = knobFrames();
    std::printf ("embedded PNGs: %zu bytes in %d files (target: under 6000000)\n",
                 embeddedBytes(), BinaryData::namedResourceListSize);
    std::printf ("knob frames: %zu of 301, decoded %zu bytes\n", frames.size(), decodedBytes (decode (frames)));
    std::printf ("targets: cold decode of the frames under 150 ms, warm under 1 ms\n");
    // The temporary vector from the line above is already gone, so this empties the cache and the
    // cold benchmark's first run really starts cold.
    juce::ImageCache::releaseUnusedImages();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return frames.size() == 301 ? 0 : 1;
}
