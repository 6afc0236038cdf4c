/*
 * Checks the editor's window: the opening size derived from the main display's usable height, the
 * size limits and fixed aspect ratio its constrainer keeps, that the pedal GUI follows every size
 * the host sets, and that each createEditor call builds a separate editor showing the processor's
 * current values. Sizes come back from openingSize as floats; truncated drops their fractions so
 * that tests compare whole pixels.
 */
#include "EditorTestSupport.h"

#include <optional>

namespace
{
// Truncates toward zero, e.g. 382.9 becomes 382, giving a rectangle at the origin.
juce::Rectangle<int> truncated (juce::Point<float> size)
{
    return { static_cast<int> (size.x), static_cast<int> (size.y) };
}

using EditorWindowTest = EditorFixture;
} // namespace

TEST (EditorOpeningSize, FollowsTheMainDisplaysUsableHeight)
{
    struct Case
    {
        std::optional<int> usableHeight;
        int width, height;
    };

    // The height is 0.65 of the usable height when that exceeds the natural 500, else 500; the
    // width is that height times the pedal ratio, truncated. For 1400: 1400 × 0.65 = 910 high, 910
    // × 0.56643 = 515.45, so 515 wide. Nothing caps it at the constrainer's maximum: 4000 opens at
    // 2600 high.
    const Case cases[] = {
        { std::nullopt, 283, 500 },
        { 500, 283, 500 },
        { 770, 283, 500 }, // 770 * 0.65 rounds to 500.5, which is not above the natural height
        { 771, 283, 501 },
        { 1040, 382, 676 },
        { 1400, 515, 910 },
        { 3259, 1199, 2118 },
        { 3260, 1200, 2119 }, // a pixel above the largest size the host may choose later
        { 4000, 1472, 2600 },
    };

    // A missing usable height is reported as -1 in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ (truncated (VozarevReverbAudioProcessorEditor::openingSize (c.usableHeight)),
                   juce::Rectangle<int> (c.width, c.height))
            << c.usableHeight.value_or (-1);
}

TEST_F (EditorWindowTest, OpensAtItsOpeningSizeWithinFixedRatioLimits)
{
    openEditor();

    // The expectation follows whatever display this machine reports, so the test holds on any
    // screen.
    const auto usableHeight = VozarevReverbAudioProcessorEditor::mainDisplayUsableHeight();
    SCOPED_TRACE (testing::Message() << "usable height " << usableHeight.value_or (-1));

    // A run on a display of a chosen height names it: the run proves nothing
    // if the window opens on some other display.
    const auto displayHeight = juce::SystemStats::getEnvironmentVariable ("VOZAREV_EXPECTED_USABLE_HEIGHT", {});
    // When the variable is unset or empty the display check is skipped.
    if (displayHeight.isNotEmpty())
    {
        EXPECT_EQ (usableHeight.value_or (-1), displayHeight.getIntValue());
    }

    const auto expected = truncated (VozarevReverbAudioProcessorEditor::openingSize (usableHeight));
    EXPECT_EQ (editor->getLocalBounds(), expected);
    EXPECT_EQ (gui->gui.getBounds(), expected);

    EXPECT_EQ (VozarevReverbAudioProcessorEditorProbe::pedalAspectRatio (*editor), 0.5664335489273071);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // Each limit pair lies on the ratio: 353 × 0.56643 ≈ 200 and 2118 × 0.56643 ≈ 1200.
    EXPECT_EQ (constrainer->getMinimumWidth(), 200);
    EXPECT_EQ (constrainer->getMinimumHeight(), 353);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1200);
    EXPECT_EQ (constrainer->getMaximumHeight(), 2118);
    EXPECT_EQ (constrainer->getFixedAspectRatio(), 0.5664335489273071);
    EXPECT_TRUE (editor->isResizable());
    // The AppGUI is the editor's only child; every part of the pedal sits inside it.
    EXPECT_EQ (editor->getChildren().size(), 1);
    EXPECT_EQ (editor->getChildren().getFirst(), &gui->gui);
}

TEST_F (EditorWindowTest, PedalFollowsEverySizeTheHostSets)
{
    openEditor();

    // The minimum, the maximum and a size between them, 500 / 883 ≈ 0.5662.
    for (const auto& size : { juce::Rectangle<int> (200, 353), juce::Rectangle<int> (1200, 2118), juce::Rectangle<int> (500, 883) })
    {
        editor->setSize (size.getWidth(), size.getHeight());
        EXPECT_EQ (gui->gui.getBounds(), size);
    }

    // A size proposed outside the limits and off the ratio comes back inside and on it.
    auto proposed = juce::Rectangle<int> (2000, 500);
    // The empty limits rectangle adds no screen limit, leaving the constrainer's own; the flags
    // treat the change as a drag of the right edge.
    editor->getConstrainer()->checkBounds (proposed, editor->getBounds(), {}, false, false, false, true);
    EXPECT_LE (proposed.getWidth(), 1200);
    EXPECT_GE (proposed.getHeight(), 353);
    // The tolerance allows for rounding to whole pixels.
    EXPECT_NEAR (proposed.getWidth() / static_cast<double> (proposed.getHeight()), 0.5664335489273071, 0.005);
}

TEST (EditorCreation, EveryRequestBuildsAFreshEditorOnTheProcessor)
{
    VozarevReverbAudioProcessor processor;
    // hasEditor stays true before and after editors are built.
    EXPECT_TRUE (processor.hasEditor());

    // Both editors exist at once on one processor; each call returns a new object the caller owns.
    const std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditor());
    const std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditor());

    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (first->getAudioProcessor(), &processor);
    EXPECT_EQ (second->getAudioProcessor(), &processor);
    // Confirms the concrete editor type behind the base pointer.
    EXPECT_NE (dynamic_cast<VozarevReverbAudioProcessorEditor*> (first.get()), nullptr);
    EXPECT_TRUE (processor.hasEditor());
}

TEST (EditorCreation, ReopeningShowsTheCurrentValues)
{
    VozarevReverbAudioProcessor processor;
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    }
    processor.wetLevel = 1.0f;
    processor.enabled = false;

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    AppGUIProbe gui (VozarevReverbAudioProcessorEditorProbe::appGUI (*dynamic_cast<VozarevReverbAudioProcessorEditor*> (editor.get())));

    // A wet level of 1.0 selects the last of the 301 frames.
    EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui.knobImage (Knob::wetLevel)), 300);
    const auto& pedal = gui.effectBaseImage();
    // enabled false selects the off picture; the comparison is by shared pixel data.
    EXPECT_TRUE (EffectBaseImageProbe::currentImage (pedal) == EffectBaseImageProbe::offImage (pedal));
}
