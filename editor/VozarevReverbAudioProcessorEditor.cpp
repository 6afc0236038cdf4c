/*
 * Builds the plug-in window around one AppGUI, sizes it from the primary display's usable height,
 * and lets the host resize it only within fixed widths at the pedal's aspect ratio. resized always
 * hands the whole window to AppGUI.
 */
#include "VozarevReverbAudioProcessorEditor.h"

namespace
{
int heightForWidth (int width, double aspectRatio) noexcept
{
    // Truncates: width 200 gives height 353, and 1200 gives 2118.
    return static_cast<int> (static_cast<double> (width) / aspectRatio);
}
} // namespace

VozarevReverbAudioProcessorEditor::VozarevReverbAudioProcessorEditor (VozarevReverbAudioProcessor& audioProcessor)
    : juce::AudioProcessorEditor (audioProcessor),
      appGUI (audioProcessor)
{
    const auto opening = openingSize (mainDisplayUsableHeight());
    pedalWidth = opening.x;
    pedalHeight = opening.y;

    addAndMakeVisible (appGUI);

    // Limits and ratio go in before the final size, which bypasses them: they
    // only govern the sizes the host proposes later.
    setResizeLimits (minimumWidth, heightForWidth (minimumWidth, pedalAspectRatio),
                     maximumWidth, heightForWidth (maximumWidth, pedalAspectRatio));
    getConstrainer()->setFixedAspectRatio (pedalAspectRatio);
    setSize (static_cast<int> (pedalWidth), static_cast<int> (pedalHeight));
}

VozarevReverbAudioProcessorEditor::~VozarevReverbAudioProcessorEditor() = default;

void VozarevReverbAudioProcessorEditor::paint (juce::Graphics&) {}

void VozarevReverbAudioProcessorEditor::resized()
{
    appGUI.setBounds (0, 0, getWidth(), getHeight());
}

std::optional<int> VozarevReverbAudioProcessorEditor::mainDisplayUsableHeight()
{
    // With no primary display the height is absent, and openingSize falls back to the natural
    // size.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea.getHeight();

    return std::nullopt;
}

juce::Point<float> VozarevReverbAudioProcessorEditor::openingSize (std::optional<int> usableHeight) noexcept
{
    if (! usableHeight.has_value())
        return { naturalWidth, naturalHeight };

    // Takes 65 % of the usable height. A usable height of 1040 gives 676 and a width near 382.9,
    // so 382 by 676 after truncation; 770 or less keeps the natural size.
    const auto scaledHeight = static_cast<float> (static_cast<double> (static_cast<float> (*usableHeight)) * 0.65);

    if (scaledHeight > naturalHeight)
        return { static_cast<float> (static_cast<double> (scaledHeight) * aspectRatio), scaledHeight };

    return { naturalWidth, naturalHeight };
}
