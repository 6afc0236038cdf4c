#include "PreviewComposer.h"

#include "ArtworkSet.h"
#include "PedalLayout.h"
#include "PngWriter.h"

namespace
{
    void drawPedal (juce::Graphics& g, const juce::File& directory, bool lit, int w, int h)
    {
        const auto floor = juce::ImageFileFormat::loadFrom (directory.getChildFile (ArtworkSet::floorFileName()));
        const auto pedal = juce::ImageFileFormat::loadFrom (directory.getChildFile (ArtworkSet::pedalFileName (lit)));
        const auto knob = juce::ImageFileFormat::loadFrom (directory.getChildFile (ArtworkSet::knobFileName (150)));

        g.drawImage (floor, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h)),
                     juce::RectanglePlacement::stretchToFit);
        const auto box = PedalLayout::pedalBox (w, h);
        g.drawImageWithin (pedal, box.getX(), box.getY(), box.getWidth(), box.getHeight(), juce::RectanglePlacement::centred);

        const auto layout = PedalLayout::forSize (w, h);
        for (auto bounds : { layout.roomSize, layout.width, layout.damping, layout.wetLevel, layout.dryLevel })
            g.drawImage (knob, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                         0, 0, knob.getWidth(), knob.getHeight());
    }
}

juce::Image PreviewComposer::compose (const juce::File& directory, int width, int height)
{
    juce::Image preview (juce::Image::ARGB, 2 * width, height, true, juce::SoftwareImageType());
    juce::Graphics g (preview);
    for (const auto lit : { true, false })
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (lit ? 0 : width, 0, width, height);
        g.setOrigin (lit ? 0 : width, 0);
        drawPedal (g, directory, lit, width, height);
    }
    return preview;
}

bool PreviewComposer::write (const juce::File& directory, const juce::File& target, int width, int height)
{
    const auto image = compose (directory, width, height);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    RgbaCanvas canvas (image.getWidth(), image.getHeight());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            canvas.blend (x, y, { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }, c.getFloatAlpha());
        }
    return PngWriter::write (canvas, PngWriter::Depth::eightBit, target);
}
