#pragma once
// The browser's thumbnail grid: one page of cells (a panel, a 100 x 100 picture and a caption per
// cell) over the browser's three lists, the paging state, and the selection by mouse: a click
// toggles, Shift-click fills the range from the last toggled item, a right press opens the popup
// menu, and a rubber band dragged over the empty part of the area selects the cells it covers.

#include <QObject>
#include <QPoint>
#include <QVector>

#include "browser/thumbnail_build.h"

class QFrame;
class QLabel;
class QMenu;
class QRubberBand;
class QWidget;
class TBrowser;

// The paging arithmetic, in rows.
namespace paging {
int Columns(int clientWidth);      // (width - 8) / 110
int VisibleRows(int clientHeight); // (height - 8) / 130
int TotalRows(int items, int columns);
// The new top row of each step (the same when the step does nothing).
int RowDown(int top, int visible, int total);
int RowUp(int top);
int PageDown(int top, int visible, int total);
int PageUp(int top, int visible);
int LastPage(int top, int visible, int total);
struct Thumb {
    int top = 0;
    int height = 0;
};
// The thumb of a track; fills the track when there is nothing to page.
Thumb ThumbOf(int trackHeight, int top, int visible, int total, bool listEmpty);
} // namespace paging

class CImageView : public QObject {
    Q_OBJECT
public:
    CImageView(TBrowser* browser, QWidget* area, BrowserLists& lists, QLabel* selectedCount, QLabel* listedCount);
    ~CImageView() override;

    static constexpr int kMaxCells = 1000;

    void Rebuild(bool force);
    void Fill();
    void DestroyCells();
    void HideCells();
    void SelectAll();
    void SelectNone();
    // Paging; false when the list is empty.
    bool RowDown();
    bool RowUp();
    bool PageDown();
    bool PageUp();
    bool FirstPage();
    bool LastPage();
    // A build delivered the thumbnail of list index (picture in memory when it was just made).
    void ItemArrived(int index, const ImageBlock& picture);
    void UpdateCounters();

    // Selection by mouse on the cell of list index.
    void CellPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void CellDoubleClicked(int cell);
    // The flags of every cell whose panel meets rect (area coordinates) become "1".
    void SelectCovered(const QRect& rect);

    int cellCount = 0;
    int columns = 0;
    int visibleRows = 0;
    int totalRows = 0;
    int itemCount = 0;
    int topRow = 0;
    int popupIndex = -1;
    int rangeAnchor = -1;

    QFrame* Cell(int i) const { return panels_.value(i); }
    QLabel* CellPicture(int i) const { return pictures_.value(i); }
    QLabel* CellCaption(int i) const { return captions_.value(i); } // text elided; "name" holds it all
    bool CellSelectedColour(int i) const;
    // Thumbnail files loaded since the view was made (a resize that keeps the page loads none).
    int Loads() const { return loads_; }

Q_SIGNALS:
    // A cell of list index was clicked (after its selection changed).
    void CellChosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int IndexOfCell(int cell) const { return topRow * columns + cell; }
    void Colour(int cell, bool selected);
    void UsualSelection(int index, Qt::KeyboardModifiers modifiers);
    void Show(int cell, const ImageBlock& picture, int index);
    bool SetTop(int top);

    TBrowser* browser_;
    QWidget* area_;
    BrowserLists& lists_;
    QLabel* selectedCount_;
    QLabel* listedCount_;
    QVector<QFrame*> panels_;
    QVector<QLabel*> pictures_;
    QVector<QLabel*> captions_;
    QRubberBand* band_ = nullptr;
    QPoint bandStart_;
    int loads_ = 0;
};
