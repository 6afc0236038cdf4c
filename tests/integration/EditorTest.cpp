/*
 * Drives the plug-in's editor in a separate host process with real pointer actions, then checks
 * what changed in the saved settings, the picture and the rendered audio. The EditorRun fixture
 * first loads the plug-in in this process, only to skip the test when there is no editor or no
 * display. Each openEditor call starts a fresh host run under its own name, so snapshot and state
 * files never collide. It returns that run's snapshot and decoded state. renderWith then feeds
 * each saved state file back to the host's render command, and the test compares the runs pixel by
 * pixel and sample by sample.
 */
#include "HostProgram.h"
#include "IntegrationSetup.h"
#include "PedalLayout.h"
#include "ScratchFolder.h"
#include "ScreenAccess.h"
#include "StateRecord.h"
#include "TestSignal.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
    // The layout built from these same numbers places the knob and footswitch rectangles on the
    // snapshot's own pixels.
    constexpr int editorWidth = PedalLayout::defaultWidth;
    constexpr int editorHeight = PedalLayout::defaultHeight;

    juce::String pointText (juce::Point<int> p)
    {
        // Formats a point as "x,y", the form the host's --click and --drag arguments take; a drag
        // joins two points with a colon, so (100,200) to (100,140) gives "100,200:100,140".
        return juce::String (p.x) + "," + juce::String (p.y);
    }

    // Where two snapshots differ visibly. A region the editor repaints on its
    // own can come out a level or two apart from the same region painted as
    // part of the whole window (resampling rounds per clip); that is not a
    // change anyone sees.
    juce::RectangleList<int> differences (const juce::Image& a, const juce::Image& b)
    {
        // Compared per colour channel, with alpha ignored: red 100 against 117 differs by 17 and
        // counts, while 100 against 115 does not.
        constexpr int visibleDifference = 16;
        const auto differ = [] (juce::Colour p, juce::Colour q)
        {
            return std::abs (p.getRed() - q.getRed()) > visibleDifference
                || std::abs (p.getGreen() - q.getGreen()) > visibleDifference
                || std::abs (p.getBlue() - q.getBlue()) > visibleDifference;
        };

        juce::RectangleList<int> changed;

        // Walks the first image's size, so both images must be the same size, which openEditor
        // checks. Each differing pixel becomes its own 1x1 rectangle, and callers use only
        // emptiness and the overall bounds.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (differ (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                    changed.addWithoutMerging ({ x, y, 1, 1 });

        return changed;
    }

    float brightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        // A sum, not a mean, of per-pixel perceived brightness, so it only compares the same area
        // across two images.
        auto total = 0.0f;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                total += image.getPixelAt (x, y).getPerceivedBrightness();

        return total;
    }

    // Opens the editor at its default size through the host program, does
    // the given pointer actions, and keeps the snapshot and the saved state.
    class EditorRun : public testing::Test
    {
    protected:
        ScratchFolder scratch;
        const PedalLayout layout = PedalLayout::forSize (editorWidth, editorHeight);

        void SetUp() override
        {
            const auto host = IntegrationSetup::loadPlugin();
            // A fatal failure or a skip in SetUp keeps the test body from running. The instance is
            // dropped when SetUp returns, because the editor itself runs in the host process.
            ASSERT_NE (host, nullptr);

            if (! host->getInstance().hasEditor())
                GTEST_SKIP() << "the plug-in has no editor";

            if (! ScreenAccess().isOpen())
                GTEST_SKIP() << "no display: " << ScreenAccess().getProblem();
        }

        struct Result
        {
            juce::Image snapshot;
            StateRecord record;
            juce::File stateFile;
        };

        Result openEditor (const char* name, const juce::StringArray& actions)
        {
            Result result;
            const auto snapshotFile = scratch.getFile (juce::String (name) + ".png");
            result.stateFile = scratch.getFile (juce::String (name) + ".state");

            juce::StringArray arguments { "editor", IntegrationSetup::bundlePath(), "--size",
                                          juce::String (editorWidth) + "x" + juce::String (editorHeight) };
            arguments.addArray (actions);
            arguments.addArray ({ "--snapshot", snapshotFile.getFullPathName(), "--save-state", result.stateFile.getFullPathName() });

            // These checks are non-fatal, so a failing run still reports the host's output; a
            // missing snapshot then shows up as a wrong size.
            const auto run = HostProgram::run (arguments);
            EXPECT_EQ (run.exitCode, 0) << run.output;
            EXPECT_TRUE (run.output.contains ("Editor: 283 x 500")) << run.output;

            result.snapshot = juce::ImageFileFormat::loadFrom (snapshotFile);
            EXPECT_EQ (result.snapshot.getBounds(), juce::Rectangle<int> (editorWidth, editorHeight));

            juce::MemoryBlock state;
            EXPECT_TRUE (result.stateFile.loadFileAsData (state));
            result.record = StateRecord::readFrom (state);
            return result;
        }

        juce::AudioBuffer<float> renderWith (const juce::File& stateFile)
        {
            const auto output = scratch.getFile ("render.wav");
            // Every render writes the same scratch file, and each call reads it back before the
            // next call overwrites it.
            const auto run = HostProgram::run ({ "render", IntegrationSetup::bundlePath(), output.getFullPathName(),
                                                 "--state", stateFile.getFullPathName() });
            EXPECT_EQ (run.exitCode, 0) << run.output;

            juce::String error;
            auto audio = WavFile::read (output, error);
            EXPECT_TRUE (audio.has_value()) << error;
            // On a failed read this gives zero samples instead of touching an empty optional.
            return audio.has_value() ? audio->samples : juce::AudioBuffer<float>();
        }
    };
}

// A drag up on the room-size knob and a press of the footswitch, made with
// the real pointer on the open editor, change the saved settings, the next
// rendered audio and what the editor shows, and nothing else.
TEST_F (EditorRun, KnobDragAndFootswitchChangeSoundAndPicture)
{
    const auto untouched = openEditor ("untouched", {});
    // This baseline run has no actions and gives the defaults that the later runs are measured
    // against.
    EXPECT_EQ (untouched.record.roomSize, 0.5f);
    EXPECT_TRUE (untouched.record.enabled);

    const auto knob = layout.roomSize.getCentre();
    const auto dragged = openEditor ("dragged", { "--drag", pointText (knob) + ":" + pointText (knob.translated (0, -60)) });
    EXPECT_GT (dragged.record.roomSize, 0.5f);
    EXPECT_TRUE (dragged.record.enabled);

    // The drag must leave every other setting at its default.
    for (const auto& [name, value, expected] : { std::tuple { "width", dragged.record.width, 0.5f },
                                                 std::tuple { "damping", dragged.record.damping, 0.5f },
                                                 std::tuple { "wet", dragged.record.wetLevel, 0.5f },
                                                 std::tuple { "dry", dragged.record.dryLevel, 0.75f } })
        EXPECT_EQ (value, expected) << name;

    const auto knobChanges = differences (untouched.snapshot, dragged.snapshot);
    EXPECT_FALSE (knobChanges.isEmpty());
    // The bounds of all changed pixels must fit inside the knob's rectangle, so nothing outside
    // the knob may repaint differently.
    EXPECT_TRUE (layout.roomSize.contains (knobChanges.getBounds()))
        << "changed pixels " << knobChanges.getBounds().toString() << " outside the knob " << layout.roomSize.toString();

    const auto pressed = openEditor ("pressed", { "--click", pointText (layout.footswitch.getCentre()) });
    EXPECT_FALSE (pressed.record.enabled);
    EXPECT_EQ (pressed.record.roomSize, 0.5f);

    // Only the LED changes, somewhere above the knob rows' bottom, and it is
    // brighter lit than dark.
    const auto ledChanges = differences (untouched.snapshot, pressed.snapshot);
    ASSERT_FALSE (ledChanges.isEmpty());
    const auto ledArea = ledChanges.getBounds();
    EXPECT_LT (ledArea.getBottom(), layout.dryLevel.getBottom()) << ledArea.toString();
    // The untouched run is switched on, so its LED area must be brighter in total than the same
    // area in the pressed, switched-off run.
    EXPECT_GT (brightness (untouched.snapshot, ledArea), brightness (pressed.snapshot, ledArea));

    const auto input = TestSignal::create (48000.0);
    const auto before = renderWith (untouched.stateFile);
    const auto afterDrag = renderWith (dragged.stateFile);
    const auto afterPress = renderWith (pressed.stateFile);
    ASSERT_EQ (afterDrag.getNumSamples(), before.getNumSamples());
    // These checks are fatal because identical takes its length from the first buffer and reads
    // that many samples from both.
    ASSERT_EQ (afterPress.getNumSamples(), input.getNumSamples());

    const auto identical = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        // Only the first two channels are compared, bit for bit, so even a one-bit difference in
        // any sample counts as a change.
        for (int channel = 0; channel < 2; ++channel)
            if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
                return false;

        return true;
    };

    EXPECT_FALSE (identical (afterDrag, before)) << "the bigger room sounds the same";
    EXPECT_TRUE (identical (afterPress, input)) << "switched off, the signal must pass unchanged";
}
