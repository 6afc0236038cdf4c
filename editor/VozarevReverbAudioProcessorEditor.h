#pragma once

#include "AppGUI.h"
#include "PedalLayout.h"
#include "VozarevReverbAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The plug-in's window: holds the pedal and keeps it at its fixed aspect
// ratio within the sizes the host may choose.
class VozarevReverbAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr float naturalWidth = PedalLayout::naturalWidth;
    static constexpr float naturalHeight = PedalLayout::naturalHeight;
    static constexpr double aspectRatio = PedalLayout::aspectRatio;
    static constexpr int minimumWidth = 200;
    static constexpr int maximumWidth = 1200;

    explicit VozarevReverbAudioProcessorEditor (VozarevReverbAudioProcessor& audioProcessor);
    ~VozarevReverbAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The size the window opens at, before truncation, for the main display's
    // usable height (none when there is no main display).
    static juce::Point<float> openingSize (std::optional<int> usableHeight) noexcept;
    static std::optional<int> mainDisplayUsableHeight();

private:
    friend struct VozarevReverbAudioProcessorEditorProbe;

    AppGUI appGUI;
    float pedalWidth = naturalWidth;
    float pedalHeight = naturalHeight;
    double pedalAspectRatio = aspectRatio;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VozarevReverbAudioProcessorEditor)
};
