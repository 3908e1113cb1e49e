/*
 * Asks for one day in a month calendar: the caller sets a date, runs the dialog and checks
 * Accepted before using Date, because Date returns the calendar's current selection after a cancel
 * too.
 */
#include "compose/TDateSetForm.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/enter_keys.h"
#include "app/help_opener.h"

TDateSetForm::TDateSetForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DateSetForm"));
    setWindowTitle(tr("日付設定"));
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { background: white; }"));
    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TDateSetForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TDateSetForm::Button2Click);
    WatchEnterAndEscape(
        this, [this] { Button1Click(); }, [this] { Button2Click(); });
    WatchHelpKey(this, {});
}

// An invalid date is ignored and the calendar keeps its selection, which in a new QCalendarWidget
// is today.
void TDateSetForm::SetDate(const QDate& date)
{
    if (date.isValid()) MonthCalendar1->setSelectedDate(date);
}

QDate TDateSetForm::Date() const
{
    return MonthCalendar1->selectedDate();
}

void TDateSetForm::Button1Click()
{
    // Set before accept() closes the dialog and not cleared again, so a new question needs a new
    // dialog object.
    accepted_ = true;
    accept();
}

void TDateSetForm::Button2Click()
{
    reject();
}
