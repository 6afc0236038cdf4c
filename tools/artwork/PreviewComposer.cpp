/*
 * Rebuilds the editor's view from the pictures saved in an artwork directory. It loads the floor,
 * knob frame 150 and each pedal picture, and draws them with the editor's own PedalLayout into an
 * image twice the window's width: lit half on the left, unlit on the right. write copies the
 * composed image into an RgbaCanvas and saves it as an 8-bit PNG.
 */
#include "PreviewComposer.h"

#include "ArtworkSet.h"
#include "PedalLayout.h"
#include "PngWriter.h"

namespace
{
    struct Pictures
    {
        juce::Image floor, pedal, knob;
    };

    void drawPedal (juce::Graphics& g, const Pictures& pictures, int w, int h)
    {
        const auto& [floor, pedal, knob] = pictures;
        // The floor is stretched over the whole window. The pedal is fitted and centred in its
        // box, keeping its shape. The whole knob frame is scaled into each knob's layout bounds.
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
    // A missing or undecodable file yields an invalid image; it is checked in the loop.
    const auto load = [&] (const juce::String& name) { return juce::ImageFileFormat::loadFrom (directory.getChildFile (name)); };
    const auto floor = load (ArtworkSet::floorFileName());
    const auto knob = load (ArtworkSet::knobFileName (150));

    juce::Image preview (juce::Image::ARGB, 2 * width, height, true, juce::SoftwareImageType());
    juce::Graphics g (preview);
    for (const auto lit : { true, false })
    {
        // The pedal picture is loaded anew for each pass. If any picture is invalid, the partly
        // drawn preview is abandoned and a null image returned.
        const Pictures pictures { floor, load (ArtworkSet::pedalFileName (lit)), knob };
        if (! (pictures.floor.isValid() && pictures.pedal.isValid() && pictures.knob.isValid()))
            return {};

        // The saved state restores clip and origin after each pass. The unlit pass clips to the
        // right half and moves the origin by width, so drawPedal always works in window
        // coordinates.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (lit ? 0 : width, 0, width, height);
        g.setOrigin (lit ? 0 : width, 0);
        drawPedal (g, pictures, width, height);
    }
    return preview;
}

bool PreviewComposer::write (const juce::File& directory, const juce::File& target, int width, int height)
{
    const auto image = compose (directory, width, height);
    if (! image.isValid())
        return false;

    // Blending each pixel's straight colour at its alpha onto the cleared canvas stores colour
    // times alpha, and alpha itself.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    RgbaCanvas canvas (image.getWidth(), image.getHeight());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            canvas.blend (x, y, { c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue() }, c.getFloatAlpha());
        }
    // The default significant bits are clamped to the 8-bit depth, so full precision is kept.
    return PngWriter::write (canvas, PngWriter::Depth::eightBit, target);
}
