/*
 * Tests how the editor reacts to input: synthetic knob drags, slider changes sent synchronously,
 * footswitch presses and a link click, plus the values it writes back to the processor after
 * opening. Most tests set the processor's atomics, open the editor, then call
 * deliverPendingMessages, because the opening write-back only reaches the controls once queued
 * messages are delivered. Several tests call restoreState or close the editor before that delivery
 * to check which write wins. Knob pictures are checked by frame index, which is the value times
 * 300 in every case here (0.5 → 150, 0.8 → 240, 0.25 → 75).
 */
#include "EditorTestSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Drags a slider as the mouse would: press at its centre, move up, release.
void dragUp (juce::Slider& slider, float pixels)
{
    // Every event shares one timestamp and the same press position, so the slider sees a single
    // press, drag and release gesture.
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto start = slider.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // The dragged flag is false only for the press; the other arguments are JUCE defaults for a
    // left-button mouse.
    const auto event = [&] (juce::Point<float> position, bool dragged)
    {
        return juce::MouseEvent (source, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &slider, &slider, now, start, now, 1, dragged);
    };

    // Moving up raises a vertical-drag rotary; the tests pass 1000 pixels and expect the value to
    // end at the top, 1.0.
    slider.mouseDown (event (start, false));
    slider.mouseDrag (event (start.translated (0.0f, -pixels), true));
    slider.mouseUp (event (start.translated (0.0f, -pixels), true));
}

// Goes through setStateInformation, as a host restore does; a sixth value of 0.0 turns the effect
// off and 1.0 turns it on, as the tests show.
void restoreState (VozarevReverbAudioProcessor& processor, std::array<float, 6> record)
{
    // roomSize, width, damping, wetLevel, dryLevel, enabled
    juce::MemoryOutputStream stream;
    for (const auto value : record)
        stream.writeFloat (value);

    processor.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));
}

// Compares bit patterns so that a NaN case matches itself, which == never does.
std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// Snapshots the five controls indexed by the Knob's integer value, so two snapshots compare with a
// single ==.
struct ControlValues
{
    std::array<float, 5> values; // in member order

    static ControlValues of (const AppGUIProbe& gui)
    {
        ControlValues current {};
        for (const auto knob : allKnobs)
            current.values[static_cast<size_t> (knob)] = gui.control (knob).load();
        return current;
    }
};

class AppGUIEventsTest : public EditorFixture
{
protected:
    // Writes the processor's atomics directly; call before openEditor so the editor reads them as
    // its opening values.
    void setControls (std::array<float, 5> values)
    {
        processor.roomSize = values[0];
        processor.width = values[1];
        processor.damping = values[2];
        processor.wetLevel = values[3];
        processor.dryLevel = values[4];
    }

    bool showsLitPedal() const
    {
        const auto& pedal = gui->effectBaseImage();
        return EffectBaseImageProbe::currentImage (pedal) == EffectBaseImageProbe::onImage (pedal);
    }
};
} // namespace

// 150 is 0.5 × 300, and the dry level's 225 is 0.75 × 300.
TEST_F (AppGUIEventsTest, OpensWithTheKnobsAtTheProcessorsDefaults)
{
    openEditor();
    const std::array<int, 5> defaultFrames { 150, 150, 150, 150, 225 };

    for (const auto knob : allKnobs)
        EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (knob)), defaultFrames[static_cast<size_t> (knob)]) << static_cast<int> (knob);

    EXPECT_TRUE (showsLitPedal());
}

TEST_F (AppGUIEventsTest, DraggingAKnobToItsTopStoresOneAndMovesOnlyThatKnob)
{
    for (const auto dragged : allKnobs)
    {
        SCOPED_TRACE (static_cast<int> (dragged));
        // Distinct values make a stray write to any other knob show up as a changed control or
        // frame.
        setControls ({ 0.1f, 0.2f, 0.3f, 0.4f, 0.6f });
        openEditor();
        // Gives the sliders real bounds, so dragUp has a centre to press on.
        gui->gui.setSize (283, 500);
        // Delivers the opening write-back first, so it is not mistaken for an effect of the drag.
        deliverPendingMessages();

        std::array<int, 5> framesBefore {};
        for (const auto knob : allKnobs)
            framesBefore[static_cast<size_t> (knob)] = KnobImageProbe::currentFrameIndex (gui->knobImage (knob));
        const auto controlsBefore = ControlValues::of (*gui);

        dragUp (gui->slider (dragged), 1000.0f);

        for (const auto knob : allKnobs)
        {
            const auto i = static_cast<size_t> (knob);
            if (knob == dragged)
            {
                EXPECT_EQ (gui->control (knob).load(), 1.0f);
                EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (knob)), 300);
            }
            else
            {
                EXPECT_EQ (gui->control (knob).load(), controlsBefore.values[i]) << "control " << i;
                EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (knob)), framesBefore[i]) << "knob " << i;
            }
        }

        // Closed so that the next iteration opens a fresh editor on the reset values.
        closeEditor();
    }
}

TEST_F (AppGUIEventsTest, TurningTheWidthKnobWritesWidthOnly)
{
    openEditor();
    deliverPendingMessages();

    // The synchronous notification makes the processor write happen before setValue returns.
    gui->slider (Knob::width).setValue (0.8, juce::sendNotificationSync);

    EXPECT_EQ (processor.width.load(), 0.8f);
    // The untouched controls keep the processor defaults: 0.5 each, and 0.75 for dry level.
    EXPECT_EQ (processor.roomSize.load(), 0.5f);
    EXPECT_EQ (processor.damping.load(), 0.5f);
    EXPECT_EQ (processor.wetLevel.load(), 0.5f);
    EXPECT_EQ (processor.dryLevel.load(), 0.75f);
    EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (Knob::width)), 240);
    EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (Knob::roomSize)), 150);
}

TEST_F (AppGUIEventsTest, FootswitchFlipsTheEffectAndThePictureTogether)
{
    struct Case
    {
        const char* name;
        bool restoreBetweenPresses;
    };

    // The second case restores an enabled state while the switch is off, between the first and
    // second presses.
    for (const auto& c : { Case { "plain", false }, Case { "restore turns it back on between presses", true } })
    {
        SCOPED_TRACE (c.name);
        processor.enabled = true;
        openEditor();

        gui->onOffButton().triggerClick();
        deliverPendingMessages();
        EXPECT_FALSE (processor.enabled.load());
        EXPECT_FALSE (showsLitPedal());

        if (c.restoreBetweenPresses)
            restoreState (processor, { 0.5f, 0.5f, 0.5f, 0.5f, 0.75f, 1.0f });

        // The press flips what the switch holds now, and the picture follows the stored value.
        gui->onOffButton().triggerClick();
        deliverPendingMessages();
        // Plain: off → on. Restored: the restore set on, so this press gives off, and a third
        // press gives on again.
        EXPECT_EQ (processor.enabled.load(), ! c.restoreBetweenPresses);
        EXPECT_EQ (showsLitPedal(), processor.enabled.load());

        if (c.restoreBetweenPresses)
        {
            gui->onOffButton().triggerClick();
            deliverPendingMessages();
            EXPECT_TRUE (processor.enabled.load());
            EXPECT_TRUE (showsLitPedal());
        }

        closeEditor();
    }
}

TEST_F (AppGUIEventsTest, LinkClickChangesNothing)
{
    openEditor();
    deliverPendingMessages();
    const auto controlsBefore = ControlValues::of (*gui);

    // Calls the gui's listener directly with the link as sender, rather than clicking the link
    // itself.
    gui->gui.buttonClicked (&gui->websiteLink());

    EXPECT_TRUE (processor.enabled.load());
    EXPECT_TRUE (showsLitPedal());
    EXPECT_EQ (ControlValues::of (*gui).values, controlsBefore.values);
}

TEST_F (AppGUIEventsTest, UnlitPedalWhenOpenedWithTheEffectOff)
{
    processor.enabled = false;
    openEditor();
    EXPECT_FALSE (showsLitPedal());
}

// opened goes into all five controls; slider and frame are what the knob shows on opening;
// afterDelivery is what each control holds once messages are delivered.
TEST_F (AppGUIEventsTest, OpeningValuesAreWrittenBackLimitedToTheKnobsRange)
{
    struct Case
    {
        float opened;
        double slider;
        int frame;
        float afterDelivery;
    };

    // 1.5 shows as 1.0 and frame 300 and is written back as 1.0; -0.5 shows as 0 but the control
    // stays -0.5; 0.3f is widened to double to match the slider exactly.
    const Case cases[] = {
        { 0.5f, 0.5, 150, 0.5f },
        { 1.5f, 1.0, 300, 1.0f },
        { -0.5f, 0.0, 0, -0.5f },
        { 0.0f, 0.0, 0, 0.0f },
        { 0.3f, static_cast<double> (0.3f), 90, 0.3f },
        // A restored state can hold NaN: the knob starts at 0 and the control is left alone.
        { std::nanf (""), 0.0, 0, std::nanf ("") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opened);
        setControls ({ c.opened, c.opened, c.opened, c.opened, c.opened });
        openEditor();

        for (const auto knob : allKnobs)
        {
            // Before any delivery the knobs already show the limited value.
            EXPECT_EQ (gui->slider (knob).getValue(), c.slider);
            EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (knob)), c.frame);
        }

        EXPECT_TRUE (deliverPendingMessages());

        for (const auto knob : allKnobs)
        {
            // Bitwise, so the NaN case passes when the control is still NaN.
            EXPECT_EQ (bitsOf (gui->control (knob).load()), bitsOf (c.afterDelivery));
            EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (knob)), c.frame);
        }

        closeEditor();
    }
}

// The write-back is queued at opening; closing before delivery must drop it, so 1.5 is not turned
// into 1.0.
TEST_F (AppGUIEventsTest, NothingIsWrittenBackAfterTheEditorCloses)
{
    setControls ({ 1.5f, 1.5f, 1.5f, 1.5f, 1.5f });
    openEditor();
    closeEditor();
    deliverPendingMessages();

    EXPECT_EQ (processor.roomSize.load(), 1.5f);
    EXPECT_EQ (processor.width.load(), 1.5f);
    EXPECT_EQ (processor.damping.load(), 1.5f);
    EXPECT_EQ (processor.wetLevel.load(), 1.5f);
    EXPECT_EQ (processor.dryLevel.load(), 1.5f);
}

TEST_F (AppGUIEventsTest, ARestoreBeforeTheOpeningValuesArriveWins)
{
    setControls ({ 1.5f, 0.2f, 0.3f, 0.4f, 0.6f });
    openEditor();

    // Arrives between opening and delivery; the pending 1.0 for roomSize must not overwrite the
    // restored 0.9, and the last value turns the effect off.
    restoreState (processor, { 0.9f, 0.8f, 0.7f, 0.0f, 0.1f, 0.0f });
    deliverPendingMessages();

    EXPECT_EQ (ControlValues::of (*gui).values, (std::array<float, 5> { 0.9f, 0.8f, 0.7f, 0.0f, 0.1f }));
    EXPECT_FALSE (processor.enabled.load());

    // The user's turns still write, after the restore as before it.
    gui->slider (Knob::width).setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (processor.width.load(), 0.25f);
    EXPECT_EQ (KnobImageProbe::currentFrameIndex (gui->knobImage (Knob::width)), 75);
}

// The drag's 1.0 for roomSize survives delivery, and the other four controls keep the restored
// values.
TEST_F (AppGUIEventsTest, AUserTurnBeforeTheOpeningValuesArriveWritesEvenAfterARestore)
{
    openEditor();
    restoreState (processor, { 0.9f, 0.8f, 0.7f, 0.6f, 0.1f, 1.0f });

    dragUp (gui->slider (Knob::roomSize), 1000.0f);
    deliverPendingMessages();

    EXPECT_EQ (processor.roomSize.load(), 1.0f);
    EXPECT_EQ (ControlValues::of (*gui).values, (std::array<float, 5> { 1.0f, 0.8f, 0.7f, 0.6f, 0.1f }));
}
