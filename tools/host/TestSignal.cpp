/*
 * Builds the reverb's test signal in a stereo buffer of lengthSeconds: create clears it, mixes in
 * three plucked tones, then writes a two-sample click. Each pluck lasts 0.45 seconds and they
 * start half a second apart, so they never overlap and everything ends by 1.5 seconds plus two
 * samples, before soundEndsSeconds.
 */
#include "TestSignal.h"

#include <cmath>

juce::AudioBuffer<float> TestSignal::create (double sampleRate)
{
    // Rounded to whole frames: 4 seconds at 48000 Hz gives 192000.
    juce::AudioBuffer<float> signal (2, static_cast<int> (std::lround (lengthSeconds * sampleRate)));
    signal.clear();

    // Panned left (0.8 / 0.2), then right (0.2 / 0.8), then centre (0.5 / 0.5).
    addPluck (signal, sampleRate, 0.0, 220.0, 0.8f, 0.2f);
    addPluck (signal, sampleRate, 0.5, 329.63, 0.2f, 0.8f);
    addPluck (signal, sampleRate, 1.0, 440.0, 0.5f, 0.5f);
    addClick (signal, sampleRate, 1.5);
    return signal;
}

void TestSignal::addPluck (juce::AudioBuffer<float>& signal, double sampleRate, double startSeconds,
                           double frequency, float leftGain, float rightGain)
{
    constexpr double decaySeconds = 0.12;
    constexpr double durationSeconds = 0.45;
    constexpr double attackSeconds = 0.002;

    const auto start = static_cast<int> (startSeconds * sampleRate);
    // Cut at the buffer's end so a pluck starting late never writes past it.
    const auto length = juce::jmin (static_cast<int> (durationSeconds * sampleRate), signal.getNumSamples() - start);

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        const auto phase = juce::MathConstants<double>::twoPi * frequency * t;
        // A few decaying harmonics; the fade at both ends avoids clicks.
        const auto tone = std::sin (phase) + 0.5 * std::sin (2.0 * phase) * std::exp (-t / decaySeconds)
                        + 0.25 * std::sin (3.0 * phase) * std::exp (-2.0 * t / decaySeconds);
        // A 2 ms linear attack, an exponential decay with a 0.12 s time constant, and a linear
        // fade over the last 10 ms of the 0.45 s.
        const auto envelope = juce::jmin (1.0, t / attackSeconds) * std::exp (-t / decaySeconds)
                            * juce::jmin (1.0, (durationSeconds - t) / 0.01);
        // The tone's peak is below 1.75, so a sample stays under 0.7 before the channel gain.
        const auto sample = static_cast<float> (0.4 * tone * envelope);

        signal.addSample (0, start + i, sample * leftGain);
        signal.addSample (1, start + i, sample * rightGain);
    }
}

void TestSignal::addClick (juce::AudioBuffer<float>& signal, double sampleRate, double startSeconds)
{
    const auto start = static_cast<int> (startSeconds * sampleRate);

    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
    {
        // Overwrites rather than adds, on every channel: a positive spike and a half-size negative
        // one right after it.
        signal.setSample (channel, start, 0.7f);
        signal.setSample (channel, start + 1, -0.35f);
    }
}
