// Which of GStreamer's elements the Linux tests play the game's sounds with: those of the plug-ins
// of the packages packages.txt installs, and no others (tools/gst-plugins). A machine that has
// more (gstreamer1.0-libav, which WebKit's packages and many desktops bring; GL's or PipeWire's
// plug-ins) would otherwise have the music decoded by another element, with that element's own
// leaks in the sanitized run, and the tests' results would follow what the machine has installed.

#include "Scratch.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder of links the tests' GStreamer takes its plug-ins from.
fs::path PinnedFolder()
{
    const char* folder = std::getenv("GST_PLUGIN_SYSTEM_PATH");
    return folder ? fs::path(folder) : fs::path();
}

// Where the plug-in of a feature was loaded from; empty for one built into GStreamer itself.
std::string PlugInFile(GstPluginFeature* feature)
{
    std::string file;
    if (GstPlugin* plugin = gst_plugin_feature_get_plugin(feature)) {
        if (const gchar* name = gst_plugin_get_filename(plugin))
            file = name;
        gst_object_unref(plugin);
    }
    return file;
}

void OnElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    if (GstElementFactory* factory = gst_element_get_factory(element))
        static_cast<std::set<std::string>*>(data)->insert(GST_OBJECT_NAME(factory));
}

// A General MIDI sound font of packages.txt, for the synthesiser, as the game gives it one.
void OnElementSetup(GstElement*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory && std::string(GST_OBJECT_NAME(factory)) == "fluiddec")
        g_object_set(element, "soundfont", "/usr/share/sounds/sf2/TimGM6mb.sf2", nullptr);
}

// The elements of the factories that playbin takes to ready `file` for playing, each with the file
// of its plug-in; a failure to ready it is the test's.
std::set<std::string> ElementsPlaying(const fs::path& file)
{
    std::set<std::string> elements;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    EXPECT_NE(playbin, nullptr);
    if (!playbin)
        return elements;
    gchar* uri = gst_filename_to_uri(file.c_str(), nullptr);
    g_object_set(playbin, "uri", uri, "audio-sink", gst_element_factory_make("fakesink", nullptr),
                 "video-sink", gst_element_factory_make("fakesink", nullptr), nullptr);
    g_free(uri);
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(OnElementAdded), &elements);
    g_signal_connect(playbin, "element-setup", G_CALLBACK(OnElementSetup), nullptr);
    gst_element_set_state(playbin, GST_STATE_PAUSED);
    GstBus* bus = gst_element_get_bus(playbin);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 20 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
    std::string problem = !message ? "no answer in 20 s" : "";
    if (message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        problem = error ? error->message : "an error";
        g_clear_error(&error);
    }
    if (message)
        gst_message_unref(message);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(playbin);
    EXPECT_EQ(problem, "") << file;
    return elements;
}

} // namespace

TEST(SoundElements, TheTestsSeeThePlugInsOfTheirPackagesAlone)
{
    gst_init(nullptr, nullptr);
    const fs::path pinned = PinnedFolder();
    ASSERT_FALSE(pinned.empty()) << "the tests' GStreamer is not given its folder of plug-ins";
    GList* plugins = gst_registry_get_plugin_list(gst_registry_get());
    int count = 0;
    for (GList* item = plugins; item; item = item->next) {
        GstPlugin* plugin = GST_PLUGIN(item->data);
        if (const gchar* file = gst_plugin_get_filename(plugin)) {
            EXPECT_EQ(fs::path(file).parent_path(), pinned) << gst_plugin_get_name(plugin);
            ++count;
        }
    }
    gst_plugin_list_free(plugins);
    EXPECT_GT(count, 0);
    // The decoders another package brings are not there, installed or not.
    GstPlugin* libav = gst_registry_find_plugin(gst_registry_get(), "libav");
    EXPECT_EQ(libav, nullptr) << "libav's decoders are seen: " << gst_plugin_get_filename(libav);
    if (libav)
        gst_object_unref(libav);
}

TEST(SoundElements, TheGamesSoundsAreDecodedByThePinnedElements)
{
    gst_init(nullptr, nullptr);
    const fs::path pinned = PinnedFolder();
    ASSERT_FALSE(pinned.empty());
    // (the game's file, the element that must decode it).
    for (const auto& [name, decoder] : {std::pair{"vrolijk.mp3", "mpg123audiodec"}, std::pair{"champion.mid", "fluiddec"}}) {
        const std::set<std::string> elements = ElementsPlaying(AssetsFolder() / name);
        std::string used;
        for (const std::string& element : elements)
            used += " " + element;
        EXPECT_EQ(elements.count(decoder), 1u) << name << " is not decoded by " << decoder << " but by:" << used;
        for (const std::string& element : elements) {
            GstElementFactory* factory = gst_element_factory_find(element.c_str());
            ASSERT_NE(factory, nullptr) << element;
            const std::string file = PlugInFile(GST_PLUGIN_FEATURE(factory));
            gst_object_unref(factory);
            if (!file.empty()) {
                EXPECT_EQ(fs::path(file).parent_path(), pinned) << name << ": " << element << " from " << file;
            }
        }
    }
}
