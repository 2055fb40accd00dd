#include "MPlayer.h"
#include "AudioPlayer.h"

TMediaPlayer::TMediaPlayer(TComponent* owner) : TControl(owner), device_(std::make_unique<AudioPlayer>()) {}

TMediaPlayer::~TMediaPlayer()
{
    device_->Close();
}

void TMediaPlayer::Open()
{
    device_->Open(FileName);
}

void TMediaPlayer::Play()
{
    device_->Play();
}

void TMediaPlayer::Close()
{
    device_->Close();
}

bool TMediaPlayer::IsOpen() const
{
    return device_->IsOpen();
}

void TMediaPlayer::Realize(TForm& form)
{
    // Never shown: it has no widget, only its device.
    parent_ = &form;
}
