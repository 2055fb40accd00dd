// The floor the toolkit itself costs: one window of the game's size with the same kinds of
// standard controls (labels, two entry boxes, five buttons, a text box), and nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(961, 642);

    const char* const labels[] = {"TORNAKEL!!!", "Speler rood", "Speler geel", "Kolom", "Kolom"};
    int top = 16;
    for (const char* text : labels) {
        auto* label = new QLabel(QString::fromUtf8(text), &window);
        label->move(304, top);
        top += 40;
    }
    for (int i = 0; i < 2; ++i)
        (new QLineEdit(&window))->setGeometry(40 + 440 * i, 560, 121, 21);
    const char* const buttons[] = {"Zet", "Zet", "Nieuw spel", "Muziek", "Stop muziek"};
    int left = 40;
    for (const char* text : buttons) {
        (new QPushButton(QString::fromUtf8(text), &window))->setGeometry(left, 600, 113, 25);
        left += 160;
    }
    auto* memo = new QPlainTextEdit(&window);
    memo->setGeometry(770, 140, 165, 265);
    memo->setPlainText(QStringLiteral("Een tekst van een paar regels,\nzoals het spel er een toont."));

    window.show();
    return QApplication::exec();
}
