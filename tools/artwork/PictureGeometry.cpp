#include "PictureGeometry.h"

#include "PedalLayout.h"

juce::AffineTransform PictureGeometry::pictureToWindow (int w, int h)
{
    const juce::Rectangle<float> picture (0.0f, 0.0f, static_cast<float> (pedalWidth), static_cast<float> (pedalHeight));
    return juce::RectanglePlacement (juce::RectanglePlacement::centred)
        .getTransformToFit (picture, PedalLayout::pedalBox (w, h).toFloat());
}

PictureGeometry PictureGeometry::inWindow (int w, int h)
{
    const auto layout = PedalLayout::forSize (w, h);
    const auto windowToPicture = pictureToWindow (w, h).inverted();
    const auto map = [&] (juce::Rectangle<int> bounds) { return bounds.toFloat().transformedBy (windowToPicture); };

    PictureGeometry geometry;
    geometry.roomSize = map (layout.roomSize);
    geometry.width = map (layout.width);
    geometry.damping = map (layout.damping);
    geometry.wetLevel = map (layout.wetLevel);
    geometry.dryLevel = map (layout.dryLevel);
    geometry.footswitch = map (layout.footswitch);
    geometry.knobScaleX = geometry.roomSize.getWidth() / static_cast<float> (knobWidth);
    geometry.knobScaleY = geometry.roomSize.getHeight() / static_cast<float> (knobHeight);
    return geometry;
}

PictureGeometry PictureGeometry::printed()
{
    // Every window has the pedal's natural shape to within a pixel, so the
    // print follows the layout at exactly that shape. Ten times the natural
    // size is a whole number of pixels each way, and large enough that the
    // layout's truncation to whole pixels there shifts a print by under half
    // a pixel of the largest window.
    constexpr auto scale = 10.0f;
    return inWindow (static_cast<int> (PedalLayout::naturalWidth * scale),
                     static_cast<int> (PedalLayout::naturalHeight * scale));
}
