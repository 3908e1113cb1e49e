#pragma once
// The follow-up of "名前を付けて保存" for JPEG and WebP: the quality for this save only (starting
// from the option dialog's, which stays as it is), the file size it would give (estimated in the
// background a moment after the slider stops, from a sample for a large picture), and "目標サイズ":
// a size in KB the save keeps to with the highest quality that fits, found by encodes in memory.
// When even the lowest quality is larger, the user is told and the save waits for their yes.

#include <cstdint>
#include <vector>

#include <QDialog>

#include "imagekit/ImageBlock.h"
#include "imagekit/photo_metadata.h"
#include "services/save_estimate.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QThread;
class QTimer;

// What the save does: encode at quality, or write bytes (the file found for a target size).
struct SaveQualityChoice {
    int quality = 0;
    std::vector<std::uint8_t> bytes;
};

class SaveQualityForm : public QDialog {
    Q_OBJECT
public:
    // picture must stay as it is while the form is open.
    SaveQualityForm(QWidget* parent, const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                    MetadataPolicy policy, int quality);
    ~SaveQualityForm() override;

    void tbQualityChange(int value);
    void cbTargetSizeClick();
    void bOKClick();

    // The last estimate shown, in bytes (0 while none is), and whether one is still being made.
    std::uint64_t Estimate() const { return shownEstimate_; }
    bool Estimating() const;
    const SaveQualityChoice& Choice() const { return choice_; }

    QSlider* tbQuality;
    QLabel* stQuality;
    QLabel* stEstimate;
    QCheckBox* cbTargetSize;
    QSpinBox* seTargetSize;
    QLabel* stTargetNote;
    QPushButton* bOK;
    QPushButton* bCancel;

private:
    void StartEstimate();
    void EstimateDone();

    const ImageBlock& picture_;
    PhotoMetadata meta_;
    PictureFileFormat format_;
    MetadataPolicy policy_;
    SizeSample sample_;
    QTimer* settle_;
    QThread* worker_ = nullptr;
    int workerQuality_ = 0;
    std::uint64_t workerResult_ = 0; // written by the worker, read after it finished
    std::uint64_t shownEstimate_ = 0;
    SaveQualityChoice choice_;
};

// Asks through ShowModal (tests drive the form); false when the user cancelled.
bool AskSaveQuality(QWidget* parent, const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                    MetadataPolicy policy, int quality, SaveQualityChoice& choice);
