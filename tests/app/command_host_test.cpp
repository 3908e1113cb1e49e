// The tools' commands and the image windows on a stand-in shell: they need nothing of the main
// window beyond CommandHost, and what they ask of the shell arrives there.

#include <memory>

#include <QKeyEvent>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

#include "adjust/colour_commands.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/command_support.h"
#include "services/settings_store.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace {

// A shell of a frame, a panel and a window area that records what it is asked.
class StandIn : public CommandHost {
public:
    // Both widgets are children of frame_, which is held by value and deletes them with itself;
    // the raw pointers below must not be deleted.
    StandIn()
    {
        panel_ = new QWidget(&frame_);
        area_ = new QMdiArea(&frame_);
        frame_.resize(640, 480);
        area_->resize(600, 440);
    }
    QWidget* Frame() override { return &frame_; }
    QWidget* CommandPanel() const override { return panel_; }
    QMdiArea* PictureArea() const override { return area_; }
    // Gives null when no window is active, since qobject_cast passes a null pointer through. The
    // tools' commands have to cope with that.
    TMDIChild* ActiveChild() const override { return qobject_cast<TMDIChild*>(area_->activeSubWindow()); }
    QList<TMDIChild*> Children() const override
    {
        QList<TMDIChild*> children;
        for (QMdiSubWindow* w : area_->subWindowList())
            if (auto* c = qobject_cast<TMDIChild*>(w)) children.push_back(c);
        return children;
    }
    TMDIChild* CreateImageWindow(const QString& caption) override
    {
        // Created without a parent; addSubWindow then makes the area its owner. Activating it last
        // is what makes ActiveChild return the new window at once.
        auto* child = new TMDIChild(nullptr);
        child->SetCaption(caption);
        area_->addSubWindow(child);
        child->show();
        area_->setActiveSubWindow(child);
        return child;
    }
    void FitImageWindow(TMDIChild*) override { ++fits; }
    bool OpenImageFile(const QString&) override { return false; }
    void UpdateMenuItems(QObject*) override
    {
        ++refreshes;
        // Once true it stays true, so a later refresh with the panel enabled again cannot hide
        // that an earlier one ran while it was disabled.
        panelDisabledAtRefresh = panelDisabledAtRefresh || !panel_->isEnabled();
    }
    void ClipboardChanged() override {}
    bool ClipboardHasPicture() const override { return false; }
    TfWaitMess* WaitMessage() const override { return nullptr; }
    void ShowFileMess(bool) override {}
    int ScreenPaletteSize() const override { return 0; }
    void ShowFullScreen(QWidget*, const QImage&) override {}
    QAction* Action(const QString&) const override { return nullptr; }
    QAbstractButton* ToolButton(const QString&) const override { return nullptr; }
    PictureButton* PanelButton(const QString&) const override { return nullptr; }
    bool RunCommand(const QString& name, QObject*) override
    {
        // Only the name is kept and success is reported. Nothing is carried out, so a caller that
        // relies on the command's effect will not see one here.
        commands.push_back(name);
        return true;
    }
    bool SaveOverwrite(TMDIChild*) override { return false; }
    void CancelClose() override {}
    void ActivateBefore(TMDIChild*) override {}

    int fits = 0;
    int refreshes = 0;
    bool panelDisabledAtRefresh = false;
    QStringList commands;

private:
    QWidget frame_;
    QWidget* panel_;
    QMdiArea* area_;
};

} // namespace

// Every test gets a new StandIn, so its counters and its list of commands start empty.
class CommandHostTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The folder must exist before the settings are pointed into it. The settings are then set
        // back to their defaults, and the host is registered once it has been built.
        dir_ = std::make_unique<QTemporaryDir>();
        SetSettingsLocation((dir_->path() + QStringLiteral("/settings")).toStdString());
        Settings() = GlobalSettings{};
        host_ = std::make_unique<StandIn>();
        SetHost(host_.get());
    }
    void cleanup()
    {
        // The registered pointer does not own the host, so it is withdrawn before the host is
        // destroyed; the other way round it would dangle.
        SetHost(nullptr);
        host_.reset();
        dir_.reset();
    }

    void aToolCommandRunsOnAnyHost()
    {
        colour_commands::mReverseClick(*host_); // no picture: nothing asked
        QCOMPARE(host_->refreshes, 0);
        TMDIChild* child = host_->CreateImageWindow(QStringLiteral("a.bmp"));
        child->picture = MakeDib24(8, 6, {10, 20, 30});
        // The picture was assigned directly to the window's field, so the window is asked to take
        // in the change before a command works on it.
        child->RefreshImageInfo();
        colour_commands::mReverseClick(*host_);
        QCOMPARE(child->UndoCount(), 1);
        // Each channel becomes 255 minus itself: 10, 20 and 30 turn into 245, 235 and 225.
        const Rgb reversed = PixelAt(child->picture, 3, 2);
        QVERIFY(reversed.r == 245 && reversed.g == 235 && reversed.b == 225);
        // The command's states were refreshed while it held the panel, and the panel is back.
        QVERIFY(host_->refreshes >= 1);
        QVERIFY(host_->panelDisabledAtRefresh);
        QVERIFY(host_->CommandPanel()->isEnabled());
    }

    void fullColourFirstAsksTheShellsColourCommand()
    {
        TMDIChild* child = host_->CreateImageWindow(QStringLiteral("a.bmp"));
        child->picture = MakeDib24(8, 6, {10, 20, 30});
        child->RefreshImageInfo();
        // At 24 bits there is nothing to convert, so the shell must not be asked for anything.
        MakeFullColour(*host_, *child);
        QVERIFY(host_->commands.isEmpty());
        child->picture = MakeDib8Gray(8, 6, [](int x, int) { return x * 30; });
        child->RefreshImageInfo();
        MakeFullColour(*host_, *child);
        QCOMPARE(host_->commands, QStringList{QStringLiteral("tb14")});
    }

    void imageWindowKeysRunTheShellsZoomCommands()
    {
        TMDIChild* child = host_->CreateImageWindow(QStringLiteral("a.bmp"));
        child->picture = MakeDib24(8, 6, {10, 20, 30});
        child->RefreshImageInfo();
        // H and Insert share one command, as do G and Delete; A and F have one each. The handler
        // is called directly, so neither keyboard focus nor an event loop matters.
        for (Qt::Key key : {Qt::Key_H, Qt::Key_Insert, Qt::Key_G, Qt::Key_Delete, Qt::Key_A, Qt::Key_F}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            child->FormKeyDown(&press);
        }
        // The lists are compared whole, so each key must ask for exactly one command and in the
        // order pressed.
        QCOMPARE(host_->commands,
                 (QStringList{QStringLiteral("N12"), QStringLiteral("N12"), QStringLiteral("O1"), QStringLiteral("O1"),
                              QStringLiteral("DispStrech"), QStringLiteral("ZoomToFit")}));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after the folder and therefore destroyed before it, the same order as in cleanup.
    std::unique_ptr<StandIn> host_;
};

QTEST_MAIN(CommandHostTest)
#include "command_host_test.moc"
