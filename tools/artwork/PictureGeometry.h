#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the editor's controls land on the pedal picture. The editor lays the
// knobs and the footswitch area out over the window (PedalLayout) and fits
// the picture into its box (PedalLayout::pedalBox); mapping the layout back
// through that fit gives their places on the picture.
struct PictureGeometry
{
    static constexpr int pedalWidth = 385;
    static constexpr int pedalHeight = 662;
    static constexpr int knobWidth = 190;
    static constexpr int knobHeight = 191;
    static constexpr int floorWidth = 581;
    static constexpr int floorHeight = 777;

    juce::Rectangle<float> roomSize, width, damping, wetLevel, dryLevel, footswitch;

    // Picture pixels per knob-frame pixel, across and down.
    float knobScaleX = 1.0f, knobScaleY = 1.0f;

    // The controls' places on the picture as the editor puts them in a w x h window.
    static PictureGeometry inWindow (int w, int h);

    // Where the rings, labels and footswitch are printed.
    static PictureGeometry printed();

    // The transform JUCE applies when the editor draws the pedal into a w x h window.
    static juce::AffineTransform pictureToWindow (int w, int h);
};
