#pragma once

// The MIDI synthesizer, kept loaded from one sound to the next. Making one loads its whole
// soundfont: a tenth of a second and some 20 MB of fresh memory at every Open of a MIDI file,
// and memory that the allocator keeps hold of afterwards. So a synthesizer whose sound is closed
// is not thrown away but kept, ready, for the next MIDI file; one is kept, never more, and a
// second MIDI file playing at the same time gets a new one.

#include <string>

// From now on every MIDI file that is opened gets the kept synthesizer when it is free, and a
// new one, loaded with `soundFont` (the synthesizer's own choice when empty), when it is not.
// Call once, after the sound system has started; does nothing without the synthesizer.
void InstallReadySynth(const std::string& soundFont);

// Loads a synthesizer now and keeps it, unless one is kept already, so that the first MIDI file
// does not wait for its soundfont.
void PrepareReadySynth();
