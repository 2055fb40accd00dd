// Prints the display's pixels per inch, as a program that scales its own windows sees them, and
// the text height of the game window's font grown with them: MS Sans Serif, 11 pixels at 96.
//
//   text_height_probe  ->  "dpi 144" and "text_height 20"

#include <windows.h>

#include <cstdio>

int main()
{
    SetProcessDPIAware();
    const HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    LOGFONTW description{};
    description.lfHeight = MulDiv(-11, dpi, 96);
    description.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(description.lfFaceName, L"MS Sans Serif");
    const HFONT font = CreateFontIndirectW(&description);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    std::printf("dpi %d\ntext_height %ld\n", dpi, metrics.tmHeight);
    return 0;
}
