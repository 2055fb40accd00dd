#pragma once

// A media player control: one file at a time, opened, played and closed on request. The form
// never shows it; it only carries the player's device.

#include "Controls.h"
#include "Published.h"

#include <memory>
#include <string>

namespace backend {
class MediaDevice;
}

class TMediaPlayer : public TControl {
public:
    explicit TMediaPlayer(TComponent* owner);
    ~TMediaPlayer() override;  // a device still open is closed, and its sound stops
    const char* ClassName() const override { return "TMediaPlayer"; }

    // Only stored; it takes effect at the next Open. A bare name is looked up in the current
    // directory.
    Property<std::string> FileName;

    // Closes what is open, then opens FileName; raises EMCIDeviceError with the device's text
    // when it cannot.
    void Open();
    // Plays from the start to the end, once, and returns at once. Raises EMCIDeviceError
    // "No MCI device open" when closed.
    void Play();
    // Stops and releases the device; does nothing when closed, and never raises.
    void Close();

    bool IsOpen() const;
    const Published& LayoutProperties() const override;
    // The toolkit's device behind the player, made at its first use.
    backend::MediaDevice& Device();
    void Realize(ControlContainer& form) override;
    // Its sound stops as the main window closes, and the media system is readied as it shows.
    bool PlaysMedia() const override { return true; }
    void StopWithWindow() override { Close(); }

private:
    std::unique_ptr<backend::MediaDevice> device_;
};

// The layout reader makes media players by their name (see LayoutClass).
inline const LayoutClass<TMediaPlayer> MediaPlayerLayoutClass{"TMediaPlayer"};
