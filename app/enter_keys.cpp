#include "app/enter_keys.h"

#include <utility>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kCancelMark = "kumironaCancelButton";

class EnterWatcher : public QObject {
public:
    EnterWatcher(QWidget* window, std::function<void()> ok, std::function<void()> cancel)
        : QObject(window), window_(window), ok_(std::move(ok)), cancel_(std::move(cancel))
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
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) return false; // a popup or a window of its own
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Escape) return false;
        event->accept();
        // Disabled while OK runs: a second Enter must not start the operation twice.
        if (!window_->isEnabled()) return true;
        if (enter && !IsCancelButton(watched)) {
            // A number typed into a spin box counts, as its own Enter would have taken it.
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) spin->interpretText();
            ok_();
        } else {
            cancel_();
        }
        return true;
    }

private:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this); // once: installing again only moves it to the front
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Watch(child);
    }

    QWidget* window_;
    std::function<void()> ok_;
    std::function<void()> cancel_;
};

} // namespace

bool IsCancelButton(const QObject* object)
{
    if (!object) return false;
    if (object->property(kCancelMark).toBool()) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    return button && button->text() == QStringLiteral("キャンセル");
}

void MarkCancelButton(QWidget* button)
{
    if (button) button->setProperty(kCancelMark, true);
}

void WatchEnterAndEscape(QWidget* window, std::function<void()> ok, std::function<void()> cancel)
{
    new EnterWatcher(window, std::move(ok), std::move(cancel));
}
