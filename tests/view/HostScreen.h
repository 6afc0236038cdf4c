#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The host's side of the display: the windows it gives plug-in views as
// parents, and what it sees in them. On Linux it is an X connection of the
// host's own, with an X error handler as real hosts install (without one,
// Xlib ends the process on the first error a plug-in causes); on Windows,
// top-level windows of the host's own and the screen's pixels.
class HostScreen
{
public:
    using WindowHandle = std::uintptr_t;

    struct Size
    {
        int width = 0, height = 0;
        bool operator== (const Size& other) const noexcept { return width == other.width && height == other.height; }
        bool operator!= (const Size& other) const noexcept { return ! (*this == other); }
        std::string text() const { return std::to_string (width) + " x " + std::to_string (height); }
    };

    HostScreen();
    ~HostScreen();
    HostScreen (const HostScreen&) = delete;
    HostScreen& operator= (const HostScreen&) = delete;

    bool isOpen() const noexcept { return native != nullptr; }
    // The platform type a view is attached with (kPlatformTypeX11EmbedWindowID, kPlatformTypeHWND).
    static const char* platformType() noexcept;

    // A parent window at the screen's top left, in a colour no editor draws
    // with; on Linux larger than any editor.
    WindowHandle makeParentWindow();
    void closeWindow (WindowHandle window);

    // The size of the window the plug-in made inside `parent`, if it made one.
    std::optional<Size> embeddedWindowSize (WindowHandle parent) const;

    // The share of the pixels in the top-left `area` of `parent` (as far as it
    // lies on screen) that the plug-in has drawn: neither the parent's colour
    // nor the black JUCE's client fills the view with before the editor draws.
    double drawnShare (WindowHandle parent, Size area) const;

private:
    void* native = nullptr;
};
