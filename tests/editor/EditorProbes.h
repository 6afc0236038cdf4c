#pragma once

// Test access to the editor's private parts, through the friend declarations
// its classes make for these names.

#include "AppGUI.h"
#include "EffectBaseImage.h"
#include "FloorImage.h"
#include "KnobImage.h"
#include "VozarevReverbAudioProcessorEditor.h"

#include <array>

struct KnobImageProbe
{
    static const juce::Image& currentFrame (const KnobImage& knob) { return knob.currentFrame; }
    // The cast turns a negative index into a huge one, so callers keep the index within 0 to
    // frameCount - 1.
    static const juce::Image& frame (const KnobImage& knob, int index) { return knob.frames[static_cast<size_t> (index)]; }
    static void replaceFrame (KnobImage& knob, int index, const juce::Image& image) { knob.frames[static_cast<size_t> (index)] = image; }
    static float numFrames (const KnobImage& knob) { return knob.numFrames; }

    // The index of the frame the knob shows, or -1 when it shows none.
    static int currentFrameIndex (const KnobImage& knob)
    {
        for (int i = 0; i < KnobImage::frameCount; ++i)
            if (knob.currentFrame == frame (knob, i))
                return i;

        // Also the answer before any value is set, when currentFrame shares data with no frame.
        return -1;
    }
};

struct EffectBaseImageProbe
{
    static const juce::Image& currentImage (const EffectBaseImage& pedal) { return pedal.currentImage; }
    static const juce::Image& onImage (const EffectBaseImage& pedal) { return pedal.onImage; }
    static const juce::Image& offImage (const EffectBaseImage& pedal) { return pedal.offImage; }
    static float scale (const EffectBaseImage& pedal) { return pedal.scale; }

    // Stands a picture in for both variants, e.g. one whose extent is easy to find.
    static void replacePictures (EffectBaseImage& pedal, const juce::Image& image)
    {
        pedal.onImage = image;
        pedal.offImage = image;
        pedal.currentImage = image;
    }
};

struct FloorImageProbe
{
    static const juce::Image& image (const FloorImage& floor) { return floor.image; }
    static void replaceImage (FloorImage& floor, const juce::Image& image) { floor.image = image; }
};

// The five knobs in member order.
enum class Knob { roomSize, width, damping, wetLevel, dryLevel };
// Same order as the enum, so each element's position equals its index.
inline constexpr std::array<Knob, 5> allKnobs { Knob::roomSize, Knob::width, Knob::damping, Knob::wetLevel, Knob::dryLevel };

struct AppGUIProbe
{
    explicit AppGUIProbe (AppGUI& guiToProbe) : gui (guiToProbe) {}

    // The enum value is the position in knobControls(), e.g. Knob::damping picks element 2.
    juce::Slider& slider (Knob knob) const { return gui.knobControls()[index (knob)].slider; }
    KnobImage& knobImage (Knob knob) const { return gui.knobControls()[index (knob)].knob; }
    std::atomic<float>& control (Knob knob) const { return gui.knobControls()[index (knob)].control; }

    FloorImage& floorImage() const { return gui.floorImage; }
    EffectBaseImage& effectBaseImage() const { return gui.effectBaseImage; }
    juce::ImageButton& onOffButton() const { return gui.onOffButton; }
    juce::HyperlinkButton& websiteLink() const { return gui.websiteLink; }

    // Back to front, as they were added.
    std::array<juce::Component*, 9> expectedChildren() const
    {
        return { &gui.floorImage, &gui.effectBaseImage,
                 &gui.roomSizeSlider, &gui.widthSlider, &gui.dampingSlider, &gui.wetLevelSlider, &gui.dryLevelSlider,
                 &gui.onOffButton, &gui.websiteLink };
    }

    std::array<KnobImage*, 5> allKnobImages() const
    {
        return { &gui.roomSizeKnob, &gui.widthKnob, &gui.dampingKnob, &gui.wetLevelKnob, &gui.dryLevelKnob };
    }

    // Public so tests can call the GUI's own members, such as its button handler.
    AppGUI& gui;

private:
    static size_t index (Knob knob) { return static_cast<size_t> (knob); }
};

struct VozarevReverbAudioProcessorEditorProbe
{
    static AppGUI& appGUI (VozarevReverbAudioProcessorEditor& editor) { return editor.appGUI; }
    static double pedalAspectRatio (const VozarevReverbAudioProcessorEditor& editor) { return editor.pedalAspectRatio; }
};
