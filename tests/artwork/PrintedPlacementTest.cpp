#include "PedalLayout.h"
#include "PictureGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // The heights a window w pixels wide can have: the host's size checks
    // round or truncate either side, and the editor opens at a width
    // truncated from its height, so the width lies within a pixel of the
    // height times the pedal's ratio.
    std::vector<int> heightsForWidth (int w)
    {
        std::vector<int> heights;
        const auto nearest = static_cast<int> (std::lround (w / PedalLayout::aspectRatio));
        for (auto h = nearest - 2; h <= nearest + 2; ++h)
            if (std::abs (static_cast<double> (h) * PedalLayout::aspectRatio - w) < 1.0)
                heights.push_back (h);
        return heights;
    }

    struct Control
    {
        const char* name;
        juce::Rectangle<int> PedalLayout::*inWindow;
        juce::Rectangle<float> PictureGeometry::*onPicture;
    };

    const Control controls[] {
        { "room size", &PedalLayout::roomSize, &PictureGeometry::roomSize },
        { "width", &PedalLayout::width, &PictureGeometry::width },
        { "damping", &PedalLayout::damping, &PictureGeometry::damping },
        { "wet level", &PedalLayout::wetLevel, &PictureGeometry::wetLevel },
        { "dry level", &PedalLayout::dryLevel, &PictureGeometry::dryLevel },
        { "footswitch", &PedalLayout::footswitch, &PictureGeometry::footswitch },
    };

    // How far, in window pixels, a control's centre lies from the centre of
    // what is printed for it, with the picture drawn into a w x h window.
    float offset (const Control& control, int w, int h)
    {
        const auto printed = (PictureGeometry::printed().*control.onPicture).getCentre()
                                 .transformedBy (PictureGeometry::pictureToWindow (w, h));
        return (PedalLayout::forSize (w, h).*control.inWindow).toFloat().getCentre().getDistanceFrom (printed);
    }
}

// From the smallest window the host may choose to the largest, and the
// window that opens on a display 4000 pixels tall, beyond the host's limit.
TEST (PrintedPlacement, EveryKnobAndTheFootswitchSitOnTheirPrintAtEveryWindowSize)
{
    for (const auto w : { 200, 283, 382, 700, 1200, 1472 })
    {
        const auto heights = heightsForWidth (w);
        ASSERT_FALSE (heights.empty()) << w;
        for (const auto h : heights)
            for (const auto& control : controls)
                EXPECT_LE (offset (control, w, h), 2.5f) << control.name << " in a " << w << " x " << h << " window";
    }
}

