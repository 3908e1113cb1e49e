#pragma once
// The small windows of the scan commands: the device list (TScanSelectForm) and the device's
// options before a scan (TScanOptionsForm: source, mode, resolution, area, and for a batch the
// number of pages). SANE devices bring no windows of their own, so these stand in for them.

#include <string>
#include <vector>

#include <QDialog>

#include "imagekit/scan.h"

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QSpinBox;

// The remembered device ("" when none) and scan settings of the "Scan" settings group.
std::string RememberedScanDevice();
void RememberScanDevice(const std::string& name);
ScanSettings RememberedScanSettings();
void RememberScanSettings(const ScanSettings& settings);

class TScanSelectForm : public QDialog {
    Q_OBJECT
public:
    TScanSelectForm(QWidget* parent, const std::vector<ScanDevice>& devices, const std::string& current);
    std::string Chosen() const;
    void bOKClick();

    QListWidget* DeviceList;
    QPushButton* bOK;
    QPushButton* bCancel;

private:
    std::vector<ScanDevice> devices_;
};

class TScanOptionsForm : public QDialog {
    Q_OBJECT
public:
    // batch: the number of pages is offered too.
    TScanOptionsForm(QWidget* parent, const ScanDevice& device, const ScanChoices& choices, bool batch);
    // The settings shown, clamped to what the device offers.
    void SetSettings(const ScanSettings& settings);
    ScanSettings Settings() const;
    void bOKClick();

    QComboBox* cbSource;
    QComboBox* cbMode;
    QSpinBox* seResolution;
    QDoubleSpinBox *seLeft, *seTop, *seRight, *seBottom;
    QSpinBox* sePages;
    QPushButton* bOK;
    QPushButton* bCancel;

private:
    ScanChoices choices_;
};
