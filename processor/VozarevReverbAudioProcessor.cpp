#include "VozarevReverbAudioProcessor.h"

#include "ProcessingLimits.h"
#include "VozarevReverbAudioProcessorEditor.h"

#include <cstring>

VozarevReverbAudioProcessor::VozarevReverbAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    loadControlsIntoReverbParameters();
    reverb.setParameters (reverbParameters);
}

VozarevReverbAudioProcessor::~VozarevReverbAudioProcessor() = default;

const juce::String VozarevReverbAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

void VozarevReverbAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // A rate the reverb cannot work at (NaN and infinities included) keeps the previous one.
    if (ProcessingLimits::isUsableSampleRate (sampleRate))
        reverb.setSampleRate (sampleRate);
}

void VozarevReverbAudioProcessor::releaseResources()
{
}

namespace
{
    // A control as far as its knob travels: 0 to 1. NaN and -inf give 0,
    // +inf and anything above 1 give 1; a value in range, -0.0 included,
    // passes bit for bit.
    float withinKnobTravel (float value) noexcept
    {
        return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
    }

    // The reverb amplifies what it holds by less than 2^10 (eight combs with
    // feedback at most 0.98 after an input gain of 0.015, four allpasses), so
    // input below 2^100, some 600 dB over full scale, cannot overflow inside
    // it. As bit patterns without the sign, NaN and the infinities lie above
    // 2^100 too.
    constexpr std::uint32_t overflowingMagnitudeBits = 0x71800000u; // 2^100

    // Added to a magnitude's bits, this carries into the sign bit from 2^100
    // on: one pass of integer adds and ors, which the compiler vectorises.
    constexpr std::uint32_t signBit = 0x80000000u;
    constexpr std::uint32_t carryFromOverflowing = signBit - overflowingMagnitudeBits;

    bool mayOverflowTheReverb (const float* samples, int numSamples) noexcept
    {
        std::uint32_t carries = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            carries |= (bits & ~signBit) + carryFromOverflowing;
        }

        return (carries & signBit) != 0;
    }
}

void VozarevReverbAudioProcessor::loadControlsIntoReverbParameters() noexcept
{
    reverbParameters.roomSize = withinKnobTravel (roomSize.load());
    reverbParameters.damping = withinKnobTravel (damping.load());
    reverbParameters.wetLevel = withinKnobTravel (wetLevel.load());
    reverbParameters.dryLevel = withinKnobTravel (dryLevel.load());
    reverbParameters.width = withinKnobTravel (width.load());
    reverbParameters.freezeMode = freezeMode.load();
}

void VozarevReverbAudioProcessor::updateReverbParameters() noexcept
{
    // reverbParameters holds what the reverb was given, so each control is
    // compared as it would be given. != counts -0.0 as equal to +0.0; a
    // limited control is never NaN, so a NaN control is handed over once.
    const bool changed = withinKnobTravel (roomSize.load()) != reverbParameters.roomSize
                      || withinKnobTravel (damping.load()) != reverbParameters.damping
                      || withinKnobTravel (wetLevel.load()) != reverbParameters.wetLevel
                      || withinKnobTravel (dryLevel.load()) != reverbParameters.dryLevel
                      || withinKnobTravel (width.load()) != reverbParameters.width
                      || freezeMode.load() != reverbParameters.freezeMode;

    if (! changed)
        return;

    loadControlsIntoReverbParameters();
    reverb.setParameters (reverbParameters);
}

void VozarevReverbAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    updateReverbParameters();

    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    const auto firstExtraOutput = getTotalNumInputChannels();
    const auto endOfOutputs = juce::jmin (getTotalNumOutputChannels(), numChannels);

    for (auto channel = firstExtraOutput; channel < endOfOutputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (! enabled.load())
        return;

    // A block that may have overflowed inside the reverb comes out as it
    // comes, but the reverb is emptied after it, so that the blocks after it
    // come out finite.
    bool mayHaveOverflowed = false;

    if (numChannels >= 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        mayHaveOverflowed = mayOverflowTheReverb (left, numSamples) || mayOverflowTheReverb (right, numSamples);
        reverb.processStereo (left, right, numSamples);
    }
    else if (numChannels == 1)
    {
        auto* mono = buffer.getWritePointer (0);
        mayHaveOverflowed = mayOverflowTheReverb (mono, numSamples);
        reverb.processMono (mono, numSamples);
    }

    if (mayHaveOverflowed)
        reverb.reset();
}

double VozarevReverbAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VozarevReverbAudioProcessor::acceptsMidi() const { return false; }
bool VozarevReverbAudioProcessor::producesMidi() const { return false; }
bool VozarevReverbAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* VozarevReverbAudioProcessor::createEditor()
{
    return new VozarevReverbAudioProcessorEditor (*this);
}

bool VozarevReverbAudioProcessor::hasEditor() const
{
    return true;
}

int VozarevReverbAudioProcessor::getNumPrograms() { return 1; }
int VozarevReverbAudioProcessor::getCurrentProgram() { return 0; }
void VozarevReverbAudioProcessor::setCurrentProgram (int) {}
const juce::String VozarevReverbAudioProcessor::getProgramName (int) { return {}; }
void VozarevReverbAudioProcessor::changeProgramName (int, const juce::String&) {}

void VozarevReverbAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);

    juce::MemoryOutputStream stream (destData, true);
    stream.writeFloat (roomSize.load());
    stream.writeFloat (width.load());
    stream.writeFloat (damping.load());
    stream.writeFloat (wetLevel.load());
    stream.writeFloat (dryLevel.load());
    stream.writeFloat (enabled.load() ? 1.0f : 0.0f);
}

void VozarevReverbAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (stateLock);

    // A negative size (a truncated host chunk) restores as if nothing was given.
    const auto size = data != nullptr ? static_cast<size_t> (juce::jmax (0, sizeInBytes)) : size_t {};
    juce::MemoryInputStream stream (data, size, false);

    roomSize.exchange (stream.readFloat());
    width.exchange (stream.readFloat());
    damping.exchange (stream.readFloat());
    wetLevel.exchange (stream.readFloat());
    dryLevel.exchange (stream.readFloat());
    enabled.exchange (stream.readFloat() != 0.0f);
    restoreCount.fetch_add (1);

    // The callback lock keeps this hand-over out of any block in progress.
    const juce::ScopedLock noBlockInProgress (getCallbackLock());
    loadControlsIntoReverbParameters();
    reverb.setParameters (reverbParameters);
}

bool VozarevReverbAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled()
                                                          : layouts.outputBuses.getReference (0);

    if (mainOutput != juce::AudioChannelSet::mono() && mainOutput != juce::AudioChannelSet::stereo())
        return false;

    const auto mainInput = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet::disabled()
                                                        : layouts.inputBuses.getReference (0);
    return mainInput == mainOutput;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VozarevReverbAudioProcessor();
}
