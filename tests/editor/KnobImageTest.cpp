/*
 * Checks KnobImage: how a value picks one of its 301 frames, that the frames are the embedded
 * filmstrip pictures at 190 × 191, that drawing stretches the chosen frame over the given area,
 * and that nothing is drawn with no frame chosen or with a frame that did not decode. Knobs built
 * separately must also share one decoded copy of each frame. Drawing goes through drawRotarySlider
 * with a throwaway Slider onto a transparent canvas, and blankness is judged by alpha alone.
 */
#include "EditorProbes.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
struct FrameCase
{
    float value;
    int frame;
};

// The 0.5 position passed here does not pick the frame: the stretch test sets 0.25 and expects
// frame 75, so the frame comes from setValue only.
juce::Image drawKnob (KnobImage& knob, int width, int height)
{
    juce::Image canvas (juce::Image::ARGB, width, height, true);
    juce::Graphics g (canvas);
    juce::Slider slider;
    knob.drawRotarySlider (g, 0, 0, width, height, 0.5f, 0.0f, 1.0f, slider);
    return canvas;
}

// Any pixel with non-zero alpha counts as drawn.
bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

class KnobImageTest : public testing::Test
{
protected:
    KnobImage knob;
};
} // namespace

TEST_F (KnobImageTest, ValuesSelectFramesByOneThreeHundredAndFirstOfTheRange)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    // The frame is value × 301 rounded down, clamped to 0..300: 0.1 gives 30.1, so 30; 0.996 gives
    // 299.8, so 299; 0.999 gives 300.7, so 300; 0.00332 gives 0.999, still 0. NaN lands on 0.
    const FrameCase cases[] = {
        { 0.0f, 0 }, { 0.1f, 30 }, { 0.25f, 75 }, { 0.5f, 150 }, { 0.75f, 225 },
        { 0.996f, 299 }, { 0.999f, 300 }, { 1.0f, 300 },
        // Out of range and not a number: clamped, never rejected.
        { -0.001f, 0 }, { -1.0f, 0 }, { 1.5f, 300 }, { std::nanf (""), 0 }, { infinity, 300 }, { -infinity, 0 },
        // Either side of where frame 1 starts.
        { 0.00332f, 0 }, { 1.0f / 301.0f, 1 },
    };

    for (const auto& c : cases)
    {
        knob.setValue (c.value);
        EXPECT_EQ (KnobImageProbe::currentFrameIndex (knob), c.frame) << "value " << c.value;
    }
}

TEST_F (KnobImageTest, FramesAreTheEmbeddedFilmstripInOrder)
{
    EXPECT_EQ (KnobImageProbe::numFrames (knob), 301.0f);
    // ImageCache hands back its cached image for the same embedded data, so equality shows each
    // frame is that cached picture, not a copy.
    EXPECT_TRUE (KnobImageProbe::frame (knob, 0) == juce::ImageCache::getFromMemory (BinaryData::StompboxKnob1_0_png, BinaryData::StompboxKnob1_0_pngSize));
    EXPECT_TRUE (KnobImageProbe::frame (knob, 150) == juce::ImageCache::getFromMemory (BinaryData::StompboxKnob1_150_png, BinaryData::StompboxKnob1_150_pngSize));
    EXPECT_TRUE (KnobImageProbe::frame (knob, 300) == juce::ImageCache::getFromMemory (BinaryData::StompboxKnob1_300_png, BinaryData::StompboxKnob1_300_pngSize));

    for (int i = 0; i < KnobImage::frameCount; ++i)
    {
        const auto& frame = KnobImageProbe::frame (knob, i);
        ASSERT_TRUE (frame.isValid()) << "frame " << i;
        // The stretch test's scale factors rely on this 190 × 191 size.
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (190, 191)) << "frame " << i;
    }
}

TEST_F (KnobImageTest, DrawsNothingBeforeAValueIsSet)
{
    // With no value set there is no frame, so drawing leaves the canvas empty.
    EXPECT_FALSE (KnobImageProbe::currentFrame (knob).isValid());
    EXPECT_TRUE (isBlank (drawKnob (knob, 48, 48)));
}

TEST_F (KnobImageTest, DrawsTheChosenFrameStretchedOverTheArea)
{
    // 48 shrinks the frame and 204 enlarges it, covering both directions of scaling.
    for (const auto size : { 48, 204 })
    {
        knob.setValue (0.25f);
        const auto drawn = drawKnob (knob, size, size);

        const auto& frame = KnobImageProbe::frame (knob, 75);
        juce::Image expected (juce::Image::ARGB, size, size, true);
        {
            juce::Graphics g (expected);
            // Scaling x by size / 190 and y by size / 191 separately means the frame fills the
            // square, not keeping its own shape; pixels must match exactly.
            g.drawImageTransformed (frame, juce::AffineTransform::scale (static_cast<float> (size) / 190.0f,
                                                                         static_cast<float> (size) / 191.0f));
        }

        ASSERT_FALSE (isBlank (drawn));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ (drawn.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB())
                    << size << " at " << x << ", " << y;
    }
}

TEST_F (KnobImageTest, AFrameThatDidNotDecodeDrawsNothing)
{
    // An empty image stands where frame 150 would be, as if it had not decoded.
    KnobImageProbe::replaceFrame (knob, 150, juce::Image());
    knob.setValue (0.5f);
    EXPECT_TRUE (isBlank (drawKnob (knob, 48, 48)));

    // 0.75 picks frame 225, which is intact, so the blank result above came from that one frame.
    knob.setValue (0.75f);
    EXPECT_FALSE (isBlank (drawKnob (knob, 48, 48)));
}

TEST (KnobImageSharing, FiveKnobsShareOneDecodedSetOfFrames)
{
    std::unique_ptr<KnobImage> knobs[5];
    for (auto& knob : knobs)
        knob = std::make_unique<KnobImage>();

    for (int i = 0; i < KnobImage::frameCount; ++i)
    {
        const auto& first = KnobImageProbe::frame (*knobs[0], i);
        ASSERT_TRUE (first.isValid());

        for (const auto& knob : knobs)
        {
            const auto& frame = KnobImageProbe::frame (*knob, i);
            // Equal images share their data; the BitmapData pointers below confirm the same pixel
            // memory.
            ASSERT_TRUE (frame == first) << "frame " << i;
            ASSERT_EQ (juce::Image::BitmapData (frame, juce::Image::BitmapData::readOnly).data,
                       juce::Image::BitmapData (first, juce::Image::BitmapData::readOnly).data);
        }
    }
}
