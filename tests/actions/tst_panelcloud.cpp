/*
 * Clicks the upload button and the album picker of the function panel and follows the pictures
 * until the cloud side has them. The panel talks to a FuncGuideCloud, here a thin adapter that
 * forwards to the real cloud manager of a CloudClientWorld, while host, local files and settings
 * are fakes. Each test writes its pictures, puts them in the fake host's selection, builds a panel
 * from that and clicks. The answers arrive asynchronously, so signal spies are set up before the
 * click and then waited on.
 */
#include "actions/panel/PvAddToAblumMenu.h"
#include "actions/panel/PvAlbumLabel.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "support/FuncGuideFakes.h"
#include "tests/cloud/support/CloudClientWorld.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/skin/support/PlainStyleHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kWaitMs = CloudClientWorld::kWaitMs;
// albumAddLocalPhoto names both the request called by the adapter and the signal that reports its
// outcome, so the address alone is ambiguous; the argument list picks the signal.
const auto kAlbumAdded
    = qOverload<bool, const QString &, const QString &, const QString &, qlonglong,
                const QStringList &, const QList<qint64> &>(&PvCloudMgr::albumAddLocalPhoto);

// The panel's cloud requests, handed to the real cloud manager as the browsing view does.
class ManagerCloud : public FuncGuideCloud
{
public:
    explicit ManagerCloud(PvCloudMgr &manager)
        : m_manager(manager)
    {
    }
    void uploadLocalFiles(const QStringList &files) override { m_manager.uploadLocalFiles(files); }
    QString albumAddLocalPhoto(qint64 albumId, const QStringList &files) override
    {
        return m_manager.albumAddLocalPhoto(albumId, files);
    }
    QString albumAddPhoto(qint64 albumId, const QList<qint64> &fileIds) override
    {
        return m_manager.albumAddPhoto(albumId, fileIds);
    }
    bool isAutoBackupFolder(const QString &path) override
    {
        return m_manager.isAutoBackupFolder(path);
    }
    int setAutoBackupFolder(const QString &folder, bool enable) override
    {
        return m_manager.setAutoBackupFolder(folder, enable);
    }

private:
    // Not owned. The fixture declares m_world before m_cloud, so the adapter is destroyed before
    // the manager it refers to.
    PvCloudMgr &m_manager;
};

// Finds a button by its qtspyName property and returns null if the panel has none with that role.
KSvgPushButton *panelButton(QWidget *panel, const QString &role)
{
    for (KSvgPushButton *button : panel->findChildren<KSvgPushButton *>()) {
        if (button->property("qtspyName").toString() == role)
            return button;
    }
    return nullptr;
}

} // namespace

// The function panel's upload button and album picker, clicked, move pictures of the disk into
// the cloud through the real cloud manager, the staged cloud client and the album service.
class TestPanelCloud : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: the resources are registered before the style is built, the helper
    // services are installed before the cloud world starts, and the adapter comes last because the
    // manager it needs is taken from the started world.
    void initTestCase()
    {
        registerBuiltinResources();
        setDpiScaleFactorOverride(1.0);
        // The style host is current only while PhotoStyle is being constructed, and is withdrawn
        // right after. QApplication takes ownership of the style.
        PhotoStyleHost::setCurrent(&m_styleHost);
        QApplication::setStyle(new PhotoStyle);
        PhotoStyleHost::setCurrent(nullptr);
        m_shell.hasRegistry = true;
        m_shell.filters = QStringList { QStringLiteral("*.png") };
        HelperServices services;
        services.shell = &m_shell;
        HelperServices::install(services);
        QVERIFY(m_world.start());
        m_cloud = std::make_unique<ManagerCloud>(*m_world.manager);
    }
    // Installing an empty set removes the pointer to m_shell before the fixture, and the fake
    // shell with it, is destroyed.
    void cleanupTestCase() { HelperServices::install(HelperServices()); }

    // Two pictures of the disk uploaded from the panel are stored once each and recorded.
    void uploadButtonStoresThePictures()
    {
        // Filled before shownPanel(), which copies this selection into the panel's picture list.
        m_host.selected
            = QStringList { picture("red.png", Qt::red), picture("blue.png", Qt::blue) };
        auto panel = shownPanel();
        // Connected before the click, so a quick answer cannot be missed.
        QSignalSpy batches(m_world.manager.get(), &PvCloudMgr::fileBatchUploadSuccess);
        QTest::mouseClick(panelButton(panel.get(), "PvFuncGuideArea_UploadBtn"), Qt::LeftButton);
        QVERIFY(batches.wait(kWaitMs));
        // One signal covers the batch: the account name and the count of 2, not one signal for
        // each picture.
        QCOMPARE(batches.first(), QVariantList({ "ann", 2 }));
        for (const QString &name : QStringList { "red.png", "blue.png" }) {
            // Exactly one id per name shows that the picture arrived and was not uploaded twice.
            QCOMPARE(m_world.cloudIdsNamed(name).size(), 1);
            QVERIFY(CloudClientWorld::recorded(m_folder.filePath(name)));
        }
    }

    // Two pictures of the disk given to an album through the panel's picker join it.
    void albumPickerAddsThePictures()
    {
        const qint64 albumId = m_world.newAlbum("Garden");
        QVERIFY(albumId > 0);
        // The fake host does not ask the cloud for albums, so the album just created there is
        // described by hand, with its real id, for the picker to offer.
        Album_Lists_Item_Result garden;
        garden.albumid = albumId;
        garden.name = QStringLiteral("Garden");
        m_host.albums = { garden };
        m_host.selected
            = QStringList { picture("green.png", Qt::green), picture("yellow.png", Qt::yellow) };
        auto panel = shownPanel();
        QTest::mouseClick(panelButton(panel.get(), "PvFuncGuideArea_AddToAlbumBtn"),
                          Qt::LeftButton);
        PvAddToAblumMenu *menu = panel->albumMenu();
        QVERIFY(menu);
        // The picker need not be visible as soon as the click returns, so its state is polled
        // until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kWaitMs);
        PvAlbumLabel *entry = nullptr;
        for (PvAlbumLabel *label : menu->findChildren<PvAlbumLabel *>()) {
            // Matched by album id, which ties the clicked entry to the album counted at the end.
            if (label->albumId() == albumId)
                entry = label;
        }
        QVERIFY(entry);
        QSignalSpy added(m_world.manager.get(), kAlbumAdded);
        QTest::mouseClick(entry, Qt::LeftButton);
        QVERIFY(added.wait(kWaitMs));
        // The signal is also the report of a failure, so its arrival is not enough; the first
        // argument has to be true.
        QCOMPARE(added.first().at(0).toBool(), true);
        QCOMPARE(m_world.albumCount(albumId), 2);
    }

private:
    // Each call uses another colour, so the files differ in content as well as in name. A failed
    // save yields an empty path.
    QString picture(const QString &name, const QColor &colour)
    {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.filePath(name);
        return image.save(path, "PNG") ? path : QString();
    }
    // Needs m_cloud from initTestCase() and a filled m_host.selected. The panel is given the
    // selection as picture records, matching what the host reports, and the caller owns the
    // returned panel.
    std::unique_ptr<PvFuncGuideArea> shownPanel()
    {
        auto panel = std::make_unique<PvFuncGuideArea>(
            FuncGuideServices { m_host, *m_cloud, m_files, m_settings }, nullptr);
        panel->setFolder(QString());
        std::vector<FuncGuidePictureInfo> pictures;
        for (const QString &path : qAsConst(m_host.selected)) {
            FuncGuidePictureInfo info;
            info.path = path;
            pictures.push_back(info);
        }
        panel->setPictures(pictures, false);
        panel->show();
        // Only a warning, because QVERIFY contains a plain return and cannot be used in a function
        // that returns a value.
        if (!QTest::qWaitForWindowExposed(panel.get()))
            qWarning("the panel was not shown");
        return panel;
    }

    CloudClientWorld m_world;
    PlainStyleHost m_styleHost;
    FakeShell m_shell;
    FakeFuncGuideHost m_host;
    std::unique_ptr<ManagerCloud> m_cloud;
    FakeLocalFiles m_files;
    // Must stay ahead of m_settings, which is initialised from it.
    platform::FakeSettingsStore m_store;
    PSettings m_settings { m_store };
    QTemporaryDir m_folder;
};

// QTEST_MAIN would create a plain QApplication, so main is written out to use KCoreApplication. It
// is created before the fixture and destroyed after it, since the fixture's members may depend on
// a running application.
int main(int argc, char **argv)
{
    KCoreApplication app(argc, argv, "photo", "Vedevu", QString(), false);
    TestPanelCloud test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelcloud.moc"
