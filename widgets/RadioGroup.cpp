/*
 * Lays out radio buttons in a grid and uses each one's position in the item list as its id in the
 * button group, so ids and item indexes are the same number. On each resize MakeRoom measures the
 * columns and narrows the side margins when the buttons need more width than there is.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QResizeEvent>

#include <algorithm>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    auto* layout = layout_ = new QGridLayout(this);
    margins_ = layout->contentsMargins();
    // Rounds up and fills column by column: 5 items in 2 columns give 3 per column, so the second
    // column holds 2.
    const int perColumn = static_cast<int>((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        layout->addWidget(button, i % perColumn, i / perColumn);
        buttons_.append(button);
    }
    // idClicked follows clicks, not setChecked, so SetItemIndex does not emit Clicked.
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::Clicked);
}

int RadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < buttons_.size()) {
        buttons_[index]->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_) b->setChecked(false);
    group_->setExclusive(true);
}

void RadioGroup::SetItemEnabled(int index, bool enabled)
{
    if (index >= 0 && index < buttons_.size()) buttons_[index]->setEnabled(enabled);
}

bool RadioGroup::ItemEnabled(int index) const
{
    return index >= 0 && index < buttons_.size() && buttons_[index]->isEnabled();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    MakeRoom();
    QGroupBox::resizeEvent(event);
}

void RadioGroup::MakeRoom()
{
    int needed = 0;
    const int columns = layout_->columnCount();
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (int r = 0; r < layout_->rowCount(); ++r)
            if (const QLayoutItem* item = layout_->itemAtPosition(r, c))
                widest = std::max(widest, item->widget()->sizeHint().width());
        needed += widest;
    }
    needed += layout_->horizontalSpacing() * std::max(0, columns - 1);
    const int spare = contentsRect().width() - margins_.left() - margins_.right() - needed;
    // Starts from the style's margins rather than the current ones, so a group that grows again
    // gets them back.
    QMargins margins = margins_;
    if (spare < 0) {
        // Each side gives half, down to 2 pixels, and the right also gives what the left could
        // not. With margins 4 and 12 and spare -10, the left goes to 2 and the right to 12 - 10 +
        // 2 = 4.
        const int left = std::max(2, margins_.left() + spare / 2);
        margins.setLeft(left);
        margins.setRight(std::max(2, margins_.right() + spare - (left - margins_.left())));
    }
    if (layout_->contentsMargins() != margins) layout_->setContentsMargins(margins);
}
