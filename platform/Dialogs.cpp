#include "Dialogs.h"
#include "SysUtils.h"
#include "backend/Backend.h"

#include <exception>

namespace {

// A carriage return starts a new line in a box, whatever follows it; a CR LF is one line end.
std::string BoxText(const std::string& text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            lines += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            lines += '\n';
    }
    return lines;
}

class ToolkitDialogs : public DialogService {
public:
    void Beep() override { backend::Toolkit().Beep(); }
    void Message(const std::string& caption, const std::string& text) override
    {
        backend::Toolkit().ShowMessage(backend::MessageKind::Plain, caption, BoxText(text));
    }
    void ErrorBox(const std::string& caption, const std::string& text) override
    {
        backend::Toolkit().ShowMessage(backend::MessageKind::Error, caption, BoxText(text));
    }
};

ToolkitDialogs realDialogs;
DialogService* current = &realDialogs;

} // namespace

DialogService& Dialogs()
{
    return *current;
}

void ShowMessage(const std::string& text)
{
    Dialogs().Message(ApplicationTitle(), text);
}

void MessageBeep(unsigned int)
{
    Dialogs().Beep();
}

std::string ApplicationTitle()
{
    // The name of the program file itself, wherever it was started from.
    return TitleFromProgramPath(backend::Toolkit().ProgramPath());
}

void ShowExceptionBox(const std::string& message)
{
    Dialogs().ErrorBox(ApplicationTitle(), ErrorBoxText(message));
}

void RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowExceptionBox(error.what());
    }
}

DialogRecorder::DialogRecorder() : previous_(current)
{
    current = this;
}

DialogRecorder::~DialogRecorder()
{
    current = previous_;
}

void DialogRecorder::Beep()
{
    Record({DialogKind::Beep, {}, {}});
}

void DialogRecorder::Message(const std::string& caption, const std::string& text)
{
    Record({DialogKind::Message, caption, text});
}

void DialogRecorder::ErrorBox(const std::string& caption, const std::string& text)
{
    Record({DialogKind::ErrorBox, caption, text});
}

void DialogRecorder::Record(DialogRecord record)
{
    Journal.push_back(record);
    if (OnRecord)
        OnRecord(Journal.back());
}
