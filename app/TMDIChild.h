#pragma once
// One open picture in its MDI window: the picture shown at one of seven zoom steps (or fitted
// whole, for pictures too large for 25 %) in a scroll box, the preview image the tool windows
// use, the preview-area marker, the undo history, and the save question when a changed picture
// is closed.
//
// The window keeps its file's path (or "新規画像") in a field of its own; the title it shows is
// made from it, with "*" in front while the picture has unsaved changes, so the mark never
// reaches a path.

#include <array>
#include <cstdint>
#include <memory>

#include <QMdiSubWindow>

#include "services/lossless_save.h"
#include "services/undo_history.h"
#include "services/zoom_scale.h"
#include "core/histograms.h"
#include "imagekit/ImageBlock.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"

class AreaMarker;
class BackgroundPictureDecode;
class CompareView;
class PictureView;
class QScrollArea;
class TMainForm;

class TMDIChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent);
    ~TMDIChild() override;

    // The file's path, or "新規画像": what the file commands read and compare.
    QString Caption() const { return filePath_; }
    void SetCaption(const QString& caption);
    bool Modified() const { return history.Modifications() > 0; }
    // After a save: no unsaved changes, and the title without its mark.
    void MarkSaved();
    // The shown title: the mark, then the path elided in the middle to the title bar's room.
    void RefreshTitle();
    QString ShownTitle() const { return shownTitle_; }

    void RefreshImageInfo();
    void RefreshDisplay();
    void RebuildPreviewImage();
    void ApplyZoomLayout();
    void ComputeHistograms();
    // The picture's client size at the current zoom (the size of Image).
    QSize DisplaySize() const;
    // The zoom as the user sees it, in picture pixels per device pixel: the current step's scale
    // (the fit step's own scale beyond 25 %). 100 % is one picture pixel per device pixel.
    ZoomScale ShownScale() const;
    // The same in the display's logical pixels, which the window's widgets are measured in.
    ZoomScale Scale() const;
    // The display's device pixel ratio as a fraction (1/1 on an unscaled display).
    ZoomScale DeviceRatio() const;
    // The centre of the visible part, in picture pixels, and scrolling so that a picture point is
    // at the centre (as near as the scroll ranges allow).
    QPoint ViewCentre() const;
    QRect VisiblePart() const; // in picture pixels
    void CentreOn(QPoint picturePoint);
    void SetClientSize(QSize size);

    // After the picture was replaced or changed in place: size and depth, display, preview image.
    void PictureChanged();

    // False when no copy was kept (undo depth 0, or no memory for it).
    bool TakeUndoSnapshot();
    // Takes back the newest snapshot of a command that failed and returns it.
    ImageBlock DropUndoSnapshot();
    void UndoLast();
    void RedoLast();
    // Undoes or redoes in one go until row of history.Rows() is the picture; false when it was
    // already, or could not be reached.
    bool GoToUndoRow(int row);
    void ClearUndo();
    // The message about old steps dropped for memory is shown once per run; tests start afresh.
    static void ResetUndoMemoryNotice();
    int UndoCount() const { return history.UndoCount(); }
    int RedoCount() const { return history.RedoCount(); }

    // Preview mode: the marker shown (area) or hidden (thumbnail of the whole picture).
    bool AreaMode() const;
    void SetAreaMode(bool area);
    // The marker's place on the picture control, in display pixels.
    QPoint MarkerPosition() const;

    void FormKeyDown(QKeyEvent* event);
    void FormMouseWheel(QWheelEvent* event);
    void FormClose(QCloseEvent* event);
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);

    // The bit count of what was last handed to the picture control (8 on a 256-colour display).
    int DisplayBitCount() const { return displayBits_; }
    bool Closing() const { return closing_; }

    QScrollArea* ScrollBox1;
    PictureView* Image;
    AreaMarker* sPreview;
    CompareView* compare; // the original over the picture, held or split

    ImageBlock picture;
    ImageBlock previewImage;
    int previewWidth = 0;
    int previewHeight = 0;
    UndoHistory history;
    ImgKitFileInfo fileInfo;
    PhotoMetadata metadata;         // the file's shooting information and colour profile, written back on save
    LosslessJpegState losslessJpeg; // the opened JPEG and its turns and crops, for a lossless save
    int pictureWidth = 0;
    int pictureHeight = 0;
    int bitDepth = 24;
    int xDpi = 0;
    int yDpi = 0;
    int screenPaletteSize = 0;
    bool gray = false;
    int zoomStep = 2;
    ZoomScale fitScale; // the shown scale of kFitStep, set when the window goes to it
    QPoint pressPoint;
    int areaLeft = 0;
    int areaTop = 0;
    bool areaDrag = false;
    bool scrollDrag = false;
    bool busy = false;
    bool closeWithoutAsking = false;
    bool directPaint = false;
    int recoverySerial = 0;        // the window's recovery copy, 0 until it has a serial
    qint64 recoveryCountFrom = -1; // when the picture was last copied or became modified; -1 unmodified
    Histograms histograms;         // filled by ComputeHistograms
    // The full picture being decoded while a reduced one is shown (picture empty meanwhile);
    // destroying it waits for the decode.
    std::unique_ptr<BackgroundPictureDecode> fullDecode;
    bool PictureLoading() const { return fullDecode != nullptr; }

Q_SIGNALS:
    void Saved(); // the picture was written to its file (MarkSaved)

protected:
    void closeEvent(QCloseEvent* event) override { FormClose(event); }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString filePath_;
    QString shownTitle_;
    QPoint markerStart_;
    int displayBits_ = 0;
    bool closing_ = false;
};
