/*
 * Lets the user set up serial renaming and see the outcome while typing. The controls are the only
 * state: Values() gathers them into a RenameRuleValues, RenameRuleRefusal judges it, and both the
 * preview and the OK button go through that same pair, so what the preview refuses OK refuses too.
 * An edit or a click in the digit group recomputes the preview. Store() writes the controls back
 * in the order the constructor reads them, on OK after the check and on cancel without one.
 */
#include "browser/TRenameRule.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "services/file_names.h"
#include "app/message_box.h"

namespace {

constexpr const char* kMemory = "RenameRule";

// The fields make each name differ, so the dialog shows the first few.
constexpr int kPreviewCount = 3;

// A refusal of RenameRuleRefusal as the window shows it: an unknown field (the last check) is put
// back in place of the placeholder after the translation.
QString RefusalText(const RenameRuleValues& v, const std::string& refusal)
{
    // An earlier check may have refused a prefix that also holds an unknown field, so the field
    // counts only if the refusal text names it.
    const std::string field = UnknownPrefixField(v.prefix);
    if (!field.empty() && refusal.find(field) != std::string::npos)
        return TRenameRule::tr(kUnknownFieldRefusal).arg(QString::fromStdString(field));
    return TRenameRule::tr(refusal.c_str());
}

} // namespace

TRenameRule::TRenameRule(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RenameRule"));
    setWindowTitle(tr("連番ルール"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("共通部分"), this), 0, 0);
    Edit = new QLineEdit(QStringLiteral("ImageFile"), this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setToolTip(tr("{date} 撮影日、{time} 撮影時刻、{name} 元の名前、{camera} カメラ名を入れられます"));
    grid->addWidget(Edit, 0, 1);
    // The member RadioGroup hides the class of the same name here, hence the leading colons.
    RadioGroup =
        new ::RadioGroup(tr("連番の桁数"),
                         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, this, 4);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    // Index 2 is the item "3", a three digit number; the index is one less than the digits.
    RadioGroup->SetItemIndex(2);
    grid->addWidget(RadioGroup, 1, 0, 1, 2);
    grid->addWidget(new QLabel(tr("連番開始数"), this), 2, 0);
    Edit1 = new QLineEdit(QStringLiteral("1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(Edit1, 2, 1);
    Preview = new QLabel(this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setTextFormat(Qt::PlainText);
    Preview->setMinimumWidth(260);
    grid->addWidget(Preview, 3, 0, 1, 2);
    auto* row = new QHBoxLayout;
    row->addStretch();
    Button1 = new QPushButton(tr("ＯＫ"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        // An auto-default button with the focus would take Enter as its own click before
        // FormKeyDown could treat it as OK.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    grid->addLayout(row, 4, 0, 1, 2);

    CResumeDialog memory;
    // The items are read by position: 0 the common part, 1 the digit index, 2 the start number.
    // Store() must add them in the same order.
    if (memory.Load(kMemory) == 0) {
        Edit->setText(NameFromBytes(memory.GetString(0)));
        RadioGroup->SetItemIndex(memory.GetInt(1, 0, 3));
        Edit1->setText(QString::fromStdString(memory.GetString(2)));
        // If a read failed, the digit choice returns to three digits.
        if (memory.Failed()) RadioGroup->SetItemIndex(2);
    }

    // Connected after the stored values are in, so loading them doesn't run the preview; the call
    // at the end fills it once.
    connect(Button1, &QPushButton::clicked, this, &TRenameRule::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TRenameRule::Button2Click);
    connect(Edit, &QLineEdit::textChanged, this, &TRenameRule::UpdatePreview);
    connect(Edit1, &QLineEdit::textChanged, this, &TRenameRule::UpdatePreview);
    connect(RadioGroup, &::RadioGroup::Clicked, this, &TRenameRule::UpdatePreview);
    UpdatePreview();
}

void TRenameRule::SetFirstImage(const QString& image)
{
    SetImages({image});
}

void TRenameRule::SetImages(const QStringList& images)
{
    // Only the images the preview can show are kept, so this list can't serve for the renaming
    // itself.
    images_ = images.mid(0, kPreviewCount);
    UpdatePreview();
}

RenameRuleValues TRenameRule::Values() const
{
    RenameRuleValues v;
    v.prefix = BytesOfName(Edit->text());
    // An index below 0, meaning no choice, becomes the first item, one digit.
    v.digitItem = std::max(RadioGroup->ItemIndex(), 0);
    v.startText = Edit1->text().toStdString();
    return v;
}

void TRenameRule::UpdatePreview()
{
    const RenameRuleValues v = Values();
    const std::string refusal = RenameRuleRefusal(v);
    if (!refusal.empty()) {
        Preview->setText(RefusalText(v, refusal));
        return;
    }
    std::vector<std::filesystem::path> images;
    for (const QString& image : images_) images.emplace_back(BytesOfName(image));
    // With no image set, an empty path stands in so that there is a name to preview and
    // names.front() has something to return.
    if (images.empty()) images.emplace_back();
    const std::vector<std::string> names = RenamePreviews(v, images, static_cast<std::size_t>(kPreviewCount));
    QString text = tr("最初の画像の新しい名前: %1").arg(DisplayName(NameFromBytes(names.front())));
    if (names.size() > 1) {
        QStringList rest;
        for (std::size_t i = 1; i < names.size(); ++i) rest << DisplayName(NameFromBytes(names[i]));
        text += tr("\n続く名前: %1").arg(rest.join(tr("、")));
    }
    Preview->setText(text);
}

void TRenameRule::Store()
{
    CResumeDialog memory;
    memory.AddString(BytesOfName(Edit->text()));
    memory.AddInt(std::max(RadioGroup->ItemIndex(), 0));
    memory.AddString(Edit1->text().toStdString());
    memory.Save(kMemory);
}

void TRenameRule::Button1Click()
{
    const RenameRuleValues v = Values();
    const std::string refusal = RenameRuleRefusal(v);
    // A refusal returns before Store(), so the remembered values stay as they were and the dialog
    // stays open.
    if (!refusal.empty()) {
        ShowMessage(this, RefusalText(v, refusal), kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    Store();
    done(QDialog::Accepted);
}

void TRenameRule::Button2Click()
{
    // Cancel keeps the typed values too, unchecked, so a refused text can come back at the next
    // opening.
    Store();
    // Must be done() and not reject(): reject() is overridden to call this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

void TRenameRule::FormKeyDown(QKeyEvent* event)
{
    // Other keys go to the base class by its qualified name, since the overridden keyPressEvent
    // leads straight back here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Button1Click();
    else if (event->key() == Qt::Key_Escape) Button2Click();
    else QDialog::keyPressEvent(event);
}
