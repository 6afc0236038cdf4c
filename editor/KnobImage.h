#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// Draws a rotary slider as one frame of a 301-frame filmstrip. The frame is
// chosen by setValue, not from the slider's position at paint time.
class KnobImage : public juce::LookAndFeel_V3,
                  public juce::Component
{
public:
    static constexpr int frameCount = 301;

    KnobImage();
    ~KnobImage() override;

    void setValue (float value) noexcept;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    float minValue;
    float maxValue;

private:
    friend struct KnobImageProbe;

    float numFrames;
    juce::Image currentFrame;
    std::array<juce::Image, frameCount> frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobImage)
};
