// The floor the system itself costs on Windows: one top-level window of the game's outer size
// with the same standard controls (two entry boxes, five buttons, a multi-line text box holding a
// few lines) in the same look (common controls 6 and the desktop's visual styles, through the
// game's own manifest), its labels painted, and nothing else: no game, no layout, no platform
// layer.
//
//   bare_window            the window, titled "Bare"
//   bare_window --hidden   the same, never shown, until it is ended: run beside the start-ups, it
//                          keeps Wine's desktop up, as Windows always has one. Without a program
//                          on it, Wine ends its desktop process a moment after the last program
//                          and starts it anew for the next, and which start pays for that would
//                          depend on how quickly one follows another.

#include <windows.h>

#include <commctrl.h>

namespace {

constexpr wchar_t kClass[] = L"BareWindow";

struct Label {
    int left, top;
    const wchar_t* text;
};

constexpr Label kLabels[] = {
    {304, 16, L"TORNAKEL!!!"}, {240, 128, L"1"}, {304, 128, L"2"}, {368, 128, L"3"}, {432, 128, L"4"},
    {496, 128, L"5"},          {560, 128, L"6"}, {624, 128, L"7"}, {92, 64, L"1"},   {758, 64, L"2"},
};

struct Button {
    int left, top, width, height;
    const wchar_t* text;
};

constexpr Button kButtons[] = {
    {64, 216, 89, 25, L"Speler 1"},
    {728, 216, 91, 25, L"Speler 2"},
    {376, 64, 137, 33, L"Spel opnieuw"},
    {320, 552, 257, 25, L"Wil je naar muziek luisteren?"},
    {376, 584, 129, 25, L"Stoppen met muziek?"},
};

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (const Label& label : kLabels)
        TextOutW(dc, label.left, label.top, label.text, lstrlenW(label.text));
    SelectObject(dc, previous);
    EndPaint(window, &paint);
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND Child(const wchar_t* kind, const wchar_t* text, DWORD style, int left, int top, int width, int height,
           HWND parent, DWORD extended = 0)
{
    const HWND child = CreateWindowExW(extended, kind, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height,
                                       parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int show)
{
    const bool hidden = lstrcmpA(arguments, "--hidden") == 0;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW description{};
    description.lpfnWndProc = Proc;
    description.hInstance = instance;
    description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = kClass;
    if (!RegisterClassW(&description))
        return 1;
    const HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, kClass, L"Bare", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                        0, 0, 977, 681, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;

    Child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 48, 160, 121, 21, window, WS_EX_CLIENTEDGE);
    Child(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 712, 160, 121, 21, window, WS_EX_CLIENTEDGE);
    for (const Button& button : kButtons)
        Child(L"BUTTON", button.text, WS_TABSTOP | BS_PUSHBUTTON, button.left, button.top, button.width,
              button.height, window);
    Child(L"EDIT",
          L"Een tekst van een paar regels,\r\nzoals het spel er een toont:\r\nwie begint, hoe je een zet doet\r\n"
          L"en wanneer je gewonnen hebt.",
          WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 864, 160, 185, 297, window, WS_EX_CLIENTEDGE);

    if (!hidden) {
        ShowWindow(window, show);
        UpdateWindow(window);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
