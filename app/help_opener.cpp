/*
 * Opens the help page by one path for all callers: HelpUrl picks the page that exists for the
 * current language and adds the topic, and OpenHelp checks the file before handing the address to
 * the browser. The F1 watcher goes through OpenHelp as well, so it shows the same error messages.
 * The opener that replaces the desktop's is one slot shared by the whole program.
 */
#include "app/help_opener.h"

#include <utility>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include "services/data_folder.h"
#include "app/interface_texts.h"
#include "app/message_box.h"
#include "app/window_key_watch.h"

namespace {

// Returned by reference, so that SetHelpOpener can exchange the stored function itself.
HelpOpener& Opener()
{
    static HelpOpener opener;
    return opener;
}

// The page of the interface language (index_en.html), or the Japanese index.html when that
// language has no page of its own.
QString HelpFile()
{
    const QString folder = QString::fromStdString(DataFolder());
    const QString language = CurrentInterfaceLanguage();
    if (language != QStringLiteral("ja")) {
        const QString translated = folder + QStringLiteral("index_%1.html").arg(language);
        if (QFileInfo::exists(translated)) return translated;
    }
    return folder + QStringLiteral("index.html");
}

class HelpKeyWatcher : public WindowKeyWatch {
public:
    HelpKeyWatcher(QWidget* window, std::function<int()> topic) : WindowKeyWatch(window), topic_(std::move(topic)) {}

protected:
    bool KeyPressed(QWidget*, QKeyEvent* key) override
    {
        if (key->key() != Qt::Key_F1) return false;
        // Without a topic function, F1 opens the page at its top.
        OpenHelp(Window(), topic_ ? topic_() : 0);
        return true;
    }

private:
    std::function<int()> topic_;
};

} // namespace

QUrl HelpUrl(int topic)
{
    // A relative data folder is made absolute against the current directory first. The fragment is
    // set separately because a # inside the path would be encoded as part of the file name; topic
    // 3 gives "#topic3".
    QUrl url = QUrl::fromLocalFile(QFileInfo(HelpFile()).absoluteFilePath());
    if (topic > 0) url.setFragment(QStringLiteral("topic%1").arg(topic));
    return url;
}

bool OpenHelp(QWidget* parent, int topic)
{
    const QUrl url = HelpUrl(topic);
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    // toLocalFile leaves the fragment out, so this tests the page file itself whatever the topic.
    if (!QFileInfo::exists(url.toLocalFile())) {
        ShowError(parent, QCoreApplication::translate("help_opener", "ヘルプのページが見つかりません。\n%1").arg(path));
        return false;
    }
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowMessage(parent,
                    QCoreApplication::translate("help_opener", "ヘルプを表示するブラウザーを起動できませんでした。\n"
                                                               "ヘルプのページはここにあります。\n%1")
                        .arg(path));
    return opened;
}

HelpOpener SetHelpOpener(HelpOpener opener)
{
    // The opener before this one is returned, so a test can put it back.
    return std::exchange(Opener(), std::move(opener));
}

void WatchHelpKey(QWidget* window, std::function<int()> topic)
{
    new HelpKeyWatcher(window, std::move(topic));
}
