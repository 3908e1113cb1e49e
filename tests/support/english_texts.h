#pragma once
// What the English window tests look for in a window: texts that still hold Japanese, and labels
// and buttons narrower than their text (a cut text), on every page of its tab widgets.

#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "widgets/PictureButton.h"

// The texts a window shows that are not ours to translate: font names (the user's fonts) and
// whatever the test adds (file names, the shipped templates' names, the user's data).
inline bool NotOurs(const QString& text, const QStringList& alsoAllowed)
{
    static const QStringList fonts = QFontDatabase::families();
    return fonts.contains(text) || alsoAllowed.contains(text);
}

// Every text of the window, its menus, hints, lists and headers that still holds kana or kanji.
inline QStringList JapaneseTexts(const QWidget& window, const QStringList& alsoAllowed = {})
{
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff01}-\\x{ff9f}]"));
    QStringList texts{window.windowTitle(), window.toolTip()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&window));
    for (const QWidget* w : widgets) {
        texts << w->toolTip() << w->statusTip() << w->whatsThis();
        if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
        if (const auto* d = qobject_cast<const QDockWidget*>(w)) texts << d->windowTitle();
        if (const auto* m = qobject_cast<const QMenu*>(w)) texts << m->title();
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) texts << e->placeholderText() << e->text();
        if (const auto* p = qobject_cast<const PictureButton*>(w)) texts << p->Label();
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        if (const auto* t = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i) << t->tabToolTip(i);
        if (const auto* l = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) texts << l->item(i)->text() << l->item(i)->toolTip();
        if (const auto* t = qobject_cast<const QTreeWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i) texts << t->headerItem()->text(i);
        if (const auto* t = qobject_cast<const QTableWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                if (t->horizontalHeaderItem(i)) texts << t->horizontalHeaderItem(i)->text();
    }
    for (const QAction* a : window.findChildren<QAction*>())
        if (!a->isSeparator()) texts << a->text() << a->toolTip() << a->statusTip();
    QStringList left;
    for (const QString& t : texts)
        if (t.contains(japanese) && !NotOurs(t, alsoAllowed) && !left.contains(t)) left << t;
    return left;
}

// Every shown label, button, group title and command-panel label of the window as it is now that
// is narrower than its text needs.
inline QStringList CutTextsShown(const QWidget& window)
{
    QStringList cut;
    auto check = [&](const QWidget* w, const QString& text, int needed) {
        if (text.isEmpty() || !w->isVisibleTo(&window) || w->width() >= needed) return;
        for (const QObject* up = w->parent(); up; up = up->parent())
            if (qobject_cast<const QCalendarWidget*>(up)) return; // Qt's own widget sizes itself
        const QString where =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        cut << QStringLiteral("%1 %2: %3 (%4 < %5)").arg(window.objectName(), where, text).arg(w->width()).arg(needed);
    };
    for (const auto* w : window.findChildren<QLabel*>()) {
        if (w->wordWrap() || !w->pixmap().isNull()) continue;
        // Spaces around a number that pad it are not text a user misses.
        const QFontMetrics& m = w->fontMetrics();
        const QString text = w->text();
        check(w, text, w->sizeHint().width() - m.horizontalAdvance(text) + m.horizontalAdvance(text.trimmed()));
    }
    for (const auto* w : window.findChildren<QAbstractButton*>()) {
        if (const auto* t = qobject_cast<const QToolButton*>(w))
            if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) continue;
        QString text = w->text();
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
        // The frame, and the mark of a check box or radio button with its spacing.
        int indicator = 2;
        if (qobject_cast<const QCheckBox*>(w))
            indicator += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                         w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<const QRadioButton*>(w))
            indicator += w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                         w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        check(w, text, w->fontMetrics().horizontalAdvance(text) + indicator);
    }
    for (const auto* g : window.findChildren<QGroupBox*>())
        check(g, g->title(), g->fontMetrics().horizontalAdvance(g->title()) + 8);
    for (const auto* p : window.findChildren<PictureButton*>()) {
        // The label shrinks down to 8 pixels before it loses its ends.
        QFont smallest = p->font();
        smallest.setPixelSize(8);
        check(p, p->Label(), QFontMetrics(smallest).horizontalAdvance(p->Label()));
    }
    return cut;
}

// The same over every page of every tab widget of the window (and the pages turnPage turns:
// it is called with 0, 1, ... until it returns false), the window shown.
inline QStringList CutTexts(QWidget& window, const std::function<bool(int)>& turnPage = {})
{
    const bool wasShown = window.isVisible();
    window.show();
    QCoreApplication::processEvents();
    QStringList cut = CutTextsShown(window);
    auto add = [&] {
        QCoreApplication::processEvents();
        for (const QString& c : CutTextsShown(window))
            if (!cut.contains(c)) cut << c;
    };
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            add();
        }
        tabs->setCurrentIndex(current);
    }
    if (turnPage)
        for (int i = 0; turnPage(i); ++i) add();
    if (!wasShown) window.hide();
    return cut;
}
