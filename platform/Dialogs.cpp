#include "Dialogs.h"
#include "Forms.h"
#include "QtPeers.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class QtDialogs : public DialogService {
public:
    void Beep() override { QApplication::beep(); }
    void Message(const std::string& caption, const std::string& text) override
    {
        Show(QMessageBox::NoIcon, caption, text);
    }
    void ErrorBox(const std::string& caption, const std::string& text) override
    {
        Show(QMessageBox::Critical, caption, text);
    }

private:
    static void Show(QMessageBox::Icon icon, const std::string& caption, const std::string& text)
    {
        // A carriage return starts a new line; the text is never read as markup.
        QString shown = ToQString(text);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox box(icon, ToQString(caption), shown, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
};

QtDialogs realDialogs;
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
