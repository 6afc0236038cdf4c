#include "KnobImage.h"

#include "KnobFrameTable.h"

KnobImage::KnobImage()
    : minValue (0.0f),
      maxValue (1.0f),
      numFrames (static_cast<float> (frameCount))
{
    static_assert (knobFrameResources.size() == frameCount);

    // The image cache is keyed by the data's address, so every knob in the
    // process shares one decoded copy of each frame.
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = juce::ImageCache::getFromMemory (*knobFrameResources[i].data, knobFrameResources[i].size);
}

KnobImage::~KnobImage() = default;

void KnobImage::setValue (float value) noexcept
{
    const auto position = numFrames / (maxValue - minValue) * (value - minValue);
    const auto lastFrame = numFrames - 1.0f;

    // Written so that NaN fails the second test and lands on the first frame.
    size_t index = 0;

    if (position >= lastFrame)
        index = static_cast<size_t> (lastFrame);
    else if (position > 0.0f)
        index = static_cast<size_t> (position);

    currentFrame = frames[index];
}

void KnobImage::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                  float, float, float, juce::Slider&)
{
    if (! currentFrame.isValid())
        return;

    g.drawImage (currentFrame, 0, 0, width, height,
                 0, 0, currentFrame.getWidth(), currentFrame.getHeight(), false);
}
