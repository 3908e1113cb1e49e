/*
 * Turns stored rows of 0/1 flags into check marks and back. Item i of a list stands for entry i of
 * ToolbarEntries(row), and that shared order is what ties a flag to its button. The constructor
 * builds both lists and then loads the stored flags; a preset only rewrites the check marks.
 * Nothing is saved or applied until Button1Click reads the marks back, so leaving by Button2Click
 * drops every change.
 */
#include "app/TTBar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/TMainForm.h"

TTBar::TTBar(TMainForm* main) : QDialog(main), main_(main)
{
    setObjectName(QStringLiteral("TBar"));
    setWindowTitle(tr("ツールバーのカスタマイズ"));
    auto* grid = new QGridLayout;
    const auto makeList = [this](const char* name, ToolbarRow row) {
        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(name));
        for (const ToolbarEntry& e : ToolbarEntries(row)) {
            // The texts are looked up in the "toolbar_layout" context; tr() would search under
            // this class instead.
            auto* item = new QListWidgetItem(QCoreApplication::translate("toolbar_layout", e.text), list);
            // Replaces the default flags: without drag or edit rights the items keep the order the
            // flags depend on.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        list->setMinimumSize(300, 360);
        return list;
    };
    CheckListBox1 = makeList("CheckListBox1", ToolbarRow::Speed);
    CheckListBox2 = makeList("CheckListBox2", ToolbarRow::Second);
    grid->addWidget(new QLabel(tr("１行目"), this), 0, 0);
    grid->addWidget(new QLabel(tr("２行目"), this), 0, 1);
    grid->addWidget(CheckListBox1, 1, 0);
    grid->addWidget(CheckListBox2, 1, 1);

    const auto makeButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Auto-default buttons would let Enter press whichever one has the focus, a preset
        // included.
        b->setAutoDefault(false);
        return b;
    };
    Button1 = makeButton("Button1", tr("ＯＫ"));
    Button2 = makeButton("Button2", tr("キャンセル"));
    Button3 = makeButton("Button3", tr("1024推奨"));
    Button4 = makeButton("Button4", tr("800推奨"));
    Button5 = makeButton("Button5", tr("640推奨"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button3, Button4, Button5}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TTBar::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTBar::Button2Click);
    connect(Button3, &QPushButton::clicked, this, [this] { Preset(ToolbarPreset::P1024); });
    connect(Button4, &QPushButton::clicked, this, [this] { Preset(ToolbarPreset::P800); });
    connect(Button5, &QPushButton::clicked, this, [this] { Preset(ToolbarPreset::P640); });
    // Has to come after both lists exist, because List() hands out their pointers.
    FormShow();
}

void TTBar::SetChecks(QListWidget* list, const std::vector<int>& flags)
{
    // Only the value 1 ticks an item, and a short vector leaves the rest clear: {1, 0, 2} on four
    // items ticks just the first. Surplus flags are ignored.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(
            static_cast<std::size_t>(i) < flags.size() && flags[static_cast<std::size_t>(i)] == 1 ? Qt::Checked
                                                                                                  : Qt::Unchecked);
}

void TTBar::FormShow()
{
    for (ToolbarRow row : {ToolbarRow::Speed, ToolbarRow::Second}) SetChecks(List(row), LoadToolbarFlags(row));
}

void TTBar::Preset(ToolbarPreset preset)
{
    for (ToolbarRow row : {ToolbarRow::Speed, ToolbarRow::Second})
        SetChecks(List(row), ToolbarPresetFlags(row, preset));
}

std::vector<int> TTBar::Flags(ToolbarRow row) const
{
    std::vector<int> flags;
    const QListWidget* list = List(row);
    // The result has one flag per list item, whatever length the loaded vector had.
    for (int i = 0; i < list->count(); ++i) flags.push_back(list->item(i)->checkState() == Qt::Checked ? 1 : 0);
    return flags;
}

void TTBar::Button1Click()
{
    for (ToolbarRow row : {ToolbarRow::Speed, ToolbarRow::Second}) {
        const std::vector<int> flags = Flags(row);
        SaveToolbarFlags(row, flags);
        // The main window gets the same vector that was just saved, so the screen and the memory
        // agree.
        if (main_) main_->ApplyToolbarFlags(row, flags);
    }
    accept();
}

void TTBar::Button2Click()
{
    reject();
}
