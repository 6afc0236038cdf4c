/*
 * Keeps the window the editor's size: set on construction and again whenever the editor resizes
 * itself. closeEditor detaches and deletes the editor, and a second call does nothing.
 */
#include "EditorWindow.h"

EditorWindow::EditorWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToShow)
    : editor (std::move (editorToShow))
{
    setOpaque (true);
    addAndMakeVisible (*editor);
    setSize (editor->getWidth(), editor->getHeight());
}

EditorWindow::~EditorWindow()
{
    closeEditor();
}

void EditorWindow::closeEditor()
{
    if (editor == nullptr)
        return;

    removeChildComponent (editor.get());
    editor.reset();
}

void EditorWindow::childBoundsChanged (juce::Component* child)
{
    if (child == editor.get())
        setSize (editor->getWidth(), editor->getHeight());
}
