#pragma once

#include <juce_graphics/juce_graphics.h>

// Shows the artwork as the editor will: the floor stretched over a w x h
// window, the pedal fitted into its box, the five knobs at frame 150 on their
// layout bounds; the lit pedal on the left, the unlit one on the right.
class PreviewComposer
{
public:
    // A null image if any picture is missing or JUCE cannot decode it.
    static juce::Image compose (const juce::File& artworkDirectory, int width, int height);

    static bool write (const juce::File& artworkDirectory, const juce::File& target, int width, int height);
};
