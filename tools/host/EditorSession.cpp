/*
 * Opens a plug-in's editor in a borderless top-level window at the screen's top-left and drives it
 * through ScreenAccess: pointer moves and button presses at screen positions worked out from
 * editor coordinates, and grabs of the editor's bounds. Each step is followed by
 * HostRuntime::pumpMessages so the editor has reacted before the next one.
 */
#include "EditorSession.h"

#include "HostRuntime.h"
#include "PluginHost.h"

namespace
{
    // Long enough for the plug-in to map, lay out and paint its window.
    constexpr int settleMilliseconds = 400;
    constexpr int stepMilliseconds = 30;
    // A drag takes 12 moves 30 ms apart, about 360 ms, so the editor sees positions along the way
    // and not a jump.
    constexpr int dragSteps = 12;
}

std::unique_ptr<EditorSession> EditorSession::open (PluginHost& host, std::optional<juce::Point<int>> size, juce::String& error)
{
    auto& instance = host.getInstance();

    if (! instance.hasEditor())
    {
        error = "the plug-in has no editor";
        return nullptr;
    }

    // The display is checked before the editor is made, so a missing display fails without
    // creating one.
    auto screen = std::make_unique<ScreenAccess>();

    if (! screen->isOpen())
    {
        error = screen->getProblem();
        return nullptr;
    }

    // The raw editor pointer is owned from here on and handed to the window.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

    if (editor == nullptr)
    {
        error = "the plug-in did not create its editor";
        return nullptr;
    }

    std::unique_ptr<EditorSession> session (new EditorSession (std::move (screen), std::move (editor)));
    HostRuntime::pumpMessages (settleMilliseconds);

    if (size.has_value())
    {
        // Resizing the editor triggers EditorWindow::childBoundsChanged, which resizes the window
        // to match before the second settle.
        session->window.getEditor().setSize (size->x, size->y);
        HostRuntime::pumpMessages (settleMilliseconds);
    }

    return session;
}

EditorSession::EditorSession (std::unique_ptr<ScreenAccess> screenAccess, std::unique_ptr<juce::AudioProcessorEditor> editor)
    : screen (std::move (screenAccess)), window (std::move (editor))
{
    window.setTopLeftPosition (0, 0);
    window.addToDesktop (0);
    window.setVisible (true);
}

EditorSession::~EditorSession()
{
    // The plug-in's view goes while the window it lives in is still there, and
    // its windows' last events are handled before that window goes too.
    window.closeEditor();
    HostRuntime::pumpMessages (stepMilliseconds);
    window.setVisible (false);
    window.removeFromDesktop();
    HostRuntime::pumpMessages (stepMilliseconds);
}

juce::Rectangle<int> EditorSession::getEditorScreenBounds() const
{
    return window.getScreenBounds();
}

juce::Point<int> EditorSession::toScreen (juce::Point<int> editorPosition) const
{
    return getEditorScreenBounds().getPosition() + editorPosition;
}

void EditorSession::click (juce::Point<int> editorPosition)
{
    drag (editorPosition, editorPosition);
}

void EditorSession::drag (juce::Point<int> from, juce::Point<int> to)
{
    screen->movePointer (toScreen (from));
    HostRuntime::pumpMessages (stepMilliseconds);
    screen->pressButton();
    HostRuntime::pumpMessages (stepMilliseconds);

    if (from != to)
    {
        for (int step = 1; step <= dragSteps; ++step)
        {
            // Multiply before divide keeps integer steps exact: from (10,10) to (70,40), step 6
            // gives (10,10) + (60,30) * 6 / 12 = (40,25), and step 12 lands exactly on to.
            screen->movePointer (toScreen (from + (to - from) * step / dragSteps));
            HostRuntime::pumpMessages (stepMilliseconds);
        }
    }

    screen->releaseButton();
    HostRuntime::pumpMessages (stepMilliseconds);
}

juce::Image EditorSession::snapshot()
{
    // Lets the editor repaint after the last pointer action before its pixels are read.
    HostRuntime::pumpMessages (settleMilliseconds);
    return screen->grab (getEditorScreenBounds());
}
