#pragma once

#include "EffectBaseImage.h"
#include "FloorImage.h"
#include "KnobImage.h"
#include "VozarevReverbAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

// The stompbox: floor, pedal picture, five filmstrip knobs, the footswitch
// and the maker's link. It reads the processor's controls once, when built,
// and writes them on knob turns and footswitch presses.
class AppGUI : public juce::Component,
               public juce::Slider::Listener,
               public juce::Button::Listener
{
public:
    explicit AppGUI (VozarevReverbAudioProcessor& processor);
    ~AppGUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

private:
    friend struct AppGUIProbe;

    // A slider with the knob that draws it and the control it writes.
    struct KnobControl
    {
        juce::Slider& slider;
        KnobImage& knob;
        std::atomic<float>& control;
        std::optional<double>& openingAnnouncement;
    };

    std::array<KnobControl, 5> knobControls() noexcept;
    bool restoredSinceOpening() const noexcept;

    VozarevReverbAudioProcessor& audioProcessor;
    FloorImage floorImage;
    juce::Colour websiteLinkColour { 0xff526d82 };

    KnobImage roomSizeKnob;
    KnobImage widthKnob;
    KnobImage dampingKnob;
    KnobImage wetLevelKnob;
    KnobImage dryLevelKnob;

    juce::Slider roomSizeSlider;
    juce::Slider widthSlider;
    juce::Slider dampingSlider;
    juce::Slider wetLevelSlider;
    juce::Slider dryLevelSlider;

    juce::ImageButton onOffButton { juce::String() };
    juce::HyperlinkButton websiteLink;
    juce::String websiteLinkText;
    juce::URL websiteLinkURL;
    EffectBaseImage effectBaseImage;

    // Each slider whose opening value is still to be announced (deferred by
    // JUCE) holds that value here. A state restore that lands before the
    // announcement wins over it: the announcement then writes nothing.
    std::uint32_t restoreCountAtOpening;
    std::array<std::optional<double>, 5> openingAnnouncements;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppGUI)
};
