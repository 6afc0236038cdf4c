#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A short stereo test signal for the reverb: three plucked tones (left,
// right, centre) and a click, followed by silence in which the reverb's tail
// is heard. The same for the same rate, every time.
class TestSignal
{
public:
    static constexpr double lengthSeconds = 4.0;
    // Everything after this point is digital silence.
    static constexpr double soundEndsSeconds = 2.0;

    static juce::AudioBuffer<float> create (double sampleRate);

private:
    static void addPluck (juce::AudioBuffer<float>&, double sampleRate, double startSeconds,
                          double frequency, float leftGain, float rightGain);
    static void addClick (juce::AudioBuffer<float>&, double sampleRate, double startSeconds);
};
