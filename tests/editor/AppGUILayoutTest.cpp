/*
 * Opens the editor in SetUp, then checks layout and set-up of its children. One test resizes the
 * gui to several sizes and compares the bounds of the floor, the pedal, the five knobs, the
 * footswitch and the link, plus the link's font, against a table. Other tests check the stacking
 * order of the children, how each knob slider is configured, and what the link shows and where it
 * leads.
 */
#include "EditorTestSupport.h"

namespace
{
// Expected bounds at one editor size; every knob is a square of side knobSide at its listed
// top-left corner.
struct LayoutCase
{
    int width, height;
    std::array<juce::Point<int>, 5> knobPositions; // in member order
    int knobSide;
    juce::Rectangle<int> footswitch, link;
    float linkFontHeight;
};

class AppGUILayoutTest : public EditorFixture
{
protected:
    void SetUp() override { openEditor(); }
};
} // namespace

TEST_F (AppGUILayoutTest, PlacesEveryChildInProportionToItsSize)
{
    // The rows follow fixed ratios: knob side 0.17 × width truncated (283 → 48.11 → 48), link
    // width half the width (283 → 141), link height a twentieth of the height (500 → 25), font
    // height a fortieth (500 → 12.5).
    const LayoutCase cases[] = {
        { 283, 500, { { { 43, 52 }, { 43, 112 }, { 117, 87 }, { 191, 52 }, { 191, 112 } } }, 48,
          { 32, 290, 220, 135 }, { 70, 475, 141, 25 }, 12.5f },
        { 200, 353, { { { 31, 37 }, { 31, 79 }, { 83, 61 }, { 135, 37 }, { 135, 79 } } }, 34,
          { 23, 204, 156, 95 }, { 50, 335, 100, 17 }, static_cast<float> (8.825) },
        { 1200, 2118, { { { 186, 222 }, { 186, 476 }, { 498, 370 }, { 810, 222 }, { 810, 476 } } }, 204,
          { 138, 1228, 936, 571 }, { 300, 2012, 600, 105 }, static_cast<float> (52.95) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        gui->gui.setSize (c.width, c.height);

        // Floor and pedal pictures both cover the whole editor.
        EXPECT_EQ (gui->floorImage().getBounds(), juce::Rectangle<int> (c.width, c.height));
        EXPECT_EQ (gui->effectBaseImage().getBounds(), juce::Rectangle<int> (c.width, c.height));

        for (const auto knob : allKnobs)
        {
            const auto position = c.knobPositions[static_cast<size_t> (knob)];
            EXPECT_EQ (gui->slider (knob).getBounds(), juce::Rectangle<int> (position.x, position.y, c.knobSide, c.knobSide))
                << "knob " << static_cast<int> (knob);
        }

        EXPECT_EQ (gui->onOffButton().getBounds(), c.footswitch);
        EXPECT_EQ (gui->websiteLink().getBounds(), c.link);

        const auto font = fontDrawnBy (gui->websiteLink());
        EXPECT_EQ (font.getHeight(), c.linkFontHeight);
        EXPECT_TRUE (font.isBold());
        EXPECT_FALSE (font.isUnderlined());
    }
}

TEST_F (AppGUILayoutTest, DampingKnobIsPlacedFromTheUntruncatedKnobSize)
{
    gui->gui.setSize (202, 357);
    // The side is about 34.34: 101 - 17.17 gives 83, where (202 - 34) / 2 would give 84.
    EXPECT_EQ (gui->slider (Knob::damping).getBounds(), juce::Rectangle<int> (83, 62, 34, 34));
}

TEST_F (AppGUILayoutTest, ChildrenStackFromFloorToLink)
{
    const auto expected = gui->expectedChildren();
    const auto& children = gui->gui.getChildren();

    // Asserted so the indexed loop below never reads past the actual children.
    ASSERT_EQ (static_cast<size_t> (children.size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (children[static_cast<int> (i)], expected[i]) << "child " << i;
        EXPECT_TRUE (expected[i]->isVisible());
    }

    // The knob images are look-and-feels, never children.
    for (auto* knob : gui->allKnobImages())
        EXPECT_EQ (knob->getParentComponent(), nullptr);
}

TEST_F (AppGUILayoutTest, KnobsAreRotaryVerticalDragSlidersOverTheUnitRange)
{
    for (const auto knob : allKnobs)
    {
        auto& slider = gui->slider (knob);
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (slider.getMinimum(), 0.0);
        EXPECT_EQ (slider.getMaximum(), 1.0);
        // An interval of 0 keeps the slider continuous, with no snapping.
        EXPECT_EQ (slider.getInterval(), 0.0);
        // Each slider draws through its own KnobImage as its look-and-feel.
        EXPECT_EQ (&slider.getLookAndFeel(), static_cast<juce::LookAndFeel*> (&gui->knobImage (knob)));
        EXPECT_EQ (slider.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
        // The image's range matches the slider's 0–1, so frames span the full travel.
        EXPECT_EQ (gui->knobImage (knob).minValue, 0.0f);
        EXPECT_EQ (gui->knobImage (knob).maxValue, 1.0f);
    }

    EXPECT_EQ (gui->onOffButton().getButtonText(), "ON / OFF");
    EXPECT_EQ (gui->onOffButton().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (AppGUILayoutTest, LinkShowsTheMakersDomainAndLeadsToItsSite)
{
    const juce::URL site (JucePlugin_ManufacturerWebsite);
    // Keeps the text comparison below from passing against an empty domain.
    ASSERT_TRUE (site.getDomain().isNotEmpty());

    EXPECT_EQ (gui->websiteLink().getButtonText(), site.getDomain());
    EXPECT_EQ (gui->websiteLink().getURL().toString (true), site.toString (true));
    EXPECT_EQ (gui->websiteLink().getJustificationType(), juce::Justification (juce::Justification::centred));

    // The colour went on the default look-and-feel, so any plain link uses it, also after the pedal is gone.
    closeEditor();
    // A new link made after the editor is gone picks its colour from the default look-and-feel.
    juce::HyperlinkButton otherLink;
    EXPECT_EQ (otherLink.findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xff526d82));
}
