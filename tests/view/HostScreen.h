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
    // The parent windows' colour and the black of an unpainted view, as 0xRRGGBB.
    static constexpr std::uint32_t parentPixel = 0xff00ff;
    static constexpr std::uint32_t unpaintedPixel = 0x000000;

    // The drawn share of a `width` x `height` image whose pixels `pixelAt (x, y)`
    // reads as 0x..RRGGBB: every fifth pixel across and down is looked at.
    template <typename PixelAt>
    static double shareDrawn (int width, int height, PixelAt&& pixelAt)
    {
        constexpr int sampleStep = 5;
        long sampled = 0, drawn = 0;

        for (int y = 0; y < height; y += sampleStep)
        {
            for (int x = 0; x < width; x += sampleStep)
            {
                const auto pixel = static_cast<std::uint32_t> (pixelAt (x, y)) & 0xffffff;
                ++sampled;

                if (pixel != parentPixel && pixel != unpaintedPixel)
                    ++drawn;
            }
        }

        return sampled > 0 ? static_cast<double> (drawn) / static_cast<double> (sampled) : 0.0;
    }

    void* native = nullptr;
};
