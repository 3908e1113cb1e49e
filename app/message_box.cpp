/*
 * Asks the user for a button, a file name or a line of text, each in the same way: a replaceable
 * answerer is tried first, and only without one does a modal dialog open. The answerers sit in
 * function-local statics, one for each kind of question, shared by all windows. A file name may
 * also come from the desktop's portal, with Qt's dialog as the fallback. That dialog is prepared
 * before it runs and its size is stored afterwards.
 */
#include "app/message_box.h"

#include <utility>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "app/desktop_portal.h"
#include "services/settings_store.h"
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
    // The previous answerer is handed back, so a test can restore it when it ends.
    return std::exchange(Answerer(), std::move(answerer));
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, const QString& text, const QString& caption,
                                        QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    if (Answerer()) return Answerer()(MessageRequest{text, caption, buttons});
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString PlainToolTip(const QString& text)
{
    // An empty text must stay empty, because Qt shows no tip for it, while an empty paragraph
    // would count as a text. Otherwise the paragraph forces rich text and the escaping undoes its
    // effect: "<b>.jpg" is shown letter by letter, with line breaks and spaces kept by the pre
    // style.
    if (text.isEmpty()) return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QMessageBox::StandardButton ShowError(QWidget* parent, const QString& text)
{
    return ShowMessage(parent, text, kAppTitle, QMessageBox::Ok, QMessageBox::Critical);
}

FileAnswerer SetFileAnswerer(FileAnswerer answerer)
{
    return std::exchange(FileAnswererSlot(), std::move(answerer));
}

void PrepareFileDialog(QFileDialog& dialog)
{
    // Qt's own dialog: it speaks the program's language (its Japanese texts are installed with
    // the program's) and it can be given a size in which the name, size and date columns fit.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    QSize size = kDefaultFileDialogSize;
    // Anything but two whole numbers within the limits leaves the default: an empty text splits
    // into one part, and "300,700" fails because its width is under 400.
    const QStringList kept = QString::fromStdString(PeekSetting("FileDialog", "Dialogs")).split(QLatin1Char(','));
    if (kept.size() == 2) {
        bool wide = false, high = false;
        const int w = kept[0].toInt(&wide), h = kept[1].toInt(&high);
        // A remembered size outside what a screen can show is not used.
        if (wide && high && w >= 400 && h >= 300 && w <= 8000 && h <= 8000) size = QSize(w, h);
    }
    dialog.resize(size);
    // The detail list is a child widget only in Qt's own dialog, so the option above must be set
    // first. The name column takes the width the others leave; the last column must not stretch as
    // well.
    if (auto* view = dialog.findChild<QTreeView*>()) {
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < view->header()->count(); ++column)
            view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

void RememberFileDialog(const QFileDialog& dialog)
{
    const std::string size = std::to_string(dialog.width()) + "," + std::to_string(dialog.height());
    // The setting is written only when the size has changed.
    if (PeekSetting("FileDialog", "Dialogs") != size) WriteSetting("FileDialog", size, "Dialogs");
}

FileAnswer AskFileName(QWidget* parent, const FileRequest& request)
{
    if (FileAnswererSlot()) return FileAnswererSlot()(request);
    // The desktop's dialog when chosen and a portal offers one; ours when it cannot be asked.
    if (Settings().PortalFileDialogs != 0) {
        DesktopPortal portal;
        // Version 0 or no answer at all falls through to Qt's dialog. A cancelled portal dialog is
        // an answer with an empty name and is returned here, so the user is not asked a second
        // time.
        if (portal.InterfaceVersion(QStringLiteral("FileChooser")) > 0)
            if (const std::optional<FileAnswer> answer = portal.ChooseFile(parent, request)) return *answer;
    }
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a file that does not exist yet; an open may not.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save command asks its own overwrite question after giving the name its extension.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    // With two filters, index 2 selects filters[1]; an index outside 1 to 2 leaves the dialog's
    // own selection.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    const int result = dialog.exec();
    // Done before the result is looked at, so a cancelled dialog keeps its new size too.
    RememberFileDialog(dialog);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // The position is turned back to 1-based; a filter not found in the list gives -1 + 1 = 0.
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
    // getText sets accepted to false and returns an empty text on cancel, so an accepted empty
    // line can be told apart only by the flag.
    answer.text = QInputDialog::getText(parent, request.caption, request.prompt, QLineEdit::Normal, request.initial,
                                        &answer.accepted);
    return answer;
}
