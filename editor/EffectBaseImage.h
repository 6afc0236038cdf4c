#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pedal, lit or unlit, fitted into a box inset from the component's edges.
class EffectBaseImage : public juce::Component
{
public:
    EffectBaseImage();
    ~EffectBaseImage() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Neither repaints: the caller repaints once the switch has changed too.
    void showOnImage() noexcept;
    void showOffImage() noexcept;

private:
    friend struct EffectBaseImageProbe;

    float scale;
    juce::Image onImage;
    juce::Image offImage;
    juce::Image currentImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectBaseImage)
};
