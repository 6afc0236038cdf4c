#include "AppGUI.h"

#include "PedalLayout.h"

#include <cmath>
#include <utility>

namespace
{
juce::Font websiteLinkFont (float height)
{
    return juce::Font ("Arial", height, juce::Font::bold);
}

// The value a knob's slider starts at. A restored state may hold NaN, which
// JUCE's slider would keep rather than limit, and then re-announce to itself
// without end; it starts at 0, as the knob's first frame shows it.
double openingSliderValue (float control) noexcept
{
    return std::isnan (control) ? 0.0 : static_cast<double> (control);
}
} // namespace

AppGUI::AppGUI (VozarevReverbAudioProcessor& processor)
    : audioProcessor (processor),
      websiteLinkText (juce::URL (JucePlugin_ManufacturerWebsite).getDomain()),
      websiteLinkURL (JucePlugin_ManufacturerWebsite),
      restoreCountAtOpening (processor.restoreCount.load())
{
    onOffButton.setButtonText ("ON / OFF");
    onOffButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    onOffButton.addListener (this);

    for (auto& knobControl : knobControls())
    {
        auto& slider = knobControl.slider;

        // One load serves both the slider and the knob, so a concurrent
        // restore cannot leave them showing different values.
        const auto value = knobControl.control.load();

        slider.setLookAndFeel (&knobControl.knob);
        knobControl.knob.minValue = 0.0f;
        knobControl.knob.maxValue = 1.0f;
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRange (0.0, 1.0, 0.0);
        slider.setValue (openingSliderValue (value), juce::sendNotificationAsync);

        // The slider starts at 0, so JUCE announces its value later only when it moved.
        if (slider.getValue() != 0.0)
            knobControl.openingAnnouncement = slider.getValue();

        slider.addListener (this);
        slider.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        knobControl.knob.setValue (value);
    }

    websiteLink.setButtonText (websiteLinkText);
    websiteLink.setURL (websiteLinkURL);
    websiteLink.setFont (websiteLinkFont (16.0f), false, juce::Justification::centred);
    // The link has no parent yet, so this is JUCE's default look-and-feel.
    websiteLink.getLookAndFeel().setColour (juce::HyperlinkButton::textColourId, websiteLinkColour);
    websiteLink.addListener (this);

    if (audioProcessor.enabled.load())
        effectBaseImage.showOnImage();
    else
        effectBaseImage.showOffImage();

    addAndMakeVisible (floorImage);
    addAndMakeVisible (effectBaseImage);
    addAndMakeVisible (roomSizeSlider);
    addAndMakeVisible (widthSlider);
    addAndMakeVisible (dampingSlider);
    addAndMakeVisible (wetLevelSlider);
    addAndMakeVisible (dryLevelSlider);
    addAndMakeVisible (onOffButton);
    addAndMakeVisible (websiteLink);
}

AppGUI::~AppGUI() = default;

void AppGUI::paint (juce::Graphics&) {}

void AppGUI::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto layout = PedalLayout::forSize (w, h);

    floorImage.setBounds (0, 0, w, h);
    effectBaseImage.setBounds (0, 0, w, h);
    roomSizeSlider.setBounds (layout.roomSize);
    widthSlider.setBounds (layout.width);
    dampingSlider.setBounds (layout.damping);
    wetLevelSlider.setBounds (layout.wetLevel);
    dryLevelSlider.setBounds (layout.dryLevel);
    onOffButton.setBounds (layout.footswitch);
    websiteLink.setBounds (layout.link);

    websiteLink.setFont (websiteLinkFont (layout.linkFont), false, juce::Justification::centred);
}

void AppGUI::sliderValueChanged (juce::Slider* slider)
{
    for (auto& knobControl : knobControls())
    {
        if (slider != &knobControl.slider)
            continue;

        // A turn by the user cancels a pending announcement and always moves
        // the value, so a notification that finds the opening value still in
        // place is the announcement itself.
        const auto announcement = std::exchange (knobControl.openingAnnouncement, std::nullopt);
        const auto isOpeningAnnouncement = announcement.has_value()
                                           && *announcement == slider->getValue();

        if (! (isOpeningAnnouncement && restoredSinceOpening()))
            knobControl.control.exchange (static_cast<float> (slider->getValue()));

        knobControl.knob.setValue (static_cast<float> (slider->getValue()));
    }
}

void AppGUI::buttonClicked (juce::Button* button)
{
    if (button != &onOffButton)
        return;

    if (audioProcessor.enabled.load())
    {
        audioProcessor.enabled.exchange (false);
        effectBaseImage.showOffImage();
    }
    else
    {
        audioProcessor.enabled.exchange (true);
        effectBaseImage.showOnImage();
    }

    repaint();
}

std::array<AppGUI::KnobControl, 5> AppGUI::knobControls() noexcept
{
    return { {
        { roomSizeSlider, roomSizeKnob, audioProcessor.roomSize, openingAnnouncements[0] },
        { widthSlider, widthKnob, audioProcessor.width, openingAnnouncements[1] },
        { dampingSlider, dampingKnob, audioProcessor.damping, openingAnnouncements[2] },
        { wetLevelSlider, wetLevelKnob, audioProcessor.wetLevel, openingAnnouncements[3] },
        { dryLevelSlider, dryLevelKnob, audioProcessor.dryLevel, openingAnnouncements[4] },
    } };
}

bool AppGUI::restoredSinceOpening() const noexcept
{
    return audioProcessor.restoreCount.load() != restoreCountAtOpening;
}
