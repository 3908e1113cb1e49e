/*
 * Pages a list of thumbnails through a grid of cells and turns mouse events into selection flags.
 * The paging functions are plain arithmetic on row counts; the step methods feed them the view's
 * state and hand the result to SetTop, which has Rebuild make the cells anew and Fill load their
 * pictures. The lists belong to the caller and run in parallel: one index names the same photo in
 * thumbnails, images and flags, and a cell stands for index topRow * columns + cell. Flags cover
 * the whole list while colours exist just for the page, so code that changes a flag also recolours
 * its cell if that is showing.
 */
#include "browser/CImageView.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QRubberBand>

#include "app/command_host.h"
#include "services/file_names.h"
#include "widgets/image_transfer.h"
#include "app/message_box.h"
#include "browser/TBrowser.h"
#include "browser/browser_settings.h"
#include "browser/thumbnail_store.h"
#include "imagekit/imgkit.h"

namespace paging {

// Cells start at x = 10, step 110 and are 108 wide, so n columns need 110 * n + 8 pixels. A width
// of 558 gives 550 / 110 = 5, and the fifth cell ends exactly at 450 + 108 = 558.
int Columns(int clientWidth)
{
    return std::max(0, (clientWidth - 8) / 110);
}

int VisibleRows(int clientHeight)
{
    return std::max(0, (clientHeight - 8) / 130);
}

int TotalRows(int items, int columns)
{
    // Rounds up so that a part-filled last row counts: 11 items in 5 columns give 15 / 5 = 3. An
    // area too narrow for one column gives 0 rows instead of a division by zero.
    return columns <= 0 ? 0 : (items + columns - 1) / columns;
}

int RowDown(int top, int visible, int total)
{
    return top + visible < total ? top + 1 : top;
}

int RowUp(int top)
{
    return top > 0 ? top - 1 : top;
}

int PageDown(int top, int visible, int total)
{
    // A full step is taken only if rows remain below the new page; otherwise the last page is
    // aligned to the end. With 3 visible of 10 rows, top goes 0, 3, 6, then 7, and stays there.
    if (top + 2 * visible < total) return top + visible;
    if (top + visible < total) return total - visible;
    return top;
}

int PageUp(int top, int visible)
{
    if (top - visible > 0) return top - visible;
    return 0;
}

int LastPage(int top, int visible, int total)
{
    // When all rows fit, total - visible is zero or less, so top is kept and never turns negative.
    return top < total - visible ? total - visible : top;
}

Thumb ThumbOf(int trackHeight, int top, int visible, int total, bool listEmpty)
{
    // Both total and visible are divisors below, so zeros must leave here.
    if (listEmpty || total == 0 || visible == 0) return {0, trackHeight};
    const double ratio = static_cast<double>(visible) / total;
    Thumb t;
    t.height = static_cast<int>(std::floor(trackHeight * ratio + 0.5));
    // Each row takes trackHeight / total pixels. For a track of 200 with 3 of 10 rows visible and
    // top 7, the height is 60 and the top 140, so the thumb ends at 200 on the last page.
    t.top = static_cast<int>(std::floor(ratio * trackHeight / visible * top + 0.5));
    return t;
}

} // namespace paging

namespace {

// The paging arithmetic and the geometry in Rebuild build on these sizes plus a gap of 2 pixels
// (steps of 110 and 130), so they have to change together.
constexpr int kCellWidth = 108;
constexpr int kCellHeight = 128;

// Captions and the search in CellDoubleClicked both go through this, which is what makes their
// names comparable.
QString FileNameOf(const std::string& path)
{
    return NameFromBytes(std::filesystem::path(path).filename().string());
}

} // namespace

// The lists are held by reference and must outlive the view. The area's events are filtered for
// the rubber band; each picture gets the same filter when Rebuild makes it.
CImageView::CImageView(TBrowser* browser, QWidget* area, BrowserLists& lists, QLabel* selectedCount,
                       QLabel* listedCount)
    : QObject(nullptr), browser_(browser), area_(area), lists_(lists), selectedCount_(selectedCount),
      listedCount_(listedCount)
{
    area_->installEventFilter(this);
}

// Nothing is deleted here: the panels and the rubber band are children of the area, which frees
// them.
CImageView::~CImageView() = default;

void CImageView::Rebuild(bool force)
{
    if (lists_.thumbnails.empty()) return;
    const int newColumns = paging::Columns(area_->width());
    const int newRows = paging::VisibleRows(area_->height());
    // A resize that changes neither count keeps the cells and loads no file. Callers that changed
    // topRow or the lists must pass force.
    if (!force && newColumns == columns && newRows == visibleRows) return;
    columns = newColumns;
    visibleRows = newRows;
    // Must come before cellCount is worked out, since DestroyCells sets it to 0.
    DestroyCells();
    itemCount = static_cast<int>(lists_.thumbnails.size());
    // The last page may be short: 32 items in 5 columns with topRow 5 leave 32 - 25 = 7 cells,
    // even if 3 rows fit. A topRow past the end would give a negative count, which becomes 0.
    cellCount = std::clamp(std::min(columns * visibleRows, itemCount - topRow * columns), 0, kMaxCells);
    totalRows = paging::TotalRows(itemCount, columns);
    const QColor face = area_->palette().color(QPalette::Button);
    for (int i = 0; i < cellCount; ++i) {
        auto* panel = new QFrame(area_);
        panel->setObjectName(QStringLiteral("Cell%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setAutoFillBackground(true);
        // In 5 columns, cell 7 is column 2 of row 1 and sits at x = 230, y = 140.
        panel->setGeometry((i % columns) * 110 + 10, (i / columns) * 130 + 10, kCellWidth, kCellHeight);
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Window, face);
        panel->setPalette(colours);
        auto* picture = new QLabel(panel);
        picture->setGeometry(4, 4, 100, 100);
        picture->setAlignment(Qt::AlignCenter);
        picture->installEventFilter(this);
        // eventFilter reads this number to tell which cell was hit; a watched object without it is
        // left alone.
        picture->setProperty("cell", i);
        auto* caption = new QLabel(panel);
        caption->setGeometry(4, 108, 100, 16);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        caption->setTextFormat(Qt::PlainText); // a name like "<img src=x>.jpg" is a name
        panels_.push_back(panel);
        pictures_.push_back(picture);
        captions_.push_back(caption);
        panel->show();
    }
    Fill();
    UpdateCounters();
}

void CImageView::Fill()
{
    for (int i = 0; i < cellCount; ++i) {
        const int index = IndexOfCell(i);
        // The list can be shorter than it was when Rebuild took itemCount, so both limits are
        // checked.
        if (index >= itemCount || index >= static_cast<int>(lists_.thumbnails.size())) continue;
        const std::string& file = lists_.thumbnails[static_cast<std::size_t>(index)];
        if (file.empty()) continue; // a build has not reached it yet
        ++loads_;
        Show(i, LoadThumbnail(file), index);
    }
}

// Fills one cell from a picture in memory. Any early return leaves the cell without a caption, and
// CellDoubleClicked takes such a cell as blank.
void CImageView::Show(int cell, const ImageBlock& thumbnail, int index)
{
    if (!thumbnail) return; // blank, without picture or caption
    // The colour conversion takes its picture by move, and the caller's thumbnail is const, so the
    // work is done on a copy.
    ImageBlock shown = ImgKitCopy(thumbnail, "", "");
    CommandHost* main = &browser_->Main();
    if (main->ScreenPaletteSize() == 256 && shown && shown.BitCount() > 8)
        if (ImageBlock reduced = ImgKitConvertColor(std::move(shown), 8, 1, 1, "", "")) shown = std::move(reduced);
    QImage image;
    if (!shown || !CopyToImage(shown, image)) return;
    pictures_[cell]->setPixmap(QPixmap::fromImage(image));
    // A long name keeps its start and its end (the number and the type) and the tip shows it all.
    QLabel* caption = captions_[cell];
    const QString name = FileNameOf(lists_.images[static_cast<std::size_t>(index)]);
    // The visible text may be shortened, so the whole name is kept here for CellDoubleClicked to
    // search by.
    caption->setProperty("name", name);
    const QString text = caption->fontMetrics().elidedText(name, Qt::ElideMiddle, caption->width());
    caption->setText(text);
    // The tip appears only when the caption was cut; otherwise it is set to an empty string.
    const QString tip = text == name ? QString() : PlainToolTip(name);
    caption->setToolTip(tip);
    pictures_[cell]->setToolTip(tip);
    Colour(cell, lists_.flags[static_cast<std::size_t>(index)] == "1");
}

void CImageView::ItemArrived(int index, const ImageBlock& picture)
{
    // With 5 columns and topRow 2, list index 12 is cell 2. Items off the page are dropped here,
    // and Fill loads them from their files once their page is shown.
    const int cell = index - topRow * columns;
    if (cell < 0 || cell >= cellCount) return;
    if (picture) {
        Show(cell, picture, index);
    } else {
        ++loads_;
        Show(cell, LoadThumbnail(lists_.thumbnails[static_cast<std::size_t>(index)]), index);
    }
}

void CImageView::DestroyCells()
{
    // Deleting a panel also deletes the picture and caption inside it, so the other two vectors
    // hold dangling pointers until they are cleared.
    for (QFrame* panel : panels_) delete panel;
    panels_.clear();
    pictures_.clear();
    captions_.clear();
    cellCount = 0;
}

// The cells and cellCount stay. Only Rebuild shows panels, and only those it makes, so pass force
// to bring the page back.
void CImageView::HideCells()
{
    for (QFrame* panel : panels_) panel->hide();
}

void CImageView::Colour(int cell, bool selected)
{
    // value() gives null for a cell outside the page, which makes such a call do nothing.
    QFrame* panel = panels_.value(cell);
    if (!panel) return;
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, area_->palette().color(selected ? QPalette::Dark : QPalette::Button));
    panel->setPalette(colours);
}

bool CImageView::CellSelectedColour(int i) const
{
    QFrame* panel = panels_.value(i);
    return panel && panel->palette().color(QPalette::Window) == area_->palette().color(QPalette::Dark);
}

void CImageView::UpdateCounters()
{
    const auto selected = std::count(lists_.flags.begin(), lists_.flags.end(), "1");
    selectedCount_->setText(QString::number(selected));
    listedCount_->setText(QString::number(lists_.thumbnails.size()));
}

void CImageView::SelectAll()
{
    std::fill(lists_.flags.begin(), lists_.flags.end(), "1");
    selectedCount_->setText(QString::number(lists_.flags.size()));
    for (int i = 0; i < cellCount; ++i) Colour(i, true);
}

void CImageView::SelectNone()
{
    std::fill(lists_.flags.begin(), lists_.flags.end(), "0");
    selectedCount_->setText(QStringLiteral("0"));
    for (int i = 0; i < cellCount; ++i) Colour(i, false);
}

// The rebuild is forced because paging leaves the column and row counts as they were. SetThumb
// follows, so the browser sees the new topRow; it is called even when top did not move.
bool CImageView::SetTop(int top)
{
    if (top != topRow) {
        topRow = top;
        Rebuild(true);
    }
    browser_->SetThumb();
    return true;
}

bool CImageView::RowDown()
{
    if (lists_.thumbnails.empty()) return false;
    // visibleRows and totalRows date from the last Rebuild.
    return SetTop(paging::RowDown(topRow, visibleRows, totalRows));
}

bool CImageView::RowUp()
{
    if (lists_.thumbnails.empty()) return false;
    return SetTop(paging::RowUp(topRow));
}

bool CImageView::PageDown()
{
    if (lists_.thumbnails.empty()) return false;
    return SetTop(paging::PageDown(topRow, visibleRows, totalRows));
}

bool CImageView::PageUp()
{
    if (lists_.thumbnails.empty()) return false;
    return SetTop(paging::PageUp(topRow, visibleRows));
}

bool CImageView::FirstPage()
{
    if (lists_.thumbnails.empty()) return false;
    return SetTop(0);
}

bool CImageView::LastPage()
{
    if (lists_.thumbnails.empty()) return false;
    return SetTop(paging::LastPage(topRow, visibleRows, totalRows));
}

// Takes a list index, not a cell number. A right press leaves the selection alone and emits no
// CellChosen; the other paths update the flags and counters first, so listeners see the finished
// selection.
void CImageView::CellPressed(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= static_cast<int>(lists_.flags.size())) return;
    if (button == Qt::RightButton) {
        // Set before the popup opens, so the index is in place while the menu is up.
        popupIndex = index;
        browser_->OpenPopup(index);
        return;
    }
    if (BrowserOptions().ClickSelect == 1) {
        UsualSelection(index, modifiers);
        Q_EMIT CellChosen(index);
        return;
    }
    // With the anchor at 3, Shift-click on 7 selects 3 to 7 and clears nothing. The anchor is then
    // spent, so another Shift-click just toggles.
    if ((modifiers & Qt::ShiftModifier) && rangeAnchor >= 0) {
        const int from = std::min(rangeAnchor, index), to = std::max(rangeAnchor, index);
        // The anchor may come from a longer list, hence the second limit.
        for (int i = from; i <= to && i < static_cast<int>(lists_.flags.size()); ++i) {
            lists_.flags[static_cast<std::size_t>(i)] = "1";
            const int cell = i - topRow * columns;
            if (cell >= 0 && cell < cellCount) Colour(cell, true);
        }
        rangeAnchor = -1;
    } else {
        std::string& flag = lists_.flags[static_cast<std::size_t>(index)];
        flag = flag == "0" ? "1" : "0";
        const int cell = index - topRow * columns;
        if (cell >= 0 && cell < cellCount) Colour(cell, flag == "1");
        rangeAnchor = index;
    }
    UpdateCounters();
    Q_EMIT CellChosen(index);
}

// A click selects that photo alone, Ctrl-click toggles it, Shift-click selects the range from the
// last click (with Ctrl, added to the selection); the last plain or Ctrl click stays the anchor.
void CImageView::UsualSelection(int index, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers & Qt::ControlModifier;
    // Without a usable anchor, Shift is ignored and the press counts as a plain or Ctrl click.
    const bool shift =
        (modifiers & Qt::ShiftModifier) && rangeAnchor >= 0 && rangeAnchor < static_cast<int>(lists_.flags.size());
    const int from = shift ? std::min(rangeAnchor, index) : index, to = shift ? std::max(rangeAnchor, index) : index;
    for (int i = 0; i < static_cast<int>(lists_.flags.size()); ++i) {
        std::string& flag = lists_.flags[static_cast<std::size_t>(i)];
        // With the anchor at 2, Shift-click on 5 sets 2 to 5 and clears the rest; adding Ctrl
        // keeps the rest. Ctrl alone flips just the clicked photo.
        if (i >= from && i <= to) flag = control && !shift ? (flag == "1" ? "0" : "1") : "1";
        else if (!control) flag = "0";
        const int cell = i - topRow * columns;
        if (cell >= 0 && cell < cellCount) Colour(cell, flag == "1");
    }
    // Shift-clicks leave the anchor, so a second one measures from the same photo: after 2 to 5,
    // Shift-click on 0 gives 0 to 2.
    if (!shift) rangeAnchor = index;
    UpdateCounters();
}

void CImageView::CellDoubleClicked(int cell)
{
    QLabel* caption = captions_.value(cell);
    const QString name = caption ? caption->property("name").toString() : QString();
    if (name.isEmpty()) return; // a blank cell
    // The photo is found by its file name, and the first match in the list is opened.
    for (std::size_t i = 0; i < lists_.images.size(); ++i) {
        if (FileNameOf(lists_.images[i]) == name) {
            browser_->CellDoubleClick(static_cast<int>(i));
            return;
        }
    }
}

void CImageView::SelectCovered(const QRect& rect)
{
    bool changed = false;
    for (int i = 0; i < cellCount; ++i) {
        const int index = IndexOfCell(i);
        // Indexes rise with the cell number, so no later cell can be in range either.
        if (index >= static_cast<int>(lists_.flags.size())) break;
        if (!panels_[i]->geometry().intersects(rect)) continue;
        lists_.flags[static_cast<std::size_t>(index)] = "1";
        Colour(i, true);
        changed = true;
    }
    if (changed) UpdateCounters();
}

bool CImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_) {
        const bool isMouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                             event->type() == QEvent::MouseButtonRelease;
        if (!isMouse) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton) {
                bandStart_ = mouse->position().toPoint();
                if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, area_);
                // Starts empty, so the band does not show the rectangle of the last drag.
                band_->setGeometry(QRect(bandStart_, QSize()));
                band_->show();
                return true;
            }
            break;
        case QEvent::MouseMove:
            // A visible band is the sign that a drag is under way; no other flag is kept.
            if (band_ && band_->isVisible()) {
                // Dragging up or to the left gives a negative size, which normalized() turns
                // round.
                band_->setGeometry(QRect(bandStart_, mouse->position().toPoint()).normalized());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (band_ && band_->isVisible() && mouse->button() == Qt::LeftButton) {
                band_->hide();
                const QRect covered = QRect(bandStart_, mouse->position().toPoint()).normalized();
                // Both end points count: a press and release on one spot is 1 wide and selects
                // nothing, while moving from x = 10 to 12 is 3 wide and selects.
                if (covered.width() > 2 || covered.height() > 2) SelectCovered(covered);
                return true;
            }
            break;
        default: break;
        }
        return false;
    }
    const QVariant cell = watched->property("cell");
    if (!cell.isValid()) return false;
    const int i = cell.toInt();
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        CellPressed(IndexOfCell(i), mouse->button(), mouse->modifiers());
        // Stops the press here; passed on to the area, it would start a rubber band.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The second press of the double-click came as a press already and toggled back.
        if (mouse->button() == Qt::LeftButton) CellDoubleClicked(i);
        return true;
    }
    return false;
}
