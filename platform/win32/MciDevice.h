#pragma once

// One media player's device on the Media Control Interface. The system picks the device from
// the file's extension (MP3 and MIDI may get different ones) and opens it for this player alone.
// Play does not wait: the end of a sound arrives as a notice at the player's own hidden window,
// on the thread that made the player, between other messages.

#include "backend/Backend.h"

#include <cstdint>
#include <functional>
#include <string>

class MciDevice : public backend::MediaDevice {
public:
    // What went wrong, in the system's words; nothing when all went well.
    using Failure = backend::Failure;

    // How a command reaches the media system, in mciSendCommandW's own terms: the system's
    // (SendToSystem) unless a test puts one in front that sees what the player asks of it.
    using Sender = std::function<std::uint32_t(std::uint32_t device, unsigned command, std::uintptr_t flags,
                                               void* parameters)>;
    static std::uint32_t SendToSystem(std::uint32_t device, unsigned command, std::uintptr_t flags, void* parameters);

    explicit MciDevice(Sender send = SendToSystem);  // makes the hidden window; nothing is opened
    ~MciDevice() override;  // closes an open device, so its sound stops
    MciDevice(const MciDevice&) = delete;
    MciDevice& operator=(const MciDevice&) = delete;

    // Closes what is open (exactly as Close), then opens `fileName` (UTF-8; a name without a
    // folder is looked up in the current directory) and waits until the system has done so. On
    // failure the player is closed and the text is the system's for its error code
    // (MciErrorText). When the system refuses to close the old device, nothing is opened: that
    // refusal is the failure and the old device stays as it was.
    [[nodiscard]] Failure Open(const std::string& fileName) override;
    // Starts the open sound from where it stands and returns at once; `completed`, when given,
    // runs once the sound has played to its end (not when it is stopped before). A closed player
    // gives the system's text for a device that is not open. A play the system refuses is only recorded in LastError: the
    // player stays open and silent.
    [[nodiscard]] Failure Play(std::function<void()> completed) override;
    // Stops the sound and releases the file, waiting until the system has done so. Does nothing
    // when closed. A refused close is recorded and leaves the device open, to be tried again by
    // the next Close or Open.
    void Close() override;

    bool IsOpen() const override { return deviceId_ != 0; }
    // The system's error code of the last command sent for this player; 0 when it succeeded.
    std::uint32_t LastError() const { return lastError_; }

    // For tests: the open device's identifier (0 when closed), and the last notice the hidden
    // window took (MCI_NOTIFY_SUCCESSFUL and its kin; 0 before the first).
    std::uint32_t DeviceId() const { return deviceId_; }
    unsigned LastNotice() const { return lastNotice_; }

private:
    friend struct MciNotify;
    void TakeNotice(unsigned notice);
    void DropNotices();

    Sender send_;
    void* window_ = nullptr;  // the hidden window, an HWND
    std::uint32_t deviceId_ = 0;
    std::uint32_t lastError_ = 0;
    unsigned lastNotice_ = 0;
    std::function<void()> completed_;
};

// The system's text for an MCI error code, or "Unknown error code" when it has none.
std::string MciErrorText(std::uint32_t code);
