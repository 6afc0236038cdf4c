/*
 * Gives a host program real pointer input and screen grabs: moving the pointer, pressing and
 * releasing the left button, and copying an on-screen area into an RGB juce::Image. Each platform
 * branch defines its own Native: on X11 it owns the display connection for the object's lifetime,
 * on Windows it only sends button events, and elsewhere every call does nothing. On X11 each input
 * call waits for the server before returning, so a grab taken next sees its effect. Both grabs
 * first clip the wanted area to what is on screen and return an empty image when nothing is left.
 */
#include "ScreenAccess.h"

#include <vector>

#if JUCE_LINUX

// After JUCE: Xlib's macros (None, Bool, Status...) would clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// Opened when the object is made and closed when it is destroyed; XOpenDisplay with a null name
// connects to the display named by DISPLAY.
struct ScreenAccess::Native
{
    Display* display = XOpenDisplay (nullptr);
    bool hasTestExtension = false;

    Native()
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        // The short-circuit keeps a failed connection from being queried; without XTEST no pointer
        // event can be faked, so isOpen() needs both.
        hasTestExtension = display != nullptr
                        && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
    }

    ~Native()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // Blocks until the server has handled every request sent so far, so a faked event has taken
    // effect before the caller goes on; 0 keeps queued events.
    void sync() const { XSync (display, 0); }
};

ScreenAccess::ScreenAccess() : native (std::make_unique<Native>()) {}
ScreenAccess::~ScreenAccess() = default;

bool ScreenAccess::isOpen() const noexcept
{
    return native->display != nullptr && native->hasTestExtension;
}

juce::String ScreenAccess::getProblem() const
{
    if (native->display == nullptr)
        return "cannot open the X display (is DISPLAY set?)";

    if (! native->hasTestExtension)
        return "the X server has no XTEST extension for pointer input";

    return {};
}

void ScreenAccess::movePointer (juce::Point<int> screenPosition)
{
    // Screen -1 means the screen the pointer is on now; delay 0 sends the event at once.
    XTestFakeMotionEvent (native->display, -1, screenPosition.x, screenPosition.y, 0);
    native->sync();
}

void ScreenAccess::pressButton()
{
    // Button 1 is the left button, 1 means pressed; with releaseButton after it, this makes a
    // click wherever the pointer is.
    XTestFakeButtonEvent (native->display, 1, 1, 0);
    native->sync();
}

void ScreenAccess::releaseButton()
{
    XTestFakeButtonEvent (native->display, 1, 0, 0);
    native->sync();
}

juce::Image ScreenAccess::grab (juce::Rectangle<int> screenArea)
{
    const auto screen = DefaultScreen (native->display);
    const auto root = RootWindow (native->display, screen);
    // Clips to the default screen, whose rectangle starts at the origin: an area at (-50, 10) of
    // 100 × 100 on a 1920 × 1080 screen becomes (0, 10) of 50 × 100.
    const auto visibleArea = screenArea.getIntersection ({ DisplayWidth (native->display, screen),
                                                           DisplayHeight (native->display, screen) });
    if (visibleArea.isEmpty())
        return {};

    auto* xImage = XGetImage (native->display, root, visibleArea.getX(), visibleArea.getY(),
                              static_cast<unsigned int> (visibleArea.getWidth()),
                              static_cast<unsigned int> (visibleArea.getHeight()), AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return {};

    // Sized to the clipped area, so its pixel (0, 0) is the visible area's top-left, not the
    // requested one's.
    juce::Image image (juce::Image::RGB, visibleArea.getWidth(), visibleArea.getHeight(), false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    // The visual's masks say where each colour lives in the server's pixel.
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        // A zero mask gives a zero channel and also keeps the shift loop below from running
        // forever.
        if (mask == 0)
            return juce::uint8 {};

        auto shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;

        const auto maximum = mask >> shift;
        // Scales the mask's width to 0–255: for mask 0xf800 the shift is 11 and the maximum 31, so
        // a field of 31 gives 255 and 16 gives 131.
        return static_cast<juce::uint8> (((pixel & mask) >> shift) * 255 / maximum);
    };

    for (int y = 0; y < visibleArea.getHeight(); ++y)
    {
        for (int x = 0; x < visibleArea.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (xImage, x, y);
            pixels.setPixelColour (x, y, juce::Colour (channel (pixel, xImage->red_mask),
                                                       channel (pixel, xImage->green_mask),
                                                       channel (pixel, xImage->blue_mask)));
        }
    }

    XDestroyImage (xImage);
    return image;
}

#elif JUCE_WINDOWS

#include "HostRuntime.h"

#include <windows.h>

namespace
{
    // How long a grab keeps handling messages after asking the windows to repaint, before it
    // copies the screen.
    constexpr int paintToScreenMilliseconds = 200;
}

struct ScreenAccess::Native
{
    static void sendButton (DWORD flags)
    {
        INPUT input {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        // No coordinates are set, so the button acts at the pointer's current position, where
        // movePointer put it.
        SendInput (1, &input, sizeof (input));
    }
};

ScreenAccess::ScreenAccess() : native (std::make_unique<Native>()) {}
ScreenAccess::~ScreenAccess() = default;

bool ScreenAccess::isOpen() const noexcept { return GetSystemMetrics (SM_CXSCREEN) > 0; }
juce::String ScreenAccess::getProblem() const { return isOpen() ? juce::String() : "no screen"; }
void ScreenAccess::movePointer (juce::Point<int> screenPosition) { SetCursorPos (screenPosition.x, screenPosition.y); }
void ScreenAccess::pressButton() { Native::sendButton (MOUSEEVENTF_LEFTDOWN); }
void ScreenAccess::releaseButton() { Native::sendButton (MOUSEEVENTF_LEFTUP); }

juce::Image ScreenAccess::grab (juce::Rectangle<int> wantedArea)
{
    // Only what the screens show; beyond them there is nothing to grab.
    const juce::Rectangle<int> screens { GetSystemMetrics (SM_XVIRTUALSCREEN), GetSystemMetrics (SM_YVIRTUALSCREEN),
                                         GetSystemMetrics (SM_CXVIRTUALSCREEN), GetSystemMetrics (SM_CYVIRTUALSCREEN) };
    // The virtual screen spans every monitor and can start at negative coordinates when a monitor
    // lies left of or above the primary one.
    const auto screenArea = wantedArea.getIntersection (screens);

    if (screenArea.isEmpty())
        return {};

    // JUCE 7.0.5 on Windows holds a window's repaints until the display's next
    // vertical blank, which Wine 8 never reports (IDXGIOutput::WaitForVBlank is
    // not implemented there): have the windows under the area paint now, or the
    // grab shows only their first paint. Wine copies what they painted to the
    // screen while the thread waits for messages.
    const POINT centre { screenArea.getCentreX(), screenArea.getCentreY() };
    if (auto* window = WindowFromPoint (centre))
    {
        // The root ancestor makes the whole top-level window and its children repaint;
        // RDW_UPDATENOW paints before the call returns.
        RedrawWindow (GetAncestor (window, GA_ROOT), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HostRuntime::pumpMessages (paintToScreenMilliseconds);
    }

    const auto width = screenArea.getWidth();
    const auto height = screenArea.getHeight();
    auto* screen = GetDC (nullptr);
    auto* memory = CreateCompatibleDC (screen);
    auto* bitmap = CreateCompatibleBitmap (screen, width, height);
    auto* previous = SelectObject (memory, bitmap);
    // Copies the screen into a bitmap in memory; CAPTUREBLT also takes layered windows.
    BitBlt (memory, 0, 0, width, height, screen, screenArea.getX(), screenArea.getY(), SRCCOPY | CAPTUREBLT);
    // The bitmap is put back out of the memory DC before GetDIBits reads it, as GetDIBits
    // requires.
    SelectObject (memory, previous);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // Four bytes per pixel in the order blue, green, red, unused.
    std::vector<juce::uint8> bgrx (static_cast<size_t> (width * height * 4));
    const auto rows = GetDIBits (memory, bitmap, 0, static_cast<UINT> (height), bgrx.data(), &info, DIB_RGB_COLORS);

    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);

    // Either every row was read or nothing is returned.
    if (rows != height)
        return {};

    juce::Image image (juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Row-major offset: in a 100-pixel-wide grab, pixel (3, 2) starts at byte (2 × 100 +
            // 3) × 4 = 812.
            const auto* pixel = bgrx.data() + (static_cast<size_t> (y) * static_cast<size_t> (width) + static_cast<size_t> (x)) * 4;
            pixels.setPixelColour (x, y, juce::Colour (pixel[2], pixel[1], pixel[0]));
        }
    }

    return image;
}

#else

struct ScreenAccess::Native
{
};

ScreenAccess::ScreenAccess() : native (std::make_unique<Native>()) {}
ScreenAccess::~ScreenAccess() = default;

bool ScreenAccess::isOpen() const noexcept { return false; }
juce::String ScreenAccess::getProblem() const { return "pointer input and screen grabs are implemented for X11 and Windows only"; }
void ScreenAccess::movePointer (juce::Point<int>) {}
void ScreenAccess::pressButton() {}
void ScreenAccess::releaseButton() {}
juce::Image ScreenAccess::grab (juce::Rectangle<int>) { return {}; }

#endif
