#include "PictureGeometry.h"

#include "PedalLayout.h"

juce::AffineTransform PictureGeometry::pictureToWindow (int w, int h)
{
    const juce::Rectangle<float> picture (0.0f, 0.0f, static_cast<float> (pedalWidth), static_cast<float> (pedalHeight));
    return juce::RectanglePlacement (juce::RectanglePlacement::centred)
        .getTransformToFit (picture, PedalLayout::pedalBox (w, h).toFloat());
}

PictureGeometry PictureGeometry::atDefaultSize()
{
    const auto w = PedalLayout::defaultWidth;
    const auto h = PedalLayout::defaultHeight;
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
