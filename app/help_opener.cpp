#include "app/help_opener.h"

#include <utility>

#include <QChildEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>

#include "services/data_folder.h"
#include "app/message_box.h"

namespace {

HelpOpener& Opener()
{
    static HelpOpener opener;
    return opener;
}

QString HelpFile()
{
    return QString::fromStdString(DataFolder()) + QStringLiteral("index.html");
}

class HelpKeyWatcher : public QObject {
public:
    HelpKeyWatcher(QWidget* window, std::function<int()> topic)
        : QObject(window), window_(window), topic_(std::move(topic))
    {
        Watch(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) Watch(child);
            return false;
        }
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) return false; // a window of its own has its own help
        OpenHelp(window_, topic_ ? topic_() : 0);
        return true;
    }

private:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Watch(child);
    }

    QWidget* window_;
    std::function<int()> topic_;
};

} // namespace

QUrl HelpUrl(int topic)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(HelpFile()).absoluteFilePath());
    if (topic > 0) url.setFragment(QStringLiteral("topic%1").arg(topic));
    return url;
}

bool OpenHelp(QWidget* parent, int topic)
{
    const QUrl url = HelpUrl(topic);
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    if (!QFileInfo::exists(url.toLocalFile())) {
        ShowError(parent, QStringLiteral("ヘルプのページが見つかりません。\n%1").arg(path));
        return false;
    }
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowMessage(parent, QStringLiteral("ヘルプを表示するブラウザーを起動できませんでした。\n"
                                           "ヘルプのページはここにあります。\n%1")
                                .arg(path));
    return opened;
}

HelpOpener SetHelpOpener(HelpOpener opener)
{
    return std::exchange(Opener(), std::move(opener));
}

void WatchHelpKey(QWidget* window, std::function<int()> topic)
{
    new HelpKeyWatcher(window, std::move(topic));
}
