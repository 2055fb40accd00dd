// The sound engine on GStreamer: one player pipeline per open file, each independent of the
// others, and the capture that tests route a player's sound to. Loaded by the platform at the
// first use of sound (see SoundEngine.h).

#include "SoundEngine.h"

#include "GstHandles.h"
#include "ReadySynth.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

using gsthandle::BusOf;
using gsthandle::Ref;
using gsthandle::Sunk;

// A local file is ready in milliseconds; a device or plug-in that never answers must not freeze
// the window, so the wait for a file to be ready is bounded.
constexpr GstClockTime kReadyLimit = 5 * GST_SECOND;

// Our own copy of the player's flag bit for sound (the player does not publish its flags type).
// Sound only: a file with pictures in it must never open a video window. Nor the software volume
// the player adds by default: nothing here sets a volume, and this GStreamer release leaks that
// volume element with every pipeline.
constexpr guint kPlayAudioOnly = 1u << 1;

// Recorded when the sound system refuses a state change without telling why.
constexpr int kRefusedCode = GST_CORE_ERROR_STATE_CHANGE;

constexpr const char* kUnknownErrorText = "Unknown error code";

// The synthesizer searches the data folders for any soundfont when given none, which depends on
// the session's environment and may pick a huge one that takes seconds to load; the small General
// MIDI font the game is made for is named outright when it is there.
const std::string& SoundFont()
{
    // Never destroyed: a warm-up may still read it while the program ends.
    static const std::string& path = *new std::string([] {
        for (const char* candidate : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error))
                return std::string(candidate);
        }
        return std::string();
    }());
    return path;
}

void StartSoundSystem()
{
    static std::once_flag started;
    std::call_once(started, [] {
        gst_init(nullptr, nullptr);
        InstallReadySynth(SoundFont());
    });
}

void OnElementSetup(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "fluiddec") == 0
        && !SoundFont().empty())
        g_object_set(element, "soundfont", SoundFont().c_str(), nullptr);
}

struct Failure {
    std::string text;
    int code = kRefusedCode;
    bool fromSink = false;  // raised inside the sound device's element, not by the file
};

Failure FailureFrom(GstMessage* message, GstElement* sink)
{
    Failure failure{kUnknownErrorText};
    if (!message)
        return failure;
    GError* parsed = nullptr;
    gst_message_parse_error(message, &parsed, nullptr);
    if (const gsthandle::Error error{parsed}) {
        if (error->message && *error->message)
            failure.text = error->message;
        failure.code = error->code;
    }
    failure.fromSink = sink && gst_object_has_as_ancestor(GST_MESSAGE_SRC(message), GST_OBJECT(sink));
    return failure;
}

void DropMessages(GstElement* pipeline)
{
    const Ref<GstBus> bus = BusOf(pipeline);
    while (gsthandle::Message{gst_bus_pop(bus.get())}) {
    }
}

// Stops the pipeline and lets it go; a pipeline that refuses to stop is kept. Messages still
// queued on its bus hold references to the pipeline and would keep it alive; a pipeline drops
// them itself on reaching NULL by default, and this makes sure of it.
bool StopPipeline(Ref<GstElement>& pipeline)
{
    if (gst_element_set_state(pipeline.get(), GST_STATE_NULL) == GST_STATE_CHANGE_FAILURE)
        return false;
    gst_bus_set_flushing(BusOf(pipeline.get()).get(), TRUE);
    pipeline.reset();
    return true;
}

// Lets the pipeline go even when it refuses to stop.
void ForceStop(Ref<GstElement>& pipeline)
{
    if (!StopPipeline(pipeline)) {
        gst_bus_set_flushing(BusOf(pipeline.get()).get(), TRUE);
        pipeline.reset();
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The capture

namespace {

// One per Open routed to a capture; lives as long as that Open's sink.
struct CaptureSession {
    std::shared_ptr<AudioCapture::State> state;
    bool started = false;  // touched only by the sink's one streaming thread
};

constexpr float kSilence = 1e-3f;

GstFlowReturn OnCapturedSample(GstAppSink* sink, gpointer data)
{
    auto* session = static_cast<CaptureSession*>(data);
    const gsthandle::Sample sample{gst_app_sink_pull_sample(sink)};
    if (!sample)
        return GST_FLOW_OK;
    GstAudioInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample.get());
    GstMapInfo map;
    if (!buffer || !gst_audio_info_from_caps(&info, gst_sample_get_caps(sample.get())) || info.channels < 1
        || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return GST_FLOW_OK;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    const std::size_t frames = map.size / (sizeof(float) * channels);
    std::int64_t loud = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            float value;
            std::memcpy(&value, map.data + (frame * channels + channel) * sizeof(float), sizeof value);
            if (std::fabs(value) > kSilence) {
                ++loud;
                break;
            }
        }
    }
    gst_buffer_unmap(buffer, &map);

    std::optional<std::chrono::milliseconds> start;
    if (!session->started) {
        session->started = true;
        guint64 position = 0;
        const GstSegment* segment = gst_sample_get_segment(sample.get());
        if (segment && GST_BUFFER_PTS_IS_VALID(buffer))
            position = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
        if (position == GST_CLOCK_TIME_NONE)
            position = 0;
        start = std::chrono::milliseconds(position / GST_MSECOND);
    }

    auto& state = *session->state;
    {
        std::lock_guard lock(state.mutex);
        state.frames += static_cast<std::int64_t>(frames);
        state.loudFrames += loud;
        if (start)
            state.starts.push_back(*start);
    }
    state.changed.notify_all();
    return GST_FLOW_OK;
}

void OnCapturedEnd(GstAppSink*, gpointer data)
{
    auto& state = *static_cast<CaptureSession*>(data)->state;
    {
        std::lock_guard lock(state.mutex);
        ++state.ends;
    }
    state.changed.notify_all();
}

Ref<GstElement> MakeCaptureSink(const std::shared_ptr<AudioCapture::State>& state)
{
    Ref<GstElement> sink = Sunk(gst_element_factory_make("appsink", nullptr));
    if (!sink)
        return nullptr;
    const gsthandle::Caps caps{gst_caps_from_string("audio/x-raw,format=" GST_AUDIO_NE(F32) ",layout=interleaved")};
    g_object_set(sink.get(), "caps", caps.get(), "sync", TRUE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.eos = OnCapturedEnd;
    callbacks.new_sample = OnCapturedSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, new CaptureSession{state},
                               [](gpointer data) { delete static_cast<CaptureSession*>(data); });
    return sink;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The player

namespace {

void WarmUp()
{
    StartSoundSystem();
    // Loading a plug-in the first time costs tens of milliseconds; do it here rather than at the
    // first press of a button.
    for (const char* name : {"playbin", "uridecodebin", "decodebin", "filesrc", "typefind", "mpegaudioparse",
                             "mpg123audiodec", "wavparse", "midiparse", "fluiddec", "audioconvert",
                             "audioresample", "volume", "autoaudiosink", "fakesink"}) {
        if (const Ref<GstElementFactory> factory{gst_element_factory_find(name)})
            const Ref<GstPluginFeature> loaded{gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory.get()))};
    }
    const Ref<GstPlugin> typefinders{gst_plugin_load_by_name("typefindfunctions")};
    // The first search for the sound device loads and starts the libraries of every kind of device
    // it tries, tens of milliseconds where there are several to try; one search here pays for that.
    if (const Ref<GstElement> device = Sunk(gst_element_factory_make(kDefaultDevice, nullptr))) {
        gst_element_set_state(device.get(), GST_STATE_READY);
        gst_element_set_state(device.get(), GST_STATE_NULL);
    }
    // A MIDI synthesizer loads its soundfont in a tenth of a second; the first fanfare finds one
    // loaded and kept.
    PrepareReadySynth();
}

// A sound device element of our own that has been opened (brought to the ready state): letting
// it go closes it first.
struct SinkRelease {
    void operator()(GstElement* sink) const
    {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
    }
};
using OpenSink = std::unique_ptr<GstElement, SinkRelease>;

class GstSoundDevice final : public SoundDevice {
public:
    ~GstSoundDevice() override;
    backend::Failure Open(const std::string& fileName, const std::shared_ptr<AudioCapture::State>& capture,
                          const std::string& device) override;
    backend::Failure Play(std::function<void()> completed) override;
    void Close() override;
    bool IsOpen() const override { return pipeline != nullptr; }
    int LastError() const override { return lastError; }

private:
    Ref<GstElement> pipeline;  // the open device; none when closed
    int lastError = 0;
    std::string refusedCloseText;
    std::string device = kDefaultDevice;

    enum class Sink { Chosen, Silent };

    struct Attempt {
        Ref<GstElement> pipeline;
        Failure failure;
    };

    // The element the sound goes to, already opened so that a device that cannot be had is known
    // before any file is touched; none when it cannot be had.
    OpenSink MakeSink(Sink kind, const std::shared_ptr<AudioCapture::State>& captured) const
    {
        Ref<GstElement> sink;
        if (kind == Sink::Chosen && captured) {
            sink = MakeCaptureSink(captured);
        } else if (kind == Sink::Chosen) {
            // An element the system does not know must count as no device, not as an empty one.
            GError* raw = nullptr;
            sink = Sunk(gst_parse_bin_from_description_full(device.c_str(), TRUE, nullptr,
                                                            GST_PARSE_FLAG_FATAL_ERRORS, &raw));
            if (const gsthandle::Error error{raw})
                sink.reset();
        } else if ((sink = Sunk(gst_element_factory_make("fakesink", nullptr)))) {
            // Plays at the speed of the clock like a device would, so a sound still takes its time.
            g_object_set(sink.get(), "sync", TRUE, nullptr);
        }
        if (!sink)
            return nullptr;
        OpenSink opened{sink.release()};
        if (gst_element_set_state(opened.get(), GST_STATE_READY) == GST_STATE_CHANGE_FAILURE)
            return nullptr;
        return opened;
    }

    Attempt TryOpen(const char* uri, OpenSink sink) const
    {
        Ref<GstElement> playbin = Sunk(gst_element_factory_make("playbin", nullptr));
        if (!playbin)
            return {nullptr, Failure{kUnknownErrorText}};
        g_object_set(playbin.get(), "uri", uri, "flags", kPlayAudioOnly, nullptr);
        g_object_set(playbin.get(), "audio-sink", sink.get(), nullptr);
        // Without a picture sink of its own the player would try the desktop's video outputs
        // for any file with pictures in it, even with video switched off. The player takes it.
        if (GstElement* noPictures = gst_element_factory_make("fakesink", nullptr))
            g_object_set(playbin.get(), "video-sink", noPictures, nullptr);
        g_signal_connect(playbin.get(), "element-setup", G_CALLBACK(OnElementSetup), nullptr);

        gsthandle::Message message;
        bool ready = false;
        {
            const Ref<GstBus> bus = BusOf(playbin.get());
            switch (gst_element_set_state(playbin.get(), GST_STATE_PAUSED)) {
            case GST_STATE_CHANGE_FAILURE:
                message.reset(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR));
                break;
            case GST_STATE_CHANGE_ASYNC:
                message.reset(gst_bus_timed_pop_filtered(
                    bus.get(), kReadyLimit, static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_ASYNC_DONE)));
                ready = message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ASYNC_DONE;
                break;
            default:
                ready = true;
                break;
            }
        }

        Failure failure;
        if (!ready) {
            failure = FailureFrom(message.get(), sink.get());
        } else {
            gint streams = 0;
            g_object_get(playbin.get(), "n-audio", &streams, nullptr);
            if (streams < 1) {
                // It is a file the system understands, a picture or a film without sound, but
                // there is nothing in it to hear.
                const gsthandle::Text text{gst_error_get_message(GST_STREAM_ERROR, GST_STREAM_ERROR_WRONG_TYPE)};
                failure = Failure{text.get(), GST_STREAM_ERROR_WRONG_TYPE};
                ready = false;
            }
        }
        message.reset();
        if (!ready) {
            ForceStop(playbin);
            return {nullptr, failure};
        }
        // The player holds the device element now, in its own state: only our reference goes.
        gst_object_unref(sink.release());
        DropMessages(playbin.get());
        return {std::move(playbin), {}};
    }
};

GstBusSyncReply OnPlayerMessage(GstBus*, GstMessage* message, gpointer data)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS)
        (*static_cast<std::function<void()>*>(data))();
    return GST_BUS_DROP;
}

GstSoundDevice::~GstSoundDevice()
{
    Close();
    if (pipeline)
        ForceStop(pipeline);
}

backend::Failure GstSoundDevice::Open(const std::string& fileName,
                                      const std::shared_ptr<AudioCapture::State>& captured,
                                      const std::string& chosenDevice)
{
    Close();
    if (pipeline)
        return refusedCloseText;
    device = chosenDevice;

    StartSoundSystem();
    GError* raw = nullptr;
    const gsthandle::Text uri{gst_filename_to_uri(fileName.c_str(), &raw)};
    const gsthandle::Error error{raw};
    if (!uri) {
        lastError = kRefusedCode;
        return error && error->message && *error->message ? error->message : kUnknownErrorText;
    }

    // Where no sound device can be had the game goes on, and the sound plays to nobody.
    OpenSink sink = MakeSink(Sink::Chosen, captured);
    if (!sink && !captured)
        sink = MakeSink(Sink::Silent, nullptr);
    Attempt attempt = sink ? TryOpen(uri.get(), std::move(sink)) : Attempt{nullptr, Failure{kUnknownErrorText}};
    if (!attempt.pipeline && attempt.failure.fromSink && !captured) {
        if (OpenSink silent = MakeSink(Sink::Silent, nullptr))
            attempt = TryOpen(uri.get(), std::move(silent));
    }

    if (!attempt.pipeline) {
        lastError = attempt.failure.code;
        return attempt.failure.text;
    }
    pipeline = std::move(attempt.pipeline);
    lastError = 0;
    return std::nullopt;
}

backend::Failure GstSoundDevice::Play(std::function<void()> completed)
{
    if (!pipeline)
        return kNotOpenText;
    const Ref<GstBus> bus = BusOf(pipeline.get());
    if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        const gsthandle::Message message{gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR)};
        lastError = FailureFrom(message.get(), nullptr).code;
        gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    } else {
        lastError = 0;
    }
    // Nobody reads the player's messages while it sounds; without this they would pile up until
    // the next Close. Only the end is looked for, when somebody waits for it, and every message is
    // dropped as it comes.
    if (completed) {
        gst_bus_set_flushing(bus.get(), FALSE);
        gst_bus_set_sync_handler(bus.get(), OnPlayerMessage, new std::function<void()>(std::move(completed)),
                                 [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    } else {
        gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
        gst_bus_set_flushing(bus.get(), TRUE);
    }
    return std::nullopt;
}

void GstSoundDevice::Close()
{
    if (!pipeline)
        return;
    if (!StopPipeline(pipeline)) {
        lastError = kRefusedCode;
        const gsthandle::Text text{gst_error_get_message(GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE)};
        refusedCloseText = text ? text.get() : kUnknownErrorText;
        return;
    }
    lastError = 0;
}

SoundDevice* NewDevice()
{
    return new GstSoundDevice;
}

} // namespace

extern "C" const SoundEngine* TornakelSoundEngine()
{
    static const SoundEngine engine{WarmUp, NewDevice};
    return &engine;
}
