#pragma once

#include <juce_graphics/juce_graphics.h>

// Our own lettering: upper-case letters, digits and the space, each drawn as
// pen strokes on a grid 10 units high, so printed text looks the same on
// every machine and owes nothing to an installed font.
class StrokeFont
{
public:
    struct Style
    {
        float capHeight = 10.0f;   // pixels
        float penWidth = 1.4f;     // pixels
        float tracking = 0.25f;    // extra space between letters, in cap heights
    };

    // The filled outline of the pen strokes, the first letter's top-left
    // corner at the origin. Characters without a glyph are left out.
    static juce::Path outline (const juce::String& text, const Style& style);

    // The same outline centred across at centreX with its top at top.
    static juce::Path outlineCentred (const juce::String& text, const Style& style, float centreX, float top);

    static float width (const juce::String& text, const Style& style);

    static bool hasGlyph (juce::juce_wchar character);
};
