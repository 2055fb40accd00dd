#pragma once

// Layout descriptions built into the program. The build turns each layout file into a source that
// registers its bytes under the file's name before the program's main block runs; a form finds
// its layout there by name.

#include <string>
#include <string_view>

class BuiltInLayout {
public:
    BuiltInLayout(std::string_view name, std::string_view text);
};

// The layout registered under `name`; ELayoutError when none is.
std::string ReadLayoutResource(const std::string& name);
