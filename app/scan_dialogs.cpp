/*
 * Builds the two scanner forms and keeps their choices in the settings store. The selection form
 * lists the devices in the order given and returns the chosen one's name. The options form shapes
 * its controls to what the device offers, loads the device's current settings, and lets the caller
 * lay remembered ones over them with SetSettings before it is shown. After acceptance the caller
 * reads the form back with Settings and stores the result, as the forms themselves write nothing.
 */
#include "app/scan_dialogs.h"

#include <algorithm>

#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/named_widget.h"
#include "services/settings_store.h"

namespace {

constexpr std::string_view kGroup = "Scan";

// Only the caption is translated; the mode's own word travels as the combo box's item data. A word
// other than "colour" or "grey" is shown as black and white.
QString ModeCaption(const std::string& mode)
{
    if (mode == "colour") return QCoreApplication::translate("scan_dialogs", "カラー");
    if (mode == "grey") return QCoreApplication::translate("scan_dialogs", "グレー");
    return QCoreApplication::translate("scan_dialogs", "白黒");
}

// Cancel is connected here, while each form connects OK to its own slot. The buttons come back
// through the reference parameters, so that connection must follow this call.
void OkCancel(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel, const QString& okText, QBoxLayout* into)
{
    ok = Named(new QPushButton(okText, dialog), "bOK");
    cancel = Named(new QPushButton(QCoreApplication::translate("scan_dialogs", "キャンセル"), dialog), "bCancel");
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    into->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

} // namespace

std::string RememberedScanDevice()
{
    return PeekSetting("ScanDevice", kGroup);
}
void RememberScanDevice(const std::string& name)
{
    WriteSetting("ScanDevice", name, kGroup);
}

ScanSettings RememberedScanSettings()
{
    ScanSettings s;
    s.source = PeekSetting("Source", kGroup);
    s.mode = PeekSetting("Mode", kGroup);
    // A missing or unknown stored mode becomes colour, so the form is not handed a word it cannot
    // match.
    if (s.mode != "colour" && s.mode != "grey" && s.mode != "lineart") s.mode = "colour";
    // An absent entry reads as 300, and a stored number is held within 1 to 9600; the form's spin
    // box then narrows it to the device's range.
    s.resolution = ClampSetting(ParseDecimal(ReadSetting("Resolution", "300", kGroup)), 1, 9600);
    return s;
}

void RememberScanSettings(const ScanSettings& s)
{
    // The area and the page count are not stored, so they do not carry over to the next scan.
    WriteSetting("Source", s.source, kGroup);
    WriteSetting("Mode", s.mode, kGroup);
    WriteSetting("Resolution", std::to_string(s.resolution), kGroup);
}

TScanSelectForm::TScanSelectForm(QWidget* parent, const std::vector<ScanDevice>& devices, const std::string& current)
    : QDialog(parent), devices_(devices)
{
    setObjectName(QStringLiteral("TScanSelectForm"));
    setWindowTitle(tr("スキャナの選択"));
    auto* v = new QVBoxLayout(this);
    DeviceList = Named(new QListWidget(this), "DeviceList");
    // Rows are added in the order of devices_, which lets a row number serve as an index into it,
    // here and in Chosen.
    for (const ScanDevice& d : devices_)
        DeviceList->addItem(QStringLiteral("%1 %2 (%3)")
                                .arg(QString::fromStdString(d.vendor), QString::fromStdString(d.model),
                                     QString::fromStdString(d.name)));
    const auto at =
        std::find_if(devices_.begin(), devices_.end(), [&](const ScanDevice& d) { return d.name == current; });
    // A remembered device that is no longer found selects the first row.
    DeviceList->setCurrentRow(at == devices_.end() ? 0 : static_cast<int>(at - devices_.begin()));
    v->addWidget(DeviceList);
    OkCancel(this, bOK, bCancel, tr("選択"), v);
    connect(bOK, &QPushButton::clicked, this, &TScanSelectForm::bOKClick);
    connect(DeviceList, &QListWidget::itemDoubleClicked, this, &TScanSelectForm::bOKClick);
    resize(420, 240);
}

std::string TScanSelectForm::Chosen() const
{
    const int row = DeviceList->currentRow();
    // currentRow is -1 when nothing is selected; that gives an empty name, which the caller does
    // not store.
    return row >= 0 && row < static_cast<int>(devices_.size()) ? devices_[static_cast<std::size_t>(row)].name : "";
}

void TScanSelectForm::bOKClick()
{
    accept();
}

TScanOptionsForm::TScanOptionsForm(QWidget* parent, const ScanDevice& device, const ScanChoices& choices, bool batch)
    : QDialog(parent), choices_(choices)
{
    setObjectName(QStringLiteral("TScanOptionsForm"));
    setWindowTitle(
        tr("スキャン設定 - %1 %2").arg(QString::fromStdString(device.vendor), QString::fromStdString(device.model)));
    auto* v = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbSource = Named(new QComboBox(this), "cbSource");
    for (const std::string& s : choices_.sources)
        cbSource->addItem(QString::fromStdString(s), QString::fromStdString(s));
    // A device that lists no sources leaves the box empty and disabled, and Settings then returns
    // an empty source. The mode box below works the same way.
    cbSource->setEnabled(!choices_.sources.empty());
    form->addRow(tr("読取り装置"), cbSource);
    cbMode = Named(new QComboBox(this), "cbMode");
    for (const std::string& m : choices_.modes) cbMode->addItem(ModeCaption(m), QString::fromStdString(m));
    cbMode->setEnabled(!choices_.modes.empty());
    form->addRow(tr("色"), cbMode);
    seResolution = Named(new QSpinBox(this), "seResolution");
    int lo = choices_.minResolution, hi = choices_.maxResolution;
    // A list of fixed resolutions takes precedence over the minimum and maximum: 75, 150 and 300
    // give a range from 75 to 300.
    if (!choices_.resolutions.empty()) {
        lo = *std::min_element(choices_.resolutions.begin(), choices_.resolutions.end());
        hi = *std::max_element(choices_.resolutions.begin(), choices_.resolutions.end());
    }
    // Keeps the range valid when the device reports nothing: 0 and 0 become 1 to 1.
    seResolution->setRange(std::max(1, lo), std::max({1, lo, hi}));
    seResolution->setSuffix(QStringLiteral(" dpi"));
    form->addRow(tr("解像度"), seResolution);
    // Makes one edge of the scan area and adds its row. A device that reports no size gives a
    // maximum of 0, which disables the box.
    const auto millimetres = [this, &form](const char* name, const QString& label, double max) {
        auto* box = Named(new QDoubleSpinBox(this), name);
        box->setRange(0, max);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" mm"));
        box->setEnabled(max > 0);
        form->addRow(label, box);
        return box;
    };
    seLeft = millimetres("seLeft", tr("左"), choices_.maxWidth);
    seTop = millimetres("seTop", tr("上"), choices_.maxHeight);
    seRight = millimetres("seRight", tr("右"), choices_.maxWidth);
    seBottom = millimetres("seBottom", tr("下"), choices_.maxHeight);
    sePages = Named(new QSpinBox(this), "sePages");
    sePages->setRange(0, 999);
    // The lowest value, 0, is displayed as this word for all pages.
    sePages->setSpecialValueText(tr("すべて"));
    // A single scan hides the box but still creates it, because SetSettings and Settings use it in
    // either case.
    if (batch) form->addRow(tr("枚数"), sePages);
    else sePages->hide();
    v->addLayout(form);
    OkCancel(this, bOK, bCancel, tr("スキャン"), v);
    connect(bOK, &QPushButton::clicked, this, &TScanOptionsForm::bOKClick);
    SetSettings(choices_.current);
}

void TScanOptionsForm::SetSettings(const ScanSettings& s)
{
    // A source or mode the device does not list leaves the present selection, so settings from
    // another scanner can be applied without emptying the boxes.
    if (const int i = cbSource->findData(QString::fromStdString(s.source)); i >= 0) cbSource->setCurrentIndex(i);
    if (const int i = cbMode->findData(QString::fromStdString(s.mode)); i >= 0) cbMode->setCurrentIndex(i);
    if (s.resolution > 0) seResolution->setValue(s.resolution);
    // Without an area the four edges keep what they showed before.
    if (s.area) {
        seLeft->setValue(s.left);
        seTop->setValue(s.top);
        seRight->setValue(s.right);
        seBottom->setValue(s.bottom);
    }
    sePages->setValue(s.pages);
}

ScanSettings TScanOptionsForm::Settings() const
{
    ScanSettings s;
    s.source = cbSource->currentData().toString().toStdString();
    s.mode = cbMode->currentData().toString().toStdString();
    s.resolution = seResolution->value();
    // An area counts only when the device reports both sizes and the edges differ both ways. Left
    // 10, right 110, top 20 and bottom 20 has no height, so area is false although the edges are
    // still filled in.
    s.area = choices_.maxWidth > 0 && choices_.maxHeight > 0 && seRight->value() != seLeft->value() &&
             seBottom->value() != seTop->value();
    s.left = seLeft->value();
    s.top = seTop->value();
    s.right = seRight->value();
    s.bottom = seBottom->value();
    s.pages = sePages->value();
    return s;
}

void TScanOptionsForm::bOKClick()
{
    accept();
}
