#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvDirListWidget.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/PvSubTitleWidget.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "platform/suite/DpiScale.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

namespace {

constexpr int kWaitMs = 10000;

class FakePaneHost : public SourcePaneHost
{
public:
    bool ensureCloudAgreement() override
    {
        ++agreementAsks;
        return agreement;
    }

    bool agreement = true;
    int agreementAsks = 0;
};

struct PaneWorld
{
    PaneWorld()
    {
        pane = new PvDirListWidget(host, &window);
        window.resize(240, 600);
        pane->resize(240, 600);
        window.show();
    }

    PvDirListSubLabel *folderRow(const QString &path) const
    {
        for (PvDirListSubLabel *row : pane->folderSection()->rows())
            if (row->path() == path)
                return row;
        return nullptr;
    }

    FakePaneHost host;
    QWidget window;
    PvDirListWidget *pane = nullptr;
};

void click(QWidget *row)
{
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
}

} // namespace

class TestSourcePane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)));
    }

    void rootsStartWithTheUserFoldersThenTheDisk()
    {
        const QStringList roots = PvDirListWidget::localRoots();
        QVERIFY(roots.size() >= 4);
        QCOMPARE(roots.at(0), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        QCOMPARE(roots.at(1), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        QCOMPARE(roots.at(2), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        QCOMPARE(roots.at(3), QStringLiteral("/"));
        for (const QString &root : roots.mid(4))
            QVERIFY2(!root.startsWith("/proc") && !root.startsWith("/sys"), qPrintable(root));
    }

    void displayNameNamesTheRoles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("desktop") << QStandardPaths::writableLocation(
            QStandardPaths::DesktopLocation)
                                 << "desktop";
        QTest::newRow("pictures") << QStandardPaths::writableLocation(
            QStandardPaths::PicturesLocation)
                                  << "pictures";
        QTest::newRow("documents")
            << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) << "documents";
        QTest::newRow("download") << QStandardPaths::writableLocation(
            QStandardPaths::DownloadLocation)
                                  << "download";
        QTest::newRow("the root") << "/"
                                  << "disk";
        QTest::newRow("a folder") << "/srv/photos/2024"
                                  << "2024";
    }

    void displayNameNamesTheRoles()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(PvDirListSubLabel::displayName(path), name);
    }

    void clickedReportsThePickedSource_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("agreement");
        QTest::addColumn<int>("asks");
        QTest::addColumn<bool>("emits");
        QTest::newRow("ALL") << int(ListAll) << false << 0 << true;
        QTest::newRow("cloud pictures, agreed") << int(ListCloudPicture) << true << 1 << true;
        QTest::newRow("cloud pictures, refused") << int(ListCloudPicture) << false << 1 << false;
        QTest::newRow("cloud albums, none listed") << int(ListCloudAlbums) << true << 1 << true;
        QTest::newRow("cloud albums, refused") << int(ListCloudAlbums) << false << 1 << false;
    }

    void clickedReportsThePickedSource()
    {
        QFETCH(int, kind);
        QFETCH(bool, agreement);
        QFETCH(int, asks);
        QFETCH(bool, emits);
        PaneWorld world;
        world.host.agreement = agreement;
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        PvSubLabelTitle *title = world.pane->title(static_cast<ListCommonTitleType>(kind));
        click(title);
        QCOMPARE(world.host.agreementAsks, asks);
        if (!emits) {
            QCOMPARE(clicked.size(), 0);
            QVERIFY(!title->isSelected());
            QCOMPARE(world.pane->currentTitleType(), int(ListThePC));
            return;
        }
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0), (QList<QVariant> { QString(), QString(), kind }));
        QVERIFY(title->isSelected());
        QCOMPARE(world.pane->currentTitleType(), kind);
        // The current kind picked again reports nothing.
        click(title);
        QCOMPARE(clicked.size(), 1);
    }

    void aFolderRowReportsItsPathEveryTime()
    {
        PaneWorld world;
        QSignalSpy clicked(world.pane, &PvDirListWidget::clicked);
        click(world.pane->title(ListAll));
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        PvDirListSubLabel *row = world.folderRow(pictures);
        QVERIFY(row);
        click(row);
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(1), (QList<QVariant> { pictures, QString("pictures"), 101 }));
        QCOMPARE(world.pane->currentTitleType(), int(ListThePC));
        QCOMPARE(world.pane->currentFolderPath(), pictures);
        // The previous source lost its highlight; the folder row has it.
        QVERIFY(!world.pane->title(ListAll)->isSelected());
        QVERIFY(row->isSelected());
        // The current folder picked again still reports, so the grid can be refreshed.
        click(row);
        QCOMPARE(clicked.size(), 3);
        QCOMPARE(clicked.at(2), clicked.at(1));
        // Another root takes the highlight over.
        PvDirListSubLabel *disk = world.folderRow("/");
        QVERIFY(disk);
        click(disk);
        QVERIFY(disk->isSelected());
        QVERIFY(!row->isSelected());
        QCOMPARE(clicked.last(), (QList<QVariant> { QString("/"), QString("disk"), 101 }));
    }

    void theSelectedRowIsPaintedHighlighted()
    {
        PaneWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        PvSubLabelTitle *all = world.pane->title(ListAll);
        const QPoint corner(all->width() - 3, all->height() / 2);
        const QColor before = all->grab().toImage().pixelColor(corner);
        click(all);
        const QColor after = all->grab().toImage().pixelColor(corner);
        QCOMPARE(after, QColor(229, 240, 252));
        QVERIFY(before != after);
        click(world.pane->title(ListCloudPicture));
        QCOMPARE(all->grab().toImage().pixelColor(corner), before);
    }

    void flashingEndsUnlitAfterSixTicks_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("plain row") << false;
        QTest::newRow("selected row") << true;
    }

    void flashingEndsUnlitAfterSixTicks()
    {
        QFETCH(bool, selected);
        PaneWorld world;
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        PvSubLabelTitle *title = world.pane->title(ListCloudAlbums);
        title->setSelected(selected);
        // The ticks are driven by hand; the timer itself never fires during the test.
        title->setFlashInterval(3600 * 1000);
        title->flashing();
        QVERIFY(title->isFlashing());
        QList<bool> litStates;
        for (int tick = 1; tick < PvCommonDirWidget::kFlashTicks; ++tick) {
            title->onFlashing();
            litStates.append(title->isLit());
        }
        const QList<bool> plain = { true, false, true, false, true };
        const QList<bool> inverted = { false, true, false, true, false };
        QCOMPARE(litStates, selected ? inverted : plain);
        QVERIFY(title->isFlashing());
        title->onFlashing();
        QVERIFY(!title->isFlashing());
        QVERIFY(!title->isLit());
        QCOMPARE(title->isSelected(), selected);
    }

    void aCtrlWheelDoesNotScroll()
    {
        PaneWorld world;
        world.window.resize(240, 120);
        world.pane->resize(240, 120);
        QVERIFY(QTest::qWaitForWindowExposed(&world.window));
        QScrollBar *bar = world.pane->scrollArea()->verticalScrollBar();
        QVERIFY(QTest::qWaitFor([&] { return bar->maximum() > 0; }, kWaitMs));
        QWidget *viewport = world.pane->scrollArea()->viewport();
        const QPoint at = viewport->rect().center();
        auto turn = [&](Qt::KeyboardModifiers modifiers) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        };
        turn(Qt::ControlModifier);
        QCOMPARE(bar->value(), 0);
        turn(Qt::NoModifier);
        QCOMPARE(bar->value(), qMin(120, bar->maximum()));
    }
};

QTEST_MAIN(TestSourcePane)
#include "tst_sourcepane.moc"
