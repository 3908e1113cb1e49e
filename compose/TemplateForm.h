#pragma once
// The window both template tools share: a column of five template thumbnails with paging, the
// picture reduced into the free area, the template at preview size as a marker the user drags
// over it, the size adjustment, and OK, which lays the template on the full picture. TPicFrame and
// TBubble differ only in their texts, folder, size rule and the layout and sizing lists.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/ToolForm.h"
#include "compose/CDIB32.h"
#include "compose/template_compose.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TemplateForm : public ToolForm {
    Q_OBJECT
public:
    struct Texts {
        QString caption, folder, waitText, noTemplates, noTemplatesCaption, tooSmall;
        const char* operation = "frame"; // whose size key the spin box shows
        bool bubble = false;
    };
    TemplateForm(QWidget* parent, const Texts& texts);
    ~TemplateForm() override;

    void Setup(TMDIChild* child) override;
    // Builds the template list and fills the slots (or says there are none); run when shown.
    void ShowTemplates();
    void SlotClick(int slot); // 0..4 top to bottom
    void Image5Click();       // previous five
    void Image7Click();       // next five
    void UpDown1Change();
    void ComboBox1Change();
    void ComboBox2Change();
    void bOKClick() override;

    // The marker's offset over the preview, in preview pixels.
    void MoveMarker(QPoint offset);
    QPoint MarkerOffset() const { return {x_, y_}; }
    QSize PreviewSize() const { return {pw_, ph_}; }
    QSize MarkerSize() const { return {markerSize_.width, markerSize_.height}; }
    bool TemplateLoaded() const { return static_cast<bool>(template_); }
    int FirstIndex() const { return first_; }
    int TemplateCount() const { return static_cast<int>(list_.size()); }
    // "元画像と比較": the reduced picture left of the divider, the template laid on it right; the
    // marker is still dragged through the split, anywhere but on the divider.
    QImage ComparedBefore() override;
    QImage ComparedAfter() override;
    QRect ComparedRect() const override;

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* Image13;
    QLabel* Image14;
    QLabel* StaticText1;
    QLabel* StaticText2;
    QLabel* StaticText3;
    QLabel* StaticText8;
    QLabel* StaticText9;
    QPushButton* Image5;
    QPushButton* Image7;
    QFrame* Panel2;
    QPushButton* Image10;
    QPushButton* Image12;
    QSpinBox* UpDown1;
    QLineEdit* Edit1;
    QComboBox* ComboBox1 = nullptr; // the frame window only
    QComboBox* ComboBox2 = nullptr;
    QLabel* StaticText5;
    QLabel* StaticText7;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* ImagePreview;
    QLabel* TestImage;
    QLabel* WaitPanel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutSlots();
    void FillSlots();
    void LoadTemplate(int index);
    void BuildMarker();
    void PlaceShape(QWidget* around, int extra);
    TemplateSize SizeFor(int boxWidth, int boxHeight) const;
    QLabel* Slot(int k) const;
    QLabel* SlotLabel(int k) const;

    Texts texts_;
    std::vector<std::filesystem::path> list_;
    int first_ = 0;
    std::filesystem::path lastPath_;
    ImageBlock preview_;
    int pw_ = 0, ph_ = 0;
    std::unique_ptr<CDIB32> template_;
    TemplateSize markerSize_;
    int x_ = 0, y_ = 0;
    bool dragging_ = false;
    QPoint pressGlobal_, pressMarker_;
    bool shown_ = false;
};
