#pragma once
// A filter that sees the key presses of a window and of every control in it, also of controls
// made after the watch began, before the control itself does; keys in the window's own child
// windows (an open choice list, a colour chooser, a dialog) are left to them.

#include <QChildEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

class WindowKeyWatch : public QObject {
public:
    explicit WindowKeyWatch(QWidget* window) : QObject(window), window_(window) { Watch(window); }

protected:
    // A key pressed in widget, a control of the window; true when the watch took it.
    virtual bool KeyPressed(QWidget* widget, QKeyEvent* key) = 0;
    QWidget* Window() const { return window_; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) Watch(child);
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_) return false;
        return KeyPressed(widget, static_cast<QKeyEvent*>(event));
    }

private:
    void Watch(QWidget* widget)
    {
        widget->installEventFilter(this); // once: installing again only moves it to the front
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) Watch(child);
    }

    QWidget* window_;
};
