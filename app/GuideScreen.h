#pragma once
// The guidance screen: a notebook of step-by-step pages whose labels run the normal commands.
// Each page has labels for the commands its title calls for, a way back to the top page and to
// the normal screen, and an exit label (captioned "Kumirona") that closes the main window.

#include <QHash>
#include <QLabel>
#include <QWidget>

class QStackedWidget;
class TMainForm;

// A label that runs something when clicked with the left button.
class GuideLabel : public QLabel {
    Q_OBJECT
public:
    GuideLabel(const QString& name, const QString& text, const QString& action, QWidget* parent);
    QString Action() const { return action_; } // a command's name, "page:<page>", "normal", "top" or "exit"

Q_SIGNALS:
    void Clicked(GuideLabel* label);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString action_;
};

class GuideScreen : public QWidget {
    Q_OBJECT
public:
    explicit GuideScreen(TMainForm& main);

    void ShowPage(const QString& page);
    QString CurrentPage() const;
    // Command labels are enabled when their command exists and may run now.
    template <class Enabled>
    void UpdateLabels(Enabled enabled)
    {
        for (GuideLabel* label : commandLabels_) label->setEnabled(enabled(label->Action()));
    }
    QList<GuideLabel*> Labels() const { return findChildren<GuideLabel*>(); }
    // The exit labels, relabelled with the application title when the frame is first shown.
    QList<GuideLabel*> ExitLabels() const;

    QStackedWidget* Notebook1;

private:
    void LabelClicked(GuideLabel* label);

    TMainForm& main_;
    QHash<QString, QWidget*> pages_;
    QList<GuideLabel*> commandLabels_;
};
