#include "EditorProbes.h"
#include "PedalLayout.h"

#include <gtest/gtest.h>

namespace
{
juce::Image paintInto (juce::Component& component)
{
    juce::Image canvas (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (canvas);
    component.paintEntireComponent (g, false);
    return canvas;
}

// The smallest rectangle holding every pixel that was drawn on.
juce::Rectangle<int> drawnArea (const juce::Image& image)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });

    return area;
}

// An opaque stand-in of the pedal's size, so that its drawn extent is its box.
juce::Image opaquePedal()
{
    juce::Image pedal (juce::Image::ARGB, 385, 662, false);
    pedal.clear (pedal.getBounds(), juce::Colours::orange);
    return pedal;
}

// The pedal's picture fitted, centred and uniformly scaled, into a box.
juce::Rectangle<int> fittedInBox (juce::Rectangle<int> box)
{
    const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                            .appliedTo (juce::Rectangle<float> (385.0f, 662.0f), box.toFloat());
    return fitted.getSmallestIntegerContainer();
}

struct BoxCase
{
    int width, height;
    juce::Rectangle<int> box;
};
} // namespace

TEST (EffectBaseImage, DrawsThePedalInItsInsetBox)
{
    const BoxCase cases[] = {
        { 283, 500, { 14, 30, 254, 450 } },
        { 200, 353, { 10, 21, 180, 317 } },
        { 1200, 2118, { 60, 127, 1080, 1906 } },
        // The width is taken from 0.9 in double: 9, not the 8 that float 0.9 gives.
        { 10, 50, { 0, 3, 9, 45 } },
        // Wide enough that the height binds, so the box's top is the drawn top.
        { 1000, 50, { 50, 3, 900, 45 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (PedalLayout::pedalBox (c.width, c.height), c.box) << c.width << " x " << c.height;

        EffectBaseImage pedal;
        EffectBaseImageProbe::replacePictures (pedal, opaquePedal());
        pedal.setSize (c.width, c.height);

        EXPECT_EQ (drawnArea (paintInto (pedal)), fittedInBox (c.box)) << c.width << " x " << c.height;
    }
}

TEST (EffectBaseImage, DefaultSizeDrawsThePedalFullWidthAndCentredInHeight)
{
    EffectBaseImage pedal;
    EffectBaseImageProbe::replacePictures (pedal, opaquePedal());
    pedal.setSize (283, 500);

    // 254 wide, 254 * 662 / 385 = 436.7 high, from 30 + (450 - 436.7) / 2 = 36.6 down.
    EXPECT_EQ (drawnArea (paintInto (pedal)), juce::Rectangle<int>::leftTopRightBottom (14, 36, 268, 474));
}

TEST (EffectBaseImage, StartsLitAndSwapsPicturesWithoutCopying)
{
    EffectBaseImage pedal;
    const auto& on = EffectBaseImageProbe::onImage (pedal);
    const auto& off = EffectBaseImageProbe::offImage (pedal);

    ASSERT_TRUE (on.isValid());
    ASSERT_TRUE (off.isValid());
    EXPECT_EQ (on.getBounds(), juce::Rectangle<int> (385, 662));
    EXPECT_EQ (EffectBaseImageProbe::scale (pedal), 0.9f);
    EXPECT_TRUE (EffectBaseImageProbe::currentImage (pedal) == on);

    pedal.showOffImage();
    EXPECT_TRUE (EffectBaseImageProbe::currentImage (pedal) == off);
    pedal.showOffImage();
    EXPECT_TRUE (EffectBaseImageProbe::currentImage (pedal) == off);
    pedal.showOnImage();
    EXPECT_TRUE (EffectBaseImageProbe::currentImage (pedal) == on);
}

TEST (EffectBaseImage, InvalidPictureDrawsNothing)
{
    EffectBaseImage pedal;
    EffectBaseImageProbe::replacePictures (pedal, juce::Image());
    pedal.setSize (283, 500);
    EXPECT_TRUE (drawnArea (paintInto (pedal)).isEmpty());
}

TEST (FloorImage, CoversItsWholeAreaStretched)
{
    FloorImage floor;
    const auto& image = FloorImageProbe::image (floor);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (581, 777));

    juce::Component parent;
    parent.setSize (300, 600);
    parent.addAndMakeVisible (floor);
    floor.setBounds (0, 0, 300, 600);

    // JUCE's resampler softens the outermost pixels of a stretched image a
    // little; everything inside them is covered solidly.
    const auto painted = paintInto (floor);
    const auto inside = painted.getBounds().reduced (1);
    for (int y = 0; y < painted.getHeight(); ++y)
        for (int x = 0; x < painted.getWidth(); ++x)
            ASSERT_GE (painted.getPixelAt (x, y).getAlpha(), inside.contains (x, y) ? 255 : 240) << x << ", " << y;

    // A picture of four coloured quarters shows whether it is stretched (not
    // fitted, which would keep 581 x 777 and leave bands): the quarters must
    // meet at the component's centre.
    juce::Image quarters (juce::Image::ARGB, 581, 777, true);
    {
        juce::Graphics g (quarters);
        g.setColour (juce::Colours::red);
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 290.5f, 388.5f));
        g.setColour (juce::Colours::blue);
        g.fillRect (juce::Rectangle<float> (290.5f, 388.5f, 290.5f, 388.5f));
    }
    FloorImageProbe::replaceImage (floor, quarters);
    const auto stretched = paintInto (floor);

    EXPECT_EQ (stretched.getPixelAt (148, 298), juce::Colours::red);
    EXPECT_EQ (stretched.getPixelAt (151, 301), juce::Colours::blue);
    EXPECT_EQ (stretched.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (stretched.getPixelAt (297, 597), juce::Colours::blue);
    EXPECT_EQ (stretched.getPixelAt (151, 298).getAlpha(), 0);
    EXPECT_EQ (stretched.getPixelAt (148, 301).getAlpha(), 0);
}
