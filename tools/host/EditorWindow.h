#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A bare top-level window around a plug-in's editor, sized to it, as a host's
// plug-in window is. Destroys the editor first when it goes.
class EditorWindow : public juce::Component
{
public:
    explicit EditorWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToShow);
    ~EditorWindow() override;

    juce::AudioProcessorEditor& getEditor() noexcept { return *editor; }

    // Closes the editor (the plug-in's view goes) and leaves the window empty.
    void closeEditor();

    void childBoundsChanged (juce::Component* child) override;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};
