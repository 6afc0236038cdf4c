// processBlock against the bare juce::Reverb it wraps, on the same data, at
// 48 kHz stereo. Prints the cost of everything the processor adds (the
// hand-over check, the floating-point mode switch, the channel bookkeeping)
// as the ratio of the two times for each block size; and processBlock where
// every block may have overflowed the reverb, which is emptied after it.

#include "ReferenceReverb.h"
#include "TestSignals.h"
#include "VozarevReverbAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int samplesPerChannel = 65536;
const char* const processorName = "processBlock";
const char* const bareName = "bareReverb";

// A ring of blocks over 1.4 s of noise, processed in place one block after
// the other. Once every block has been through, the ring is refilled with
// fresh input, outside the timed region.
class BlockRing
{
public:
    // With infiniteFirstSamples, every block starts with an infinite sample.
    explicit BlockRing (int blockSize, bool infiniteFirstSamples = false)
        : input (2, samplesPerChannel), work (2, samplesPerChannel)
    {
        TestSignals::fillWithNoise (input, 42);

        for (auto start = 0; infiniteFirstSamples && start < samplesPerChannel; start += blockSize)
            input.setSample (0, start, std::numeric_limits<float>::infinity());

        work.makeCopyOf (input);

        const auto numBlocks = samplesPerChannel / blockSize;
        blocks.reserve (static_cast<size_t> (numBlocks));
        for (auto block = 0; block < numBlocks; ++block)
            blocks.emplace_back (work.getArrayOfWritePointers(), 2, block * blockSize, blockSize);
    }

    juce::AudioBuffer<float>& current() { return blocks[next]; }

    // Advances to the next block; returns true when the ring wrapped and needs refilling.
    bool advance()
    {
        next = (next + 1) % blocks.size();
        return next == 0;
    }

    void refill() { work.makeCopyOf (input); }

    size_t size() const { return blocks.size(); }

private:
    juce::AudioBuffer<float> input, work;
    std::vector<juce::AudioBuffer<float>> blocks;
    size_t next = 0;
};

template <typename ProcessOneBlock>
void runOverRing (benchmark::State& state, BlockRing& ring, ProcessOneBlock&& process)
{
    // Warm-up: one full pass so the reverb's delay lines hold sound and every page is touched.
    for (size_t block = 0; block < ring.size(); ++block)
    {
        process (ring.current());
        ring.advance();
    }
    ring.refill();

    for (auto _ : state)
    {
        process (ring.current());
        benchmark::ClobberMemory();

        if (ring.advance())
        {
            state.PauseTiming();
            ring.refill();
            state.ResumeTiming();
        }
    }

    const auto blockSize = static_cast<double> (state.range (0));
    state.counters["samples/s"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["xRealTime"] = benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

void processBlock (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    BlockRing ring (blockSize);
    juce::MidiBuffer midi;

    runOverRing (state, ring, [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
}

// Every block may have overflowed the reverb: processBlock empties it after each.
void processBlockEmptyingTheReverb (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    VozarevReverbAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    BlockRing ring (blockSize, true);
    juce::MidiBuffer midi;

    runOverRing (state, ring, [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
}

void bareReverb (benchmark::State& state)
{
    const auto blockSize = static_cast<int> (state.range (0));
    juce::Reverb reverb;
    reverb.setParameters (ReferenceReverb::defaults());
    reverb.setSampleRate (sampleRate);
    BlockRing ring (blockSize);

    // The same floating-point mode processBlock runs the reverb in, set once.
    const juce::ScopedNoDenormals noDenormals;
    runOverRing (state, ring, [&] (juce::AudioBuffer<float>& block)
    {
        auto* const* channels = block.getArrayOfWritePointers();
        reverb.processStereo (channels[0], channels[1], blockSize);
    });
}

double minimum (const std::vector<double>& values)
{
    return *std::min_element (values.begin(), values.end());
}

void blockSizes (benchmark::internal::Benchmark* benchmark)
{
    for (const auto size : { 32, 64, 512, 4096 })
        benchmark->Arg (size);

    benchmark->Unit (benchmark::kMicrosecond)
        ->ComputeStatistics ("min", minimum)
        ->DisplayAggregatesOnly (true);
}

BENCHMARK (processBlock)->Apply (blockSizes);
BENCHMARK (bareReverb)->Apply (blockSizes);
BENCHMARK (processBlockEmptyingTheReverb)->Apply (blockSizes);

// The console report, followed by the overhead of processBlock over the bare
// reverb for each block size, from the fastest repetition of each (CPU time,
// which a busy machine disturbs least).
class OverheadReporter : public benchmark::ConsoleReporter
{
public:
    OverheadReporter()
        : benchmark::ConsoleReporter (isatty (STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular)
    {
    }

    void ReportRuns (const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            const auto isFastestRepetition = run.run_type == Run::RT_Iteration
                                          || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min");
            if (run.error_occurred || ! isFastestRepetition)
                continue;

            auto& best = fastest[std::stoi (run.run_name.args)][run.run_name.function_name];
            const auto seconds = run.cpu_accumulated_time / static_cast<double> (run.iterations);
            best = best > 0.0 ? std::min (best, seconds) : seconds;
        }
    }

    void Finalize() override
    {
        benchmark::ConsoleReporter::Finalize();

        std::printf ("\n%10s %14s %14s %10s %14s %12s\n", "block", "processBlock", "bare reverb", "ours/bare", "samples/s", "x real time");
        for (const auto& [blockSize, times] : fastest)
        {
            const auto ours = times.find (processorName);
            const auto bare = times.find (bareName);
            if (ours == times.end() || bare == times.end())
                continue;

            const auto samples = static_cast<double> (blockSize);
            std::printf ("%10d %11.3f us %11.3f us %10.4f %14.4g %12.1f\n",
                         blockSize, ours->second * 1.0e6, bare->second * 1.0e6, ours->second / bare->second,
                         samples / ours->second, samples / sampleRate / ours->second);
        }
        std::fflush (stdout);
    }

private:
    // Seconds per block, by block size and benchmark.
    std::map<int, std::map<std::string, double>> fastest;
};
} // namespace

int main (int argc, char** argv)
{
    // Ten short repetitions of each benchmark, run in random order, so that a
    // change in the machine's load does not fall on one of the two alone. The
    // same flags given on the command line come later and win.
    std::string defaults[] = { "--benchmark_enable_random_interleaving=true",
                               "--benchmark_repetitions=10",
                               "--benchmark_min_time=0.2" };
    std::vector<char*> arguments (argv, argv + argc);
    for (auto& flag : defaults)
        arguments.insert (arguments.begin() + 1, flag.data());
    auto numArguments = static_cast<int> (arguments.size());

    benchmark::Initialize (&numArguments, arguments.data());
    if (benchmark::ReportUnrecognizedArguments (numArguments, arguments.data()))
        return 1;

    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
