#pragma once

// Modal messages, the error box and the system beep. They all pass through one small service so
// that tests can record, in order, what a player would have seen and heard.

#include <functional>
#include <string>
#include <vector>

// The plain message dialog: the application's title as caption, the text (a carriage return
// starts a new line), one OK button, no icon, centred on the screen. Returns once it is closed.
void ShowMessage(const std::string& text);

// The default system beep; the type is accepted for its callers' sake and not looked at.
void MessageBeep(unsigned int type);

// The caption of every box: the program file's name without folder and extension, first letter
// kept, the rest lower.
std::string ApplicationTitle();

// The error box for an exception's message, as the application's exception handler shows it.
void ShowExceptionBox(const std::string& message);

// Runs an event handler inside the application's exception handler: an exception is shown in
// the error box and the caller goes on.
void RunGuarded(const std::function<void()>& handler);

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual void Beep() = 0;
    virtual void Message(const std::string& caption, const std::string& text) = 0;
    // An error box: the stop icon, one OK button.
    virtual void ErrorBox(const std::string& caption, const std::string& text) = 0;
};

// The service in use: the real dialogs unless a recorder stands in.
DialogService& Dialogs();

enum class DialogKind { Beep, Message, ErrorBox };

struct DialogRecord {
    DialogKind kind;
    std::string caption;
    std::string text;
    friend bool operator==(const DialogRecord&, const DialogRecord&) = default;
};

// Stands in for the real dialogs while it lives: logs each beep, message and error box in order
// and answers OK at once.
class DialogRecorder : public DialogService {
public:
    DialogRecorder();
    ~DialogRecorder() override;
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    void Beep() override;
    void Message(const std::string& caption, const std::string& text) override;
    void ErrorBox(const std::string& caption, const std::string& text) override;

    std::vector<DialogRecord> Journal;
    // Called as each record is made, while the caller waits as it would on a real dialog.
    std::function<void(const DialogRecord&)> OnRecord;

private:
    void Record(DialogRecord record);
    DialogService* previous_;
};
