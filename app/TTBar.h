#pragma once
// The tool-row customisation window: one check list per row, three presets, OK and Cancel. OK
// stores the flags under "ToolBar1" and "ToolBar2" and lays the rows out again.

#include <vector>

#include <QDialog>

#include "services/toolbar_layout.h"

class QListWidget;
class QPushButton;
class TMainForm;

class TTBar : public QDialog {
    Q_OBJECT
public:
    TTBar(TMainForm* main);

    void FormShow(); // loads both memories into the checks
    void Button1Click();
    void Button2Click();
    void Preset(ToolbarPreset preset);
    std::vector<int> Flags(ToolbarRow row) const;

    QListWidget* CheckListBox1;
    QListWidget* CheckListBox2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;

private:
    void SetChecks(QListWidget* list, const std::vector<int>& flags);
    QListWidget* List(ToolbarRow row) const { return row == ToolbarRow::Speed ? CheckListBox1 : CheckListBox2; }

    TMainForm* main_;
};
