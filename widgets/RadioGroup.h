#pragma once
// A titled group of radio buttons with one chosen item, addressed by index (-1: none chosen).

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr, int columns = 1);
    int ItemIndex() const;
    void SetItemIndex(int index); // -1 clears the choice
    void SetItemEnabled(int index, bool enabled);
    bool ItemEnabled(int index) const;
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_.value(index); }

Q_SIGNALS:
    void Clicked(int index); // the user chose an item

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};
