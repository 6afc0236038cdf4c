#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The floor behind the pedal, stretched over the whole component.
class FloorImage : public juce::Component
{
public:
    FloorImage();
    ~FloorImage() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct FloorImageProbe;

    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloorImage)
};
