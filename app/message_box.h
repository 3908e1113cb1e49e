#pragma once
// Every message the windows show goes through ShowMessage, so that tests can answer it instead
// of a user (no test ever waits on a modal box).

#include <functional>

#include <QMessageBox>
#include <QSize>
#include <QString>

class QWidget;

inline const QString kAppTitle = QStringLiteral("Kumirona");

// The text is shown as it stands (never as rich text): it may hold file names such as "<b>.jpg".
QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption = kAppTitle,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::Icon icon = QMessageBox::Information);
// A tool tip that shows text as it stands: Qt takes a tip that looks like markup for rich text.
QString PlainToolTip(const QString& text);
// The same with the error look.
QMessageBox::StandardButton ShowError(QWidget* parent, const QString& text);

// What a test answers in place of the user; it sees the text and caption. Empty: ask the user.
struct MessageRequest {
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
};
using MessageAnswerer = std::function<QMessageBox::StandardButton(const MessageRequest&)>;
MessageAnswerer SetMessageAnswerer(MessageAnswerer answerer);

// The open and save dialogs, answerable by tests the same way. filter is in Qt's form
// ("name (*.a *.b);;..."), filterIndex 1-based; the answer's empty name means cancelled.
struct FileRequest {
    bool save = false;
    QString caption;
    QString folder;
    QString proposedName;
    QString filter;
    int filterIndex = 1;
};
struct FileAnswer {
    QString fileName;
    int filterIndex = 1;
};
using FileAnswerer = std::function<FileAnswer(const FileRequest&)>;
FileAnswerer SetFileAnswerer(FileAnswerer answerer);
FileAnswer AskFileName(QWidget* parent, const FileRequest& request);

// The file dialog's size: a default in which its columns fit, then the size the user last gave it
// (dialog memory "FileDialog", "width,height").
class QFileDialog;
inline constexpr QSize kDefaultFileDialogSize{900, 560};
void PrepareFileDialog(QFileDialog& dialog);
void RememberFileDialog(const QFileDialog& dialog);
// A line of text asked with a caption and a prompt (the input box), answerable by tests the same
// way; accepted false means cancelled.
struct TextRequest {
    QString caption;
    QString prompt;
    QString initial;
};
struct TextAnswer {
    bool accepted = false;
    QString text;
};
using TextAnswerer = std::function<TextAnswer(const TextRequest&)>;
TextAnswerer SetTextAnswerer(TextAnswerer answerer);
TextAnswer AskText(QWidget* parent, const TextRequest& request);
