// Restoring a saved state through the module's IComponent::setState, as a
// host restoring a project does.
//
//   build/tests/benchmarks/state-benchmark
//   VOZAREV_BASELINE_BUNDLE=<bundle of another build> build/tests/benchmarks/state-benchmark
//
// The second form runs the same restores through another build of the module
// too (say, one built before a change), side by side with this build's.

#include "BuiltPaths.h"
#include "HostRuntime.h"
#include "PluginHost.h"
#include "StoredState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
    // About 1 MB of state whose block reads well up to its last value, which
    // has a type no writer uses: all of it must be read before it is refused.
    juce::MemoryBlock damagedMegabyteState (const juce::MemoryBlock& record)
    {
        constexpr int numElements = 150000;
        juce::MemoryOutputStream elements;
        elements.writeCompressedInt (numElements);

        for (int i = 0; i < numElements - 1; ++i)
            juce::var (i).writeToStream (elements);

        elements.writeCompressedInt (1);
        elements.writeByte (42);

        juce::MemoryOutputStream block;
        block.writeString (StoredState::privateDataName);
        block.writeCompressedInt (1);
        block.writeString ("Bypass");
        block.writeCompressedInt (1 + static_cast<int> (elements.getDataSize()));
        block.writeByte (7); // an array
        block << elements;
        block.writeCompressedInt (0);
        return StoredState::withPrivateBlock (record, block.getMemoryBlock());
    }

    void timeRestore (benchmark::State& state, PluginHost& host, const juce::MemoryBlock& stored, bool expectTaken)
    {
        for (auto _ : state)
            if (host.restoreComponentState (stored) != expectTaken)
                state.SkipWithError (expectTaken ? "the state was refused" : "the state was taken");

        state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (stored.getSize()));
    }

    void registerRestores (const juce::String& label, PluginHost& host, bool refuses)
    {
        const auto own = host.getComponentState().value_or (juce::MemoryBlock());
        const auto damaged = damagedMegabyteState (juce::MemoryBlock (own.getData(), juce::jmin<size_t> (24, own.getSize())));
        auto* instance = &host;

        benchmark::RegisterBenchmark (("restore own " + juce::String (own.getSize()) + "-byte state/" + label).toRawUTF8(),
                                      [instance, own] (benchmark::State& state) { timeRestore (state, *instance, own, true); });
        benchmark::RegisterBenchmark (("damaged 1 MB state/" + label).toRawUTF8(),
                                      [instance, damaged, refuses] (benchmark::State& state) { timeRestore (state, *instance, damaged, ! refuses); });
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

    const auto bundle = juce::SystemStats::getEnvironmentVariable ("VOZAREV_BUNDLE", BuiltPaths::bundle);
    const auto baselineBundle = juce::SystemStats::getEnvironmentVariable ("VOZAREV_BASELINE_BUNDLE", {});
    std::vector<std::unique_ptr<PluginHost>> hosts;

    hosts.push_back (load (bundle));

    if (hosts.back() == nullptr)
        return 1;

    registerRestores ("this build", *hosts.back(), true);

    // A build without the checks takes the damaged state, reading all of it.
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
