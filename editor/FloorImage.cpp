/*
 * Paints one floor image, embedded in the binary, stretched to fill the rectangle getBounds gives;
 * an image that failed to load leaves it blank.
 */
#include "FloorImage.h"

#include "BinaryData.h"

FloorImage::FloorImage()
    : image (juce::ImageCache::getFromMemory (BinaryData::Floor_png, BinaryData::Floor_pngSize))
{
}

FloorImage::~FloorImage() = default;

void FloorImage::paint (juce::Graphics& g)
{
    if (! image.isValid())
        return;

    g.drawImage (image, getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
}

void FloorImage::resized() {}
