// A long recording through the host program's `render`: its peak memory must
// not grow with the recording's length, and an output beyond 4 GiB must come
// out as RF64. The recording is a sparse file (a WAV header, then a hole that
// reads as silence), so it costs no disk until it is rendered.
//
//   build/tests/benchmarks/long-render-benchmark                      # 1, 94 and 190 minutes
//   build/tests/benchmarks/long-render-benchmark --benchmark_filter=/94
//
// The 190-minute case writes about 4.4 GB (deleted afterwards).

#include "BuiltPaths.h"
#include "CraftedWav.h"
#include "WavFileReader.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace
{
    constexpr juce::uint32 sampleRate = 48000;

    // Peak resident memory of the program run with these arguments, in kB; -1 when it fails.
    long peakKilobytesOf (std::vector<std::string> arguments)
    {
        std::vector<char*> argv;

        for (auto& argument : arguments)
            argv.push_back (argument.data());

        argv.push_back (nullptr);
        pid_t child = 0;

        if (posix_spawn (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return -1;

        int status = 0;
        rusage usage {};

        if (wait4 (child, &status, 0, &usage) != child || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return -1;

        return usage.ru_maxrss;
    }

    void renderLongRecording (benchmark::State& state)
    {
        const auto minutes = state.range (0);
        const auto frames = static_cast<juce::int64> (minutes) * 60 * sampleRate;
        const auto dataBytes = frames * 4; // 16-bit stereo

        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vozarev-long-render", {}, false);
        folder.createDirectory();
        const auto input = folder.getChildFile ("long.wav");
        const auto output = folder.getChildFile ("wet.wav");

        // RIFF sizes stop at 4 GiB; the reader takes what the file holds.
        const auto claimed = static_cast<juce::uint32> (juce::jmin (dataBytes, juce::int64 { 0xffffffff }));
        const auto header = CraftedWav::file ({ CraftedWav::formatChunk (1, 2, sampleRate, 16), CraftedWav::chunk ("data", {}, claimed) },
                                              0xffffffffu);
        input.replaceWithData (header.getData(), header.getSize());
        std::filesystem::resize_file (input.getFullPathName().toStdString(), header.getSize() + static_cast<std::uintmax_t> (dataBytes));

        long peak = -1;

        for (auto _ : state)
            peak = peakKilobytesOf ({ BuiltPaths::hostProgram, "render", BuiltPaths::bundle, input.getFullPathName().toStdString(),
                                      output.getFullPathName().toStdString(), "--tail", "0" });

        juce::String error;
        const auto reader = WavFileReader::open (output, error);
        char riff[4] = {};
        juce::FileInputStream (output).read (riff, sizeof (riff));
        const auto isRF64 = juce::String (riff, sizeof (riff)) == "RF64";

        state.counters["peak_MB"] = static_cast<double> (peak) / 1024.0;
        state.counters["output_GB"] = static_cast<double> (output.getSize()) / 1.0e9;
        state.counters["rf64"] = isRF64 ? 1 : 0;

        if (peak < 0 || reader == nullptr || reader->getLengthInFrames() != frames || isRF64 != (output.getSize() > 0xffffffff))
            state.SkipWithError (("render failed or came out short: " + error).toRawUTF8());

        folder.deleteRecursively();
    }
}

BENCHMARK (renderLongRecording)->Arg (1)->Arg (94)->Arg (190)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK_MAIN();
