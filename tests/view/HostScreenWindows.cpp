/*
 * The Windows side of the host screen. The constructor registers a window class whose background
 * brush is the parent colour and keeps the module handle in native. Parent windows are visible
 * popups of that class, sized to the screen. EmbeddedWindowSize measures the parent's first child
 * window, and drawnShare copies the parent's on-screen pixels into a 32-bit DIB and hands them to
 * shareDrawn.
 */
#include "HostScreen.h"

#include <pluginterfaces/gui/iplugview.h>

#include <windows.h>

#include <algorithm>

namespace
{
const wchar_t* const parentClassName = L"VozarevViewTestParent";

HWND windowOf (HostScreen::WindowHandle handle) noexcept
{
    return reinterpret_cast<HWND> (handle);
}
} // namespace

HostScreen::HostScreen()
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW (nullptr);
    // Splits parentPixel's 0xRRGGBB into the three bytes RGB takes, so the background matches what
    // shareDrawn counts as undrawn.
    windowClass.hbrBackground = CreateSolidBrush (RGB ((parentPixel >> 16) & 0xff, (parentPixel >> 8) & 0xff, parentPixel & 0xff));
    windowClass.lpszClassName = parentClassName;
    RegisterClassW (&windowClass);
    // A non-null module handle here makes isOpen answer true.
    native = windowClass.hInstance;
}

HostScreen::~HostScreen() = default;

const char* HostScreen::platformType() noexcept
{
    return Steinberg::kPlatformTypeHWND;
}

HostScreen::WindowHandle HostScreen::makeParentWindow()
{
    // The screen's size: a larger editor is clipped to it, as the part of it
    // that could be seen anyway.
    const auto window = CreateWindowExW (0, parentClassName, L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                         GetSystemMetrics (SM_CXSCREEN), GetSystemMetrics (SM_CYSCREEN),
                                         nullptr, nullptr, static_cast<HINSTANCE> (native), nullptr);
    // Asks for an immediate paint, so the background is on screen before a plug-in attaches.
    UpdateWindow (window);
    return reinterpret_cast<WindowHandle> (window);
}

void HostScreen::closeWindow (WindowHandle window)
{
    DestroyWindow (windowOf (window));
}

std::optional<HostScreen::Size> HostScreen::embeddedWindowSize (WindowHandle parent) const
{
    const auto child = GetWindow (windowOf (parent), GW_CHILD);
    RECT bounds {};

    if (child == nullptr || ! GetWindowRect (child, &bounds))
        return std::nullopt;

    // GetWindowRect answers in screen coordinates, so these differences give the child's outer
    // size.
    return Size { bounds.right - bounds.left, bounds.bottom - bounds.top };
}

double HostScreen::drawnShare (WindowHandle parent, Size area) const
{
    const auto width = std::min (area.width, GetSystemMetrics (SM_CXSCREEN));
    const auto height = std::min (area.height, GetSystemMetrics (SM_CYSCREEN));

    if (width <= 0 || height <= 0)
        return 0.0;

    POINT origin { 0, 0 };
    // The parent's client top-left, converted to screen coordinates, is where the copy is taken
    // from.
    ClientToScreen (windowOf (parent), &origin);

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top and y * width + x addresses
    // pixel (x, y).
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    const auto screen = GetDC (nullptr);
    const auto memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    const auto bitmap = CreateDIBSection (screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    double share = 0.0;

    if (bitmap != nullptr && bits != nullptr)
    {
        const auto previous = SelectObject (memory, bitmap);
        // BitBlt copies what the screen shows at the parent's position.
        BitBlt (memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        // Finishes pending drawing so that the copy is in bits before they are read.
        GdiFlush();

        // A DIB's 32-bit pixels read as 0x00RRGGBB.
        const auto* pixels = static_cast<const std::uint32_t*> (bits);
        share = shareDrawn (width, height, [pixels, width] (int x, int y)
        {
            return pixels[static_cast<std::size_t> (y) * static_cast<std::size_t> (width) + static_cast<std::size_t> (x)];
        });
        // The previous bitmap is put back first, because a bitmap still selected into a DC is not
        // to be deleted.
        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return share;
}
