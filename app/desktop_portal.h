#pragma once
// The desktop's portals (xdg-desktop-portal, over D-Bus): how a program in a Flatpak sandbox or on
// a Wayland desktop asks the desktop to choose a file or to set the wallpaper. Every request is
// answered later by a Response signal on a request object, which is waited for in a local loop.

#include <optional>

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include "app/message_box.h"

class QWidget;

class DesktopPortal {
public:
    // The bus a test hands in; the user's session bus otherwise.
    explicit DesktopPortal(const QDBusConnection& bus = QDBusConnection::sessionBus());

    // The version a portal offers of an interface ("FileChooser", "Wallpaper"); 0 when none does.
    uint InterfaceVersion(const QString& interface) const;

    // The open or save dialog of the desktop; nothing when the portal could not be asked (the
    // caller then shows its own). A cancelled choice is an answer with an empty name.
    std::optional<FileAnswer> ChooseFile(QWidget* parent, const FileRequest& request);

    enum class WallpaperResult { Set, Cancelled, Failed };
    // Hands the file to the desktop as its background; reason says why on Failed.
    WallpaperResult SetWallpaper(QWidget* parent, const QString& file, QString& reason);

private:
    struct Reply {
        bool ok = false;   // a Response arrived
        uint response = 2; // 0 done, 1 cancelled by the user, 2 ended otherwise
        QVariantMap results;
        QString error;
    };
    // Calls method on the portal with args followed by options (a handle_token is added) and
    // waits for the request's Response; timeoutMs < 0 waits as long as the portal runs.
    Reply Request(const QString& interface, const QString& method, const QVariantList& args, QVariantMap options,
                  int timeoutMs);

    QDBusConnection bus_;
};

// Qt's filter text ("name (*.a *.b);;…") as the portal's filters: each name with its patterns.
struct PortalFilter {
    QString name;
    QStringList patterns;
};
QList<PortalFilter> PortalFiltersFromQt(const QString& filter);

// The wallpaper goes through the portal inside a Flatpak sandbox or on a Wayland session, where
// the desktop's own tools cannot be run or do not apply.
bool WallpaperWantsPortal();

// The window a portal dialog belongs to, as the portal names it ("x11:…"; empty elsewhere).
QString PortalParentWindow(const QWidget* parent);
