#pragma once
// A titled group of radio buttons with one chosen item, addressed by index (-1: none chosen). An
// item too long for the group's width (a translation, say) takes from the side margins first.

#include <QGroupBox>
#include <QList>
#include <QMargins>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeRoom();

    QButtonGroup* group_;
    QGridLayout* layout_;
    QMargins margins_; // the style's, used whenever the items fit in them
    QList<QRadioButton*> buttons_;
};
