#pragma once
// The image catalogue window: asks where and how to write a web page that shows the images of a
// folder as a table of thumbnails with their names, writes the page and its "thumb_" pictures,
// and opens the page with the desktop's handler. It remembers nothing between uses.

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QSpinBox;
class QToolButton;
class TfWaitMess;

class TAlbumForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlbumForm(QWidget* parent);

    // The folder whose images are listed (also the first catalogue folder), where the made
    // thumbnails are (empty: beside the images), and the wait message for new thumbnails.
    void Setup(const QString& sourceFolder, const QString& thumbnailFolder, TfWaitMess* wait);

    void SpeedButton1Click();
    void Button1Click();
    void Button2Click() { done(QDialog::Rejected); }
    void RadioButton1Click();
    void RadioButton2Click();
    void FormKeyDown(QKeyEvent* event);

    const QString& CatalogueFolder() const { return catalogueFolder_; }
    // The page the last OK wrote (empty before).
    const QString& PageFile() const { return pageFile_; }

    QToolButton* SpeedButton1;
    QLabel* StaticText1;
    QLineEdit* eFileName;
    QLineEdit* eTitle;
    QSpinBox* Edit1; // with its arrows standing for UpDown1
    QLineEdit* Edit2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void keyPressEvent(QKeyEvent* event) override { FormKeyDown(event); }

private:
    void SetCatalogueFolder(const QString& folder);
    QString sourceFolder_, thumbnailFolder_, catalogueFolder_, pageFile_;
    TfWaitMess* wait_ = nullptr;
};
