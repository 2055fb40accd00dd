// What the probe is the same for on every backend.

#include "Probe.h"

#include <cstdio>

namespace contract::probe {

const char* NameOf(Capability capability)
{
    switch (capability) {
    case Capability::AssistiveTechnology: return "assistive technology of its own kind to read the surface through";
    case Capability::HearsAnnouncements: return "announcements heard in the test program itself";
    case Capability::AssistiveTechnologyAsks: return "assistive technology that asks for the items when it reads";
    case Capability::RepaintsOnlyWhatIsAsked: return "a surface repainted only where asked";
    case Capability::ScrollBars: return "scroll bars of its own";
    case Capability::ResizableWindow: return "a window a player resizes by its edge";
    case Capability::ClosableWindow: return "a window a player closes from its frame";
    case Capability::KeysToAnyControl: return "keys handed to a control without the focus";
    case Capability::TableNumbering: return "a table that tells a reader each cell's row and column";
    case Capability::BoxOverBox: return "a box opened while another stands";
    }
    return "(unnamed)";
}

void Image::Save(const std::string& path) const
{
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", width_, height_);
        for (std::uint32_t value : pixels_) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
                                          static_cast<unsigned char>(value)};
            std::fwrite(rgb, 1, 3, out);
        }
        std::fclose(out);
    }
}

} // namespace contract::probe
