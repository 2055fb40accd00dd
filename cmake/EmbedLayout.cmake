# Writes a C++ source that builds the layout file INPUT into the program under the name NAME.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P EmbedLayout.cmake
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
# Sixteen bytes a line, so that the generated file stays readable in a debugger.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new" "// Made by the build from ${NAME}; edit that file, not this one.
#include \"BuiltInLayouts.h\"

namespace {

// The file's bytes and one NUL, so that an empty file still makes an array.
const unsigned char bytes[] = {
    ${bytes}0x00};

const BuiltInLayout layout(\"${NAME}\", {reinterpret_cast<const char*>(bytes), sizeof bytes - 1});

} // namespace
")
# Left alone when nothing changed, so that nothing is rebuilt for it.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
