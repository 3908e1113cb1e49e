#pragma once
// The version dialog; closes on OK, Enter or Esc.

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent);

    QLabel* ProductName;
    QLabel* Label3;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Comments;
    QLabel* Image1;
    QLabel* Image2;
    QPushButton* OKButton;
};
