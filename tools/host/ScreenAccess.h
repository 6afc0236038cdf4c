#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The display as a user sees it: real pointer input and a grab of what is on
// screen. A plug-in's editor lives in its own native window (and, in-process,
// its own copy of JUCE), so the host can reach it only at this level.
// Implemented for X11 and Windows; elsewhere isOpen() is false.
class ScreenAccess
{
public:
    ScreenAccess();
    ~ScreenAccess();

    bool isOpen() const noexcept;
    // Why the display cannot be used, when it cannot.
    juce::String getProblem() const;

    void movePointer (juce::Point<int> screenPosition);
    void pressButton();
    void releaseButton();

    // What the screen shows in the given area, in screen pixels: only the
    // part of the area on screen.
    juce::Image grab (juce::Rectangle<int> screenArea);

private:
    struct Native;
    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE (ScreenAccess)
};
