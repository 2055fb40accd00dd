#include "ReadySynth.h"

#include "GstHandles.h"

#include <gst/gst.h>

#include <mutex>
#include <utility>

namespace {

constexpr const char* kSynthesizer = "fluiddec";

// Never destroyed, like the rest of the sound system: a warm-up may still use them while the
// program ends.
std::mutex& keptMutex = *new std::mutex;
GstElement* kept = nullptr;              // loaded (in the ready state), in no pipeline, ours
std::string& font = *new std::string;    // written once, before anything reads it

GstElement* MakeSynth()
{
    GstElement* synth = gst_element_factory_make(kSynthesizer, nullptr);
    if (!synth)
        return nullptr;
    gst_object_ref_sink(synth);
    if (!font.empty())
        g_object_set(synth, "soundfont", font.c_str(), nullptr);
    return synth;
}

GstElement* TakeSynth()
{
    {
        std::lock_guard lock(keptMutex);
        if (kept)
            return std::exchange(kept, nullptr);
    }
    return MakeSynth();
}

// A synthesizer in the ready state has its soundfont loaded (it loads on the way there and stays
// behind when that fails), and is kept when none is; any other is let go.
void GiveBack(GstElement* synth)
{
    GstState state = GST_STATE_NULL;
    gst_element_get_state(synth, &state, nullptr, 0);
    if (state == GST_STATE_READY) {
        std::lock_guard lock(keptMutex);
        if (!kept) {
            kept = synth;
            return;
        }
    }
    gst_element_set_state(synth, GST_STATE_NULL);
    gst_object_unref(synth);
}

// The element the player's decoder picks for MIDI in place of the synthesizer itself: a bin that
// borrows a synthesizer when it is made and gives it back, still loaded, when it is let go. The
// synthesizer resets itself on every start, so no note of the last sound carries over.
struct ReadySynth {
    GstBin parent;
    GstElement* synth;
};

struct ReadySynthClass {
    GstBinClass parent;
};

G_DEFINE_TYPE(ReadySynth, ready_synth, GST_TYPE_BIN)

GstStateChangeReturn ReadySynthChangeState(GstElement* element, GstStateChange transition)
{
    auto* self = reinterpret_cast<ReadySynth*>(element);
    // When the pipeline lets go, the synthesizer stays in the ready state, its soundfont loaded.
    if (self->synth && transition == GST_STATE_CHANGE_READY_TO_NULL)
        gst_element_set_locked_state(self->synth, TRUE);
    else if (self->synth && transition == GST_STATE_CHANGE_NULL_TO_READY)
        gst_element_set_locked_state(self->synth, FALSE);
    return GST_ELEMENT_CLASS(ready_synth_parent_class)->change_state(element, transition);
}

void ReadySynthDispose(GObject* object)
{
    auto* self = reinterpret_cast<ReadySynth*>(object);
    if (GstElement* synth = std::exchange(self->synth, nullptr)) {
        gst_object_ref(synth);
        gst_bin_remove(GST_BIN(object), synth);
        gst_element_set_locked_state(synth, FALSE);
        GiveBack(synth);
    }
    G_OBJECT_CLASS(ready_synth_parent_class)->dispose(object);
}

// The decoder tells an element that fails to start by the element its errors come from, and then
// tries the next one or reports the part as missing; so the synthesizer's errors and warnings are
// this element's own, and a soundfont that cannot be loaded is reported as it always was.
void ReadySynthHandleMessage(GstBin* bin, GstMessage* message)
{
    const bool isError = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
    if (isError || GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING) {
        GError* parsed = nullptr;
        gchar* details = nullptr;
        if (isError)
            gst_message_parse_error(message, &parsed, &details);
        else
            gst_message_parse_warning(message, &parsed, &details);
        const gsthandle::Error error{parsed};
        const gsthandle::Text debug{details};
        GstMessage* own = isError ? gst_message_new_error(GST_OBJECT(bin), error.get(), debug.get())
                                  : gst_message_new_warning(GST_OBJECT(bin), error.get(), debug.get());
        gst_message_unref(message);  // handed to us by the bin, which takes `own` in its place
        message = own;
    }
    GST_BIN_CLASS(ready_synth_parent_class)->handle_message(bin, message);
}

// The synthesizer's own pads, so that the decoder offers this element exactly what it would
// offer the synthesizer.
void ready_synth_class_init(ReadySynthClass* klass)
{
    G_OBJECT_CLASS(klass)->dispose = ReadySynthDispose;
    GST_BIN_CLASS(klass)->handle_message = ReadySynthHandleMessage;
    GstElementClass* elementClass = GST_ELEMENT_CLASS(klass);
    elementClass->change_state = ReadySynthChangeState;
    if (const gsthandle::Ref<GstElementFactory> factory{gst_element_factory_find(kSynthesizer)}) {
        for (const GList* item = gst_element_factory_get_static_pad_templates(factory.get()); item; item = item->next)
            gst_element_class_add_static_pad_template(elementClass, static_cast<GstStaticPadTemplate*>(item->data));
    }
    gst_element_class_set_static_metadata(elementClass, "Kept MIDI synthesizer", "Codec/Decoder/Audio",
                                          "A MIDI synthesizer that stays loaded between sounds", "Tornakel");
}

void ready_synth_init(ReadySynth* self)
{
    self->synth = TakeSynth();
    if (!self->synth)
        return;
    gst_bin_add(GST_BIN(self), self->synth);
    gst_object_unref(self->synth);  // the bin holds it now
    for (const char* name : {"sink", "src"}) {
        const gsthandle::Ref<GstPad> pad{gst_element_get_static_pad(self->synth, name)};
        GstPadTemplate* padTemplate = gst_element_class_get_pad_template(GST_ELEMENT_GET_CLASS(self), name);
        if (pad && padTemplate)
            gst_element_add_pad(GST_ELEMENT(self), gst_ghost_pad_new_from_template(name, pad.get(), padTemplate));
    }
}

} // namespace

void InstallReadySynth(const std::string& soundFont)
{
    const gsthandle::Ref<GstElementFactory> synthesizer{gst_element_factory_find(kSynthesizer)};
    if (!synthesizer)
        return;
    font = soundFont;
    // Above the synthesizer's own rank, so the decoder tries this first.
    const guint rank = gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(synthesizer.get())) + 1;
    gst_element_register(nullptr, "readysynth", rank, ready_synth_get_type());
}

void PrepareReadySynth()
{
    {
        std::lock_guard lock(keptMutex);
        if (kept)
            return;
    }
    if (GstElement* synth = MakeSynth()) {
        gst_element_set_state(synth, GST_STATE_READY);
        GiveBack(synth);
    }
}
