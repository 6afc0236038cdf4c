#pragma once

#include "EditorWindow.h"
#include "ScreenAccess.h"

#include <memory>
#include <optional>

class PluginHost;

// A plug-in's editor open on screen, driven the way a user drives it: real
// pointer clicks and drags at editor coordinates, and a grab of what it shows.
// Messages (the plug-in's own window events among them) are pumped between
// steps so the editor has handled each before the next.
class EditorSession
{
public:
    // Null, with the reason in `error`, when there is no display or no editor.
    static std::unique_ptr<EditorSession> open (PluginHost& host, std::optional<juce::Point<int>> size, juce::String& error);

    ~EditorSession();

    juce::Rectangle<int> getEditorScreenBounds() const;

    void click (juce::Point<int> editorPosition);
    void drag (juce::Point<int> from, juce::Point<int> to);

    juce::Image snapshot();

private:
    EditorSession (std::unique_ptr<ScreenAccess>, std::unique_ptr<juce::AudioProcessorEditor>);

    juce::Point<int> toScreen (juce::Point<int> editorPosition) const;

    std::unique_ptr<ScreenAccess> screen;
    EditorWindow window;

    JUCE_DECLARE_NON_COPYABLE (EditorSession)
};
