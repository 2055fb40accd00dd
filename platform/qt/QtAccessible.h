#pragma once

// The painted controls for assistive technology on Qt: the form's surface gets accessible
// children for its labels and shapes, and the grids among them become tables, all reaching the
// desktop's accessibility bus (AT-SPI) through Qt's own bridge.

class TControl;
class TForm;

// Lets Qt find the painted controls of every form surface from now on. Costs nothing until
// assistive technology asks for something.
void InstallAccessibility();

// A painted control's look changed. When assistive technology follows its form and the
// control's name changed with it, the change is announced: once, however often it is repainted.
void AccessibleLookChanged(const TControl& control);

// Drops what was built for the form's painted controls, before they go or when its grids
// change; it is built again when next asked for.
void ForgetAccessible(const TForm& form);

// The form is going: its painted controls are never described again.
void EndAccessible(const TForm& form);
