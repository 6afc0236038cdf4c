#pragma once

#include "TestSignals.h"
#include "VozarevReverbAudioProcessor.h"

#include <cmath>

// The calls a host makes, in the shape the tests need them.
namespace ProcessorCalls
{
    inline void processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // As JUCE's client calls it: inside the processor's callback lock.
    inline void processBlockLikeTheClient (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer)
    {
        const juce::ScopedLock callbackLock (processor.getCallbackLock());
        processBlock (processor, buffer);
    }

    // One main bus each way.
    inline juce::AudioProcessor::BusesLayout mainBuses (const juce::AudioChannelSet& input,
                                                        const juce::AudioChannelSet& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }

    inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    inline void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    // The six controls, in juce::Reverb::Parameters order, as bit patterns.
    inline std::array<std::uint32_t, 6> controlBits (const VozarevReverbAudioProcessor& processor)
    {
        using TestSignals::bitsOf;
        return { bitsOf (processor.roomSize.load()), bitsOf (processor.damping.load()),
                 bitsOf (processor.wetLevel.load()), bitsOf (processor.dryLevel.load()),
                 bitsOf (processor.width.load()), bitsOf (processor.freezeMode.load()) };
    }

    // A control as the reverb must get it: what its knob can show, 0 to 1.
    // NaN and anything below 0 give 0, anything above 1 gives 1, a value in
    // range (-0.0 included) keeps its bits.
    inline float withinKnobTravel (float value)
    {
        if (std::isnan (value) || value < 0.0f)
            return 0.0f;

        return value > 1.0f ? 1.0f : value;
    }

    // The six controls as the reverb must get them, in juce::Reverb::Parameters
    // order, as bit patterns: the five knobs limited, freezeMode as it is.
    inline std::array<std::uint32_t, 6> handedOverBits (const VozarevReverbAudioProcessor& processor)
    {
        using TestSignals::bitsOf;
        return { bitsOf (withinKnobTravel (processor.roomSize.load())), bitsOf (withinKnobTravel (processor.damping.load())),
                 bitsOf (withinKnobTravel (processor.wetLevel.load())), bitsOf (withinKnobTravel (processor.dryLevel.load())),
                 bitsOf (withinKnobTravel (processor.width.load())), bitsOf (processor.freezeMode.load()) };
    }
}
