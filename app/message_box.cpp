#include "app/message_box.h"

#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace {
MessageAnswerer& Answerer()
{
    static MessageAnswerer answerer;
    return answerer;
}
FileAnswerer& FileAnswererSlot()
{
    static FileAnswerer answerer;
    return answerer;
}
} // namespace

MessageAnswerer SetMessageAnswerer(MessageAnswerer answerer)
{
    return std::exchange(Answerer(), std::move(answerer));
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                                        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (Answerer()) return Answerer()(MessageRequest{text, caption, buttons});
    QMessageBox box(icon, caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton ShowError(QWidget* parent, const QString& text)
{
    return ShowMessage(parent, text, kAppTitle, QMessageBox::Ok, QMessageBox::Critical);
}

FileAnswerer SetFileAnswerer(FileAnswerer answerer)
{
    return std::exchange(FileAnswererSlot(), std::move(answerer));
}

FileAnswer AskFileName(QWidget* parent, const FileRequest& request)
{
    if (FileAnswererSlot()) return FileAnswererSlot()(request);
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save command asks its own overwrite question after giving the name its extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return FileAnswer{dialog.selectedFiles().first(),
                      static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

namespace {
TextAnswerer& TextAnswererSlot()
{
    static TextAnswerer answerer;
    return answerer;
}
} // namespace

TextAnswerer SetTextAnswerer(TextAnswerer answerer)
{
    return std::exchange(TextAnswererSlot(), std::move(answerer));
}

TextAnswer AskText(QWidget* parent, const TextRequest& request)
{
    if (TextAnswererSlot()) return TextAnswererSlot()(request);
    TextAnswer answer;
    answer.text = QInputDialog::getText(parent, request.caption, request.prompt, QLineEdit::Normal, request.initial,
                                        &answer.accepted);
    return answer;
}
