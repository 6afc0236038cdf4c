// Restoring a saved state through the module's IComponent::setState, as a
// host restoring a project does: the time, and the most heap memory the
// process held at once during one restore, above what it held before it.
//
//   build/tests/benchmarks/state-benchmark
//   VOZAREV_BASELINE_BUNDLE=<bundle of another build> build/tests/benchmarks/state-benchmark
//
// The second form runs the same restores through another build of the module
// too (say, one built before a change), side by side with this build's.

#include "BuiltPaths.h"
#include "HeapPeak.h"
#include "HostRuntime.h"
#include "PluginHost.h"
#include "StoredState.h"
#include "ValueTreeStreamCheck.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace
{
    using StoredState::TreeBytes;
    using StoredState::withPrivateBlock;

    // About 1 MB of state whose block reads well up to its last value, which
    // has a type no writer uses: all of it must be read before it is refused.
    juce::MemoryBlock damagedMegabyteState (const juce::MemoryBlock& record)
    {
        constexpr int numElements = 1000;
        const juce::var kilobyte (juce::String::repeatedString ("x", 1024));
        juce::MemoryOutputStream elements;
        elements.writeCompressedInt (numElements);

        for (int i = 0; i < numElements - 1; ++i)
            kilobyte.writeToStream (elements);

        elements.writeCompressedInt (1);
        elements.writeByte (42);

        return withPrivateBlock (record, TreeBytes().withArrayOf (elements.getMemoryBlock()).bytes());
    }

    struct StoredCase
    {
        juce::String name;
        juce::MemoryBlock stored;
        bool taken; // by this build
    };

    std::vector<StoredCase> storedCases (const juce::MemoryBlock& own)
    {
        const juce::MemoryBlock record (own.getData(), juce::jmin<size_t> (24, own.getSize()));

        return {
            { "own " + juce::String (own.getSize()) + "-byte state", own, true },
            { "damaged 1 MB state", damagedMegabyteState (record), false },
            // What JUCE's reader makes of the bytes costs most here, and the check takes it.
            { "4 kB: as many child trees as taken", withPrivateBlock (record, TreeBytes().withChildren (ValueTreeStreamCheck::maxNames - 1).bytes()), true },
            { "10 MB: 10 million empty values", withPrivateBlock (record, TreeBytes().withArray (10000000).bytes()), false },
            { "10 MB: 2.5 million empty arrays", withPrivateBlock (record, TreeBytes().withArray (2500000, juce::Array<juce::var>()).bytes()), false },
        };
    }

    void timeRestore (benchmark::State& state, PluginHost& host, const juce::MemoryBlock& stored, std::optional<bool> expectTaken)
    {
        // The peak of one restore, after one that fills what a first restore fills once.
        host.restoreComponentState (stored);
        const auto peak = HeapPeak::during ([&] { host.restoreComponentState (stored); });

        for (auto _ : state)
            if (const auto taken = host.restoreComponentState (stored); expectTaken.has_value() && taken != *expectTaken)
                state.SkipWithError (*expectTaken ? "the state was refused" : "the state was taken");

        state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (stored.getSize()));
        state.counters["state"] = benchmark::Counter (static_cast<double> (stored.getSize()), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
        state.counters["peak"] = benchmark::Counter (static_cast<double> (peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    }

    // A baseline build is timed as it answers; this build must answer as the case says.
    void registerRestores (const juce::String& label, PluginHost& host, bool isThisBuild)
    {
        auto* instance = &host;

        for (auto& c : storedCases (host.getComponentState().value_or (juce::MemoryBlock())))
        {
            const auto expectTaken = isThisBuild ? std::optional<bool> (c.taken) : std::nullopt;
            benchmark::RegisterBenchmark ((c.name + "/" + label).toRawUTF8(),
                                          [instance, stored = std::move (c.stored), expectTaken] (benchmark::State& state)
                                          { timeRestore (state, *instance, stored, expectTaken); });
        }
    }

    std::unique_ptr<PluginHost> load (const juce::String& bundle)
    {
        juce::String error;
        auto host = PluginHost::load (bundle, error);

        if (host == nullptr)
            std::fprintf (stderr, "state-benchmark: %s\n", error.toRawUTF8());

        return host;
    }
}

int main (int argc, char** argv)
{
    const HostRuntime runtime;
    benchmark::Initialize (&argc, argv);

    const juce::String bundle (BuiltPaths::bundleUnderTest());
    const auto baselineBundle = juce::SystemStats::getEnvironmentVariable ("VOZAREV_BASELINE_BUNDLE", {});
    std::vector<std::unique_ptr<PluginHost>> hosts;

    hosts.push_back (load (bundle));

    if (hosts.back() == nullptr)
        return 1;

    registerRestores ("this build", *hosts.back(), true);

    if (baselineBundle.isNotEmpty())
    {
        hosts.push_back (load (baselineBundle));

        if (hosts.back() == nullptr)
            return 1;

        registerRestores ("baseline", *hosts.back(), false);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
