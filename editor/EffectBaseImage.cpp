/*
 * Draws the pedal picture, lit or unlit, from two images embedded in the binary, fitted into the
 * box that PedalLayout::pedalBox gives for the component's size. showOnImage and showOffImage only
 * swap which image paint draws, and the lit one shows until either is called.
 */
#include "EffectBaseImage.h"

#include "BinaryData.h"
#include "PedalLayout.h"

EffectBaseImage::EffectBaseImage()
    : scale (PedalLayout::pedalScale),
      onImage (juce::ImageCache::getFromMemory (BinaryData::VozarevReverb0On_png, BinaryData::VozarevReverb0On_pngSize)),
      offImage (juce::ImageCache::getFromMemory (BinaryData::VozarevReverb0Off_png, BinaryData::VozarevReverb0Off_pngSize)),
      currentImage (onImage)
{
}

EffectBaseImage::~EffectBaseImage() = default;

void EffectBaseImage::paint (juce::Graphics& g)
{
    if (! currentImage.isValid())
        return;

    const auto box = PedalLayout::pedalBox (getWidth(), getHeight(), scale);
    // Fitted centred without stretching. At 283 by 500 the box is 254 by 450 at x 14, y 30.
    g.drawImageWithin (currentImage, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                       juce::RectanglePlacement::centred, false);
}

void EffectBaseImage::resized() {}

void EffectBaseImage::showOnImage() noexcept
{
    currentImage = onImage;
}

void EffectBaseImage::showOffImage() noexcept
{
    currentImage = offImage;
}
