#include "app/PhotoInfoDock.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/photo_info_commands.h"
#include "services/file_names.h"
#include "services/save_name.h"
#include "widgets/PhotoInfoPanel.h"

namespace {

const QString kItem = QStringLiteral("mPhotoInfo");
// Room for a folder, a date with its time and a position on one line each.
constexpr int kDockedWidth = 300;

bool IsNewPicture(const QString& caption)
{
    return caption.toStdString() == kNewImageCaption;
}

} // namespace

PhotoInfoDock::PhotoInfoDock(TMainForm& main) : QDockWidget(tr("写真の情報"), &main), main_(main)
{
    setObjectName(QStringLiteral("PhotoInfoDock"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    panel_ = new PhotoInfoPanel(this);
    setWidget(panel_);
    main.addDockWidget(Qt::RightDockWidgetArea, this);
    // Key I closes it again from the panel's own window too.
    item_ = main.Action(kItem);
    if (item_) {
        item_->setCheckable(true);
        addAction(item_);
    }
    connect(this, &QDockWidget::visibilityChanged, this, [this] { SyncItem(); });
    hide();
}

void PhotoInfoDock::Toggle()
{
    if (isHidden()) {
        Place();
        show();
        raise();
        if (main_.Screen() == ScreenLayout::Normal) {
            main_.resizeDocks({this}, {kDockedWidth}, Qt::Horizontal);
            // The window area narrows: its windows are brought back inside it as a screen change does.
            main_.SetScreen(ScreenLayout::Normal);
        }
        seen_ = {};
        Follow();
    } else {
        hide();
    }
    SyncItem();
}

void PhotoInfoDock::SyncItem()
{
    if (item_) item_->setChecked(!isHidden());
}

void PhotoInfoDock::Place()
{
    if (main_.Screen() == ScreenLayout::Normal) {
        if (isFloating()) {
            setFloating(false);
            main_.resizeDocks({this}, {kDockedWidth}, Qt::Horizontal);
        }
        return;
    }
    if (isFloating()) return;
    setFloating(true);
    if (!placedAsWindow_) {
        // First over the frame's right edge, below its title, where no image window starts.
        const QRect frame = main_.geometry();
        resize(kDockedWidth, std::min(560, std::max(240, frame.height() - 120)));
        move(frame.right() - width() - 24, frame.top() + 60);
        placedAsWindow_ = true;
    }
}

PhotoInfoDock::Seen PhotoInfoDock::SeenOf(TMDIChild* child) const
{
    Seen s;
    if (!child) return s;
    s.child = child;
    s.caption = child->Caption();
    if (!IsNewPicture(s.caption)) {
        const QFileInfo file(s.caption);
        s.modified = file.lastModified();
        s.size = file.exists() ? file.size() : -1;
    }
    s.width = child->pictureWidth;
    s.height = child->pictureHeight;
    s.depth = child->bitDepth;
    const PhotoMetadata& m = child->metadata;
    s.metadata = m.exif.size() + 31 * m.iptc.size() + 131 * m.xmp.size() + 1031 * m.icc.size();
    return s;
}

void PhotoInfoDock::Follow()
{
    if (isHidden()) return;
    Place();
    TMDIChild* child = main_.ActiveChild();
    if (child && child->Closing()) child = nullptr;
    if (child != followed_) {
        disconnect(saved_);
        followed_ = child;
        // A save replaces the file under the same name: read it again.
        if (child)
            saved_ = connect(child, &TMDIChild::Saved, this, [this] {
                seen_ = {};
                Follow();
            });
    }
    const Seen now = SeenOf(child);
    if (now == seen_) return;
    seen_ = now;
    Refresh(child);
}

void PhotoInfoDock::Refresh(TMDIChild* child)
{
    if (!child) {
        panel_->Clear();
        return;
    }
    PhotoInfo info;
    const QString caption = child->Caption();
    if (IsNewPicture(caption)) info.fileName = caption.toStdString();
    else info = ReadFileFacts(std::filesystem::path(BytesOfName(caption)));
    // The picture as it is now, which may differ from its file.
    info.width = child->pictureWidth;
    info.height = child->pictureHeight;
    info.bitDepth = child->bitDepth;
    AddMetadataFacts(info, child->metadata);
    panel_->Show(info);
}
