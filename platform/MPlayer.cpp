/*
 * Drives one media device on behalf of a control: it is made on first demand, and a failure it
 * reports on opening or playing becomes an EMCIDeviceError.
 */
#include "MPlayer.h"
#include "Published.h"
#include "SysUtils.h"
#include "backend/Backend.h"

TMediaPlayer::TMediaPlayer(TComponent* owner) : TControl(owner) {}

TMediaPlayer::~TMediaPlayer()
{
    Close();
}

backend::MediaDevice& TMediaPlayer::Device()
{
    // Close leaves this object in place, so a later Open uses the same one again.
    if (!device_)
        device_ = backend::Toolkit().NewMediaDevice();
    return *device_;
}

void TMediaPlayer::Open()
{
    if (backend::Failure failure = Device().Open(FileName))
        throw EMCIDeviceError(*failure);
}

void TMediaPlayer::Play()
{
    if (!IsOpen())
        throw EMCIDeviceError("No MCI device open");
    if (backend::Failure failure = Device().Play(nullptr))
        throw EMCIDeviceError(*failure);
}

void TMediaPlayer::Close()
{
    // Tests the pointer instead of calling Device(), so destroying a player that was never used
    // makes no device.
    if (device_)
        device_->Close();
}

bool TMediaPlayer::IsOpen() const
{
    return device_ && device_->IsOpen();
}

const Published& TMediaPlayer::LayoutProperties() const
{
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        PublishTabOrder(p);
        return p;
    }();
    return published;
}

void TMediaPlayer::Realize(ControlContainer& form)
{
    // Never shown: it has no peer, only its device.
    parent_ = &form;
}
