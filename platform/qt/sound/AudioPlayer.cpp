#include "AudioPlayer.h"

#include "SoundEngine.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

struct LoadedEngine {
    const SoundEngine* engine = nullptr;
    std::string failure;  // the loader's own words when there is no engine
};

// The engine is looked for where the installed program keeps it (TORNAKEL_SOUND_MODULE_FROM_PROGRAM,
// the build's relative path from the program's install folder to the module's), then beside the
// program, where the build tree has it. Loaded once, never let go, and never destroyed: a warm-up
// may still be in it while the program ends.
const LoadedEngine& Engine()
{
    static const LoadedEngine& loaded = *new LoadedEngine([] {
        std::vector<std::string> candidates;
        if (const std::string program = backend::Toolkit().ProgramPath(); !program.empty()) {
            const std::string folder = program.substr(0, program.rfind('/') + 1);
            candidates.push_back(folder + TORNAKEL_SOUND_MODULE_FROM_PROGRAM "/" TORNAKEL_SOUND_MODULE_NAME);
            candidates.push_back(folder + TORNAKEL_SOUND_MODULE_NAME);
        }
        LoadedEngine result;
        for (const std::string& candidate : candidates) {
            void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                result.failure = dlerror();
                continue;
            }
            using Entry = const SoundEngine* (*)();
            if (auto entry = reinterpret_cast<Entry>(dlsym(module, kSoundEngineEntry))) {
                result.engine = entry();
                return result;
            }
            result.failure = dlerror();
        }
        return result;
    }());
    return loaded;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The capture

AudioCapture::AudioCapture() : state_(std::make_shared<State>()) {}
AudioCapture::~AudioCapture() = default;

std::int64_t AudioCapture::Frames() const
{
    std::lock_guard lock(state_->mutex);
    return state_->frames;
}

std::int64_t AudioCapture::LoudFrames() const
{
    std::lock_guard lock(state_->mutex);
    return state_->loudFrames;
}

std::vector<std::chrono::milliseconds> AudioCapture::Starts() const
{
    std::lock_guard lock(state_->mutex);
    return state_->starts;
}

int AudioCapture::Ends() const
{
    std::lock_guard lock(state_->mutex);
    return state_->ends;
}

bool AudioCapture::WaitForLoudFrames(std::int64_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->loudFrames >= count; });
}

bool AudioCapture::WaitForEnds(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, timeout, [&] { return state_->ends >= count; });
}

// ---------------------------------------------------------------------------------------------
// The player

void WarmUpAudio()
{
    if (const SoundEngine* engine = Engine().engine)
        engine->warmUp();
}

struct AudioPlayer::Impl {
    std::unique_ptr<SoundDevice> device;  // made at the first Open, when the engine is loaded
    std::shared_ptr<AudioCapture> capture;
    std::string sink = kDefaultDevice;
};

AudioPlayer::AudioPlayer() : impl_(std::make_unique<Impl>()) {}

AudioPlayer::~AudioPlayer() = default;

backend::Failure AudioPlayer::Open(const std::string& fileName)
{
    if (!impl_->device) {
        const LoadedEngine& loaded = Engine();
        if (!loaded.engine)
            return loaded.failure;
        impl_->device.reset(loaded.engine->newDevice());
    }
    return impl_->device->Open(fileName, impl_->capture ? impl_->capture->state_ : nullptr, impl_->sink);
}

backend::Failure AudioPlayer::Play(std::function<void()> completed)
{
    if (!impl_->device)
        return kNotOpenText;
    return impl_->device->Play(std::move(completed));
}

void AudioPlayer::Close()
{
    if (impl_->device)
        impl_->device->Close();
}

bool AudioPlayer::IsOpen() const { return impl_->device && impl_->device->IsOpen(); }

int AudioPlayer::LastError() const { return impl_->device ? impl_->device->LastError() : 0; }

void AudioPlayer::RouteToCapture(std::shared_ptr<AudioCapture> capture) { impl_->capture = std::move(capture); }

void AudioPlayer::RouteToDevice(const std::string& sinkDescription)
{
    impl_->capture.reset();
    impl_->sink = sinkDescription;
}
