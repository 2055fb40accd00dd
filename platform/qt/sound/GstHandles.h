#pragma once

// Owning handles for the sound system's objects: each lets go of its object (one reference, or
// the whole thing) however the scope that holds it is left.

#include <gst/gst.h>

#include <memory>

namespace gsthandle {

struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct MessageUnref {
    void operator()(GstMessage* message) const { gst_message_unref(message); }
};
struct CapsUnref {
    void operator()(GstCaps* caps) const { gst_caps_unref(caps); }
};
struct SampleUnref {
    void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct TextFree {
    void operator()(gchar* text) const { g_free(text); }
};

// One reference to a GstObject (an element, a bus, a factory, a plug-in).
template <typename T>
using Ref = std::unique_ptr<T, ObjectUnref>;
using Message = std::unique_ptr<GstMessage, MessageUnref>;
using Caps = std::unique_ptr<GstCaps, CapsUnref>;
using Sample = std::unique_ptr<GstSample, SampleUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;
using Text = std::unique_ptr<gchar, TextFree>;

// An element of our own, taken out of its floating state.
inline Ref<GstElement> Sunk(GstElement* element)
{
    return Ref<GstElement>(element ? GST_ELEMENT(gst_object_ref_sink(element)) : nullptr);
}

inline Ref<GstBus> BusOf(GstElement* element)
{
    return Ref<GstBus>(gst_element_get_bus(element));
}

} // namespace gsthandle
