#include "app/enter_keys.h"

#include <utility>

#include <QCoreApplication>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QVariant>
#include <QWidget>

#include "app/window_key_watch.h"

namespace {

constexpr const char* kCancelMark = "kumironaCancelButton";

class EnterWatcher : public WindowKeyWatch {
public:
    EnterWatcher(QWidget* window, std::function<void()> ok, std::function<void()> cancel)
        : WindowKeyWatch(window), ok_(std::move(ok)), cancel_(std::move(cancel))
    {
    }

protected:
    bool KeyPressed(QWidget* widget, QKeyEvent* event) override
    {
        const int key = event->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Escape) return false;
        event->accept();
        // Disabled while OK runs: a second Enter must not start the operation twice.
        if (!Window()->isEnabled()) return true;
        if (enter && !IsCancelButton(widget)) {
            // A number typed into a spin box counts, as its own Enter would have taken it.
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) spin->interpretText();
            ok_();
        } else {
            cancel_();
        }
        return true;
    }

private:
    std::function<void()> ok_;
    std::function<void()> cancel_;
};

} // namespace

bool IsCancelButton(const QObject* object)
{
    if (!object) return false;
    if (object->property(kCancelMark).toBool()) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    // The windows' own cancel buttons carry the word in the interface language.
    return button && (button->text() == QStringLiteral("キャンセル") ||
                      button->text() == QCoreApplication::translate("enter_keys", "キャンセル"));
}

void MarkCancelButton(QWidget* button)
{
    if (button) button->setProperty(kCancelMark, true);
}

void WatchEnterAndEscape(QWidget* window, std::function<void()> ok, std::function<void()> cancel)
{
    new EnterWatcher(window, std::move(ok), std::move(cancel));
}
