// The layout reader on mutated layouts of the game window: every input ends either in a clear
// ELayoutError that names the file and a line, or in a whole form whose 64 controls sit in the
// fields of their names. Never a crash, a hang, another exception or a half-bound form.

#include "Dialogs.h"
#include "FuzzCheck.h"
#include "Unit1.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>

namespace {

// The form is built on a backend with no screen: the reader and the binder are what is fuzzed.
void StartRecording()
{
    // The window's creation handler may find no File1.txt: its error box is recorded, not shown.
    static DialogRecorder recorder;
    recorder.Journal.clear();
}

std::size_t LineCount(const std::string& text)
{
    std::size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartRecording();
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto form = std::make_unique<TForm1>(nullptr);
    try {
        form->CreateFromText(text, "Unit1.form");
    } catch (const ELayoutError& error) {
        static const std::regex located("Unit1\\.form:([0-9]+): [^\\n]+");
        const std::string message = error.what();
        std::smatch parts;
        FUZZ_CHECK(std::regex_match(message, parts, located), "unclear error '" + Visible(message) + "'");
        const auto line = std::stoull(parts[1]);
        FUZZ_CHECK(line >= 1 && line <= LineCount(text), "error names line " + parts[1].str());
        return 0;
    }

    // A layout that loads has made exactly the controls the class declares, each in its field.
    FUZZ_CHECK(form->Controls().size() == 64, std::to_string(form->Controls().size()) + " controls");
    FUZZ_CHECK(form->FindControl("Memo1") == form->Memo1, "Memo1 is not in its field");
    FUZZ_CHECK(form->FindControl("Button5") == form->Button5, "Button5 is not in its field");
    FUZZ_CHECK(form->FindControl("MediaPlayer2") == form->MediaPlayer2, "MediaPlayer2 is not in its field");
    const auto shapes = form->CellShapeFields();
    for (std::size_t n = 0; n < shapes.size(); ++n)
        FUZZ_CHECK(shapes[n] != nullptr && form->FindControl("Shape" + std::to_string(n + 1)) == shapes[n],
                   "Shape" + std::to_string(n + 1) + " is not in its field");
    form.reset();
    return 0;
}
