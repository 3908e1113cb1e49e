#pragma once
// The calendar dialog of the date stamp: a month calendar, "ＯＫ" (accepted, closes) and
// "キャンセル" (closes).

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;

class TDateSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TDateSetForm(QWidget* parent);

    void SetDate(const QDate& date);
    QDate Date() const;
    bool Accepted() const { return accepted_; }

    void Button1Click();
    void Button2Click();

    QCalendarWidget* MonthCalendar1;
    QPushButton* Button1;
    QPushButton* Button2;

private:
    bool accepted_ = false;
};
