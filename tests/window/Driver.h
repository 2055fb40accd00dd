#pragma once

// What the window tests ask of the toolkit the window stands on: the event loop, a player's press
// and keys, and what the screen shows. One implementation a backend (qt/Driver.cpp,
// win32/Driver.cpp), so that the tests themselves name no toolkit.

#include "Controls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace windowtest::driver {

// The toolkit, up for the test program's life: made in main before the game's application.
class Toolkit {
public:
    Toolkit(int& argc, char** argv);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Lets what waits in the event loop happen: showing, activation, painting, text handed on later.
void RunEvents();

// Whether the button's own window takes a press now.
bool TakesPress(const TButton* button);
// The press of the button's window, the way a player's click arrives.
void Click(const TButton* button);

enum class Key { Return, KeypadEnter, Escape };
// Presses and releases the key with the control's window as the one that has the keys.
void SendKey(const TControl* control, Key key);

// What a windowed control's own window shows, in UTF-8, with its lines ending in a line feed,
// once the events waiting have been handled; TextNow: what it holds at this moment.
std::string ShownText(const TControl* control);
std::string TextNow(const TControl* control);

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
    friend void PrintTo(const Box& box, std::ostream* out)
    {
        *out << "(" << box.left << ", " << box.top << ") " << box.width << "x" << box.height;
    }
};
// Where a control's window stands on the form's surface; none for a control without a window.
std::optional<Box> PlaceOf(const TControl* control);

// The form's surface as painted, one 0xRRGGBB value a pixel.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
Image GrabSurface(const TForm* form);

// Makes the window's inside (the part within its frame, scroll bars included) this wide.
void SetInsideWidth(const TForm* form, int width);

// Closes the window the way the player's close button or Alt+F4 does, and lets what follows happen.
void CloseWindow(const TForm* form);

} // namespace windowtest::driver
