#pragma once

// What a screen reader or a magnifier finds on a window's surface: the system's own object for
// the surface and its windowed controls, with the painted items the core describes beside them
// (a table with its cells for each grid), and the names the core says to announce. The windowed
// controls the core names are found by that name.
//
// Nothing here is made, and the system's accessibility library is not even loaded, until such
// technology first asks a window (WM_GETOBJECT).

#include "backend/Backend.h"

#include <windows.h>

#include <memory>
#include <string>

namespace win32backend {

class SurfaceAccessibility {
public:
    SurfaceAccessibility(HWND surface, backend::WindowEvents& events);
    // Objects still held by assistive technology stay valid, and answer that they are gone.
    ~SurfaceAccessibility();
    SurfaceAccessibility(const SurfaceAccessibility&) = delete;
    SurfaceAccessibility& operator=(const SurfaceAccessibility&) = delete;

    // The answer to WM_GETOBJECT for the surface's client area, or 0 to leave it to the system.
    LRESULT Answer(WPARAM wParam);
    // The painted item at `place` has a new name to announce.
    void NameChanged(backend::AccessiblePlace place);
    // The painted items are no longer those described.
    void ItemsChanged();

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The answer to WM_GETOBJECT for a windowed control's client area: the system's own object for
// it, called `name`; 0 when it cannot be made.
LRESULT AnswerNamed(HWND control, const std::string& name, WPARAM wParam);

} // namespace win32backend
