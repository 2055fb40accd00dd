#include "Dialogs.h"
#include "Forms.h"
#include "backend/Backend.h"

namespace {

class ToolkitDialogs : public DialogService {
public:
    void Beep() override { backend::Toolkit().Beep(); }
    void Message(const std::string& caption, const std::string& text) override
    {
        backend::Toolkit().ShowMessage(backend::MessageKind::Plain, caption, text);
    }
    void ErrorBox(const std::string& caption, const std::string& text) override
    {
        backend::Toolkit().ShowMessage(backend::MessageKind::Error, caption, text);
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
    Dialogs().Message(Application->Title(), text);
}

void MessageBeep(unsigned int)
{
    Dialogs().Beep();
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
