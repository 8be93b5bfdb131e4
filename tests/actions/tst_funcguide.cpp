/*
 * Drives the function panel, its picture facts, the album picker and the background size reader as
 * real widgets, with fakes standing in for the host, cloud, file and settings services. A typical
 * test fills the fakes, builds a widget through services(), feeds it pictures or clicks, then
 * reads back labels, buttons and the calls the fakes recorded. The widgets and the test work on
 * the same fake objects, so a fake changed after construction still steers the widget. Style,
 * shell and size source are installed once for the run, while init() renews the host and cloud
 * fakes before each test.
 */
#include "actions/panel/PhotoSizeGetMgr.h"
#include "actions/panel/PvAddToAblumMenu.h"
#include "actions/panel/PvAlbumLabel.h"
#include "actions/panel/PvAlbumsWidget.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "actions/panel/PvPictureInfoLabel.h"
#include "actions/panel/PvPictureInfoWidget.h"
#include "foundation/services/HelperServices.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/UnderLinePushButton.h"
#include "support/FuncGuideFakes.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/skin/support/PlainStyleHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

// QTest stores column values by meta type, so the vector type is declared here, at global scope,
// before modes_data() and QFETCH use it.
Q_DECLARE_METATYPE(std::vector<bool>)

namespace {

// Upper limit in milliseconds for waits on threads and windows; a wait ends as soon as its
// condition holds, so a passing run does not spend it.
constexpr int kWaitMs = 5000;

// One colour all over, so a pixel sampled from a card does not depend on how the picture was
// scaled or cropped; a darker tone must come from something painted over it.
QImage flatPicture(const QColor &colour)
{
    // A new QImage holds undefined pixels until fill() sets them.
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Sets only path, upload state and thumbnail. Dimensions, file size and dates keep the struct's
// defaults until a test assigns them, and the default null image stands for a picture without a
// thumbnail.
FuncGuidePictureInfo picture(const QString &path, bool uploaded, const QImage &image = QImage())
{
    FuncGuidePictureInfo info;
    info.path = path;
    info.uploaded = uploaded;
    info.image = image;
    return info;
}

// Searches the whole child tree for the first widget of this type whose dynamic property matches.
// Null means no such widget exists, which some tests assert; the callers that dereference the
// result at once rely on the role being present.
template<typename Widget> Widget *byRole(QWidget *root, const QString &role)
{
    for (Widget *child : root->findChildren<Widget *>()) {
        if (child->property("qtspyName").toString() == role)
            return child;
    }
    return nullptr;
}

Album_Lists_Item_Result album(qint64 id, const QString &name)
{
    Album_Lists_Item_Result entry;
    entry.albumid = id;
    entry.name = name;
    return entry;
}

// Makes the path exist with one byte of content, which is no decodable picture. The QFile
// destructor closes the file and so flushes the byte before the caller goes on.
void writeFile(const QString &path)
{
    QFile file(path);
    // QVERIFY returns from this helper only: the calling test is marked as failed but keeps
    // running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// The function panel beside the grid through its real widgets: modes, the thumbnail pile, the
// backup row, the picture facts with the background size reader, and the album picker.
class TestFuncGuide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBuiltinResources();
        // Pins the scale so that the pixel sizes expected below hold on any screen.
        setDpiScaleFactorOverride(1.0);
        // The host has to be current while PhotoStyle is constructed and set, and is withdrawn
        // straight afterwards. QApplication takes ownership of the style, but m_styleHost stays a
        // member of this object.
        PhotoStyleHost::setCurrent(&m_styleHost);
        QApplication::setStyle(new PhotoStyle);
        PhotoStyleHost::setCurrent(nullptr);
        m_shell.hasRegistry = true;
        m_shell.filters = QStringList { QStringLiteral("*.jpg"), QStringLiteral("*.png") };
        HelperServices services;
        // Only a pointer is handed over, so m_shell must outlive its use; cleanupTestCase()
        // installs empty services before the members are destroyed.
        services.shell = &m_shell;
        HelperServices::install(services);
        // Widgets that create their own reader get this source, which lets the info tests count
        // reads per path without touching real image files.
        PhotoSizeGetMgr::setDefaultSource(&m_programSource);
    }

    void cleanupTestCase() { HelperServices::install(HelperServices()); }

    // Runs before every test. The reads recorded by m_programSource, the settings and the
    // temporary folder are not reset and carry over from test to test.
    void init()
    {
        m_host = FakeFuncGuideHost();
        m_cloud = FakeFuncGuideCloud();
        m_files.backupAllowed = true;
    }

    // The mode follows from the number selected and from whether one of them is still local: 0 and
    // 1 for a single picture, 2 and 3 for several, 4 for none. The upload button appears only with
    // a local picture, and the album button is dropped inside a cloud album. An empty albumLook
    // marks the rows without that button.
    void modes_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<std::vector<bool>>("uploaded");
        QTest::addColumn<bool>("inCloudAlbum");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("albumLook");

        const QString upload = QStringLiteral("PvFuncGuideArea_UploadBtn");
        const QString add = QStringLiteral("PvFuncGuideArea_AddToAlbumBtn");
        const QString edit = QStringLiteral("PvFuncGuideArea_EditBtn");
        const QString print = QStringLiteral("PvFuncGuideArea_PrintBtn");
        QTest::newRow("one local")
            << 1 << std::vector<bool> { false } << false << 0
            << QStringList { upload, add, edit, print } << QStringLiteral("PvNewTipsLeftBtn");
        QTest::newRow("one uploaded")
            << 1 << std::vector<bool> { true } << false << 1 << QStringList { add, edit, print }
            << QStringLiteral("PvNewTipsRightBtn");
        QTest::newRow("two, one local")
            << 2 << std::vector<bool> { true, false } << false << 2
            << QStringList { upload, add, edit, print } << QStringLiteral("PvNewTipsLeftBtn");
        QTest::newRow("two uploaded")
            << 2 << std::vector<bool> { true, true } << false << 3
            << QStringList { add, edit, print } << QStringLiteral("PvNewTipsRightBtn");
        QTest::newRow("uploaded in an album") << 2 << std::vector<bool> { true, true } << true << 3
                                              << QStringList { edit, print } << QString();
        QTest::newRow("local in an album") << 1 << std::vector<bool> { false } << true << 0
                                           << QStringList { upload, edit, print } << QString();
        // One picture is still passed to the panel here; mode 4 comes from the empty selection,
        // not from an empty picture list.
        QTest::newRow("nothing selected")
            << 0 << std::vector<bool> { false } << false << 4 << QStringList() << QString();
    }

    void modes()
    {
        QFETCH(int, selected);
        QFETCH(std::vector<bool>, uploaded);
        QFETCH(bool, inCloudAlbum);
        QFETCH(int, mode);
        QFETCH(QStringList, buttons);
        QFETCH(QString, albumLook);

        std::vector<FuncGuidePictureInfo> pictures;
        for (size_t index = 0; index < uploaded.size(); ++index) {
            pictures.push_back(picture(QString::number(index + 1), uploaded[index]));
            // The first pictures form the selection: with selected 0 and one picture, path "1"
            // reaches the panel but not the host's selection.
            if (int(index) < selected)
                m_host.selected << pictures.back().path;
        }
        auto panel = makePanel();
        panel->setFolder(QString());
        panel->setPictures(pictures, inCloudAlbum);

        QCOMPARE(panel->mode(), mode);
        QStringList present;
        for (KSvgPushButton *button : panel->findChildren<KSvgPushButton *>()) {
            const QString role = button->property("qtspyName").toString();
            // The backup button belongs to the folder row and does not depend on the mode, so it
            // is left out of the comparison.
            if (role != QLatin1String("PvFuncGuideArea_BackupBtn")
                && role.startsWith(QLatin1String("PvFuncGuideArea_")))
                present << role;
        }
        // findChildren() follows the widget tree, not the order in the table, so both lists are
        // sorted before they are compared.
        present.sort();
        buttons.sort();
        QCOMPARE(present, buttons);
        auto *addButton = byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_AddToAlbumBtn");
        // In the rows with an empty look addButton is null, so this check also guards the
        // dereference.
        if (!albumLook.isEmpty())
            QCOMPARE(addButton->skinOption(),
                     skin::findOption(&m_styleHost.root, albumLook.toLatin1()));
        if (mode == 2 || mode == 3) {
            QCOMPARE(byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_EditBtn")->text(),
                     QStringLiteral("batch edit"));
            QCOMPARE(byRole<QLabel>(panel.get(), "PvFuncGuideArea_SelectedNumLabel")->text(),
                     QStringLiteral("selected %1").arg(selected));
        }
    }

    // A second call in the same mode renews only texts; refresh() rebuilds without the album.
    void sameModeKeepsButtonsAndRefreshRebuilds()
    {
        m_host.selected = QStringList { "1", "2" };
        auto panel = makePanel();
        panel->setFolder(QString());
        panel->setPictures({ picture("1", true), picture("2", true) }, true);
        QVERIFY(!byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_AddToAlbumBtn"));
        m_host.selected = QStringList { "1", "2", "3" };
        // Still several pictures, all uploaded, so the mode stays 3. The album flag has changed to
        // false, yet the album button stays away until refresh() while the count already reads 3.
        panel->setPictures({ picture("1", true), picture("2", true), picture("3", true) }, false);
        QVERIFY(!byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_AddToAlbumBtn"));
        QCOMPARE(byRole<QLabel>(panel.get(), "PvFuncGuideArea_SelectedNumLabel")->text(),
                 QStringLiteral("selected 3"));
        panel->refresh();
        QVERIFY(byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_AddToAlbumBtn"));
    }

    // The displayed count stops at 500 by both routes: 700 selected pictures passed to
    // setPictures(), and a count of 650 given directly to setSelectedCount().
    void selectionCapsAt500()
    {
        std::vector<FuncGuidePictureInfo> pictures;
        for (int n = 0; n < 700; ++n) {
            pictures.push_back(picture(QString::number(n + 1), false));
            m_host.selected << pictures.back().path;
        }
        auto panel = makePanel();
        panel->setFolder(QString());
        panel->setPictures(pictures, false);
        QCOMPARE(byRole<QLabel>(panel.get(), "PvFuncGuideArea_SelectedNumLabel")->text(),
                 QStringLiteral("selected 500"));
        panel->setSelectedCount(true, 650);
        QCOMPARE(byRole<QLabel>(panel.get(), "PvFuncGuideArea_SelectedNumLabel")->text(),
                 QStringLiteral("selected 500"));
    }

    // nullIndex names the picture that gets no thumbnail; -1 matches none. Of five pictures only
    // the last three make cards, and a missing thumbnail is not replaced by an earlier picture, so
    // three with the middle one missing give two cards.
    void pile_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("nullIndex");
        // The card pixels sampled at the pile's centre: only the top card is unveiled.
        QTest::addColumn<int>("cards");
        QTest::newRow("one") << 1 << -1 << 1;
        QTest::newRow("two") << 2 << -1 << 2;
        QTest::newRow("three") << 3 << -1 << 3;
        QTest::newRow("five") << 5 << -1 << 3;
        QTest::newRow("three, middle without thumbnail") << 3 << 1 << 2;
    }

    void pile()
    {
        QFETCH(int, checked);
        QFETCH(int, nullIndex);
        QFETCH(int, cards);

        std::vector<FuncGuidePictureInfo> pictures;
        for (int n = 0; n < checked; ++n) {
            // Every thumbnail is white, so the top card's centre must stay pure white and a veiled
            // one must be darker.
            const QImage image = n == nullIndex ? QImage() : flatPicture(Qt::white);
            pictures.push_back(picture(QString::number(n + 1), false, image));
            m_host.selected << pictures.back().path;
        }
        auto panel = makePanel();
        panel->setFolder(QString());
        panel->setPictures(pictures, false);
        const std::vector<QImage> &pile = panel->thumbnails();
        QCOMPARE(int(pile.size()), cards);

        // Which pictures made the pile, with their angles and veils.
        std::vector<int> used;
        // Rebuilds the expected choice: for five pictures the loop starts at 2 and takes 2, 3 and
        // 4; for two the max keeps the start at 0. Skipping nullIndex keeps used in step with the
        // pile.
        for (int index = std::max(checked - 3, 0); index < checked; ++index) {
            if (index != nullIndex)
                used.push_back(index);
        }
        for (size_t card = 0; card < pile.size(); ++card) {
            const int index = used[card];
            const bool top = index == checked - 1;
            // The angle hangs on the picture's place in the selection, not on the card's place in
            // the pile. For five pictures, indices 2, 3 and 4 get 0, -10 and -5 degrees. With the
            // middle of three missing, the remaining cards keep 0 and -5.
            qreal angle = 0;
            if (checked == 2)
                angle = index == 0 ? 0 : -10;
            else if (checked >= 3)
                angle = index == checked - 3 ? 0 : (index == checked - 2 ? -10 : -5);
            // A turned card has a larger bounding box, so the image size alone reveals the angle.
            QCOMPARE(pile[card].size(), rotatedSize(angle));
            const QColor centre = pile[card].pixelColor(pile[card].rect().center());
            if (top)
                QCOMPARE(centre.rgb(), QColor(Qt::white).rgb());
            else
                QVERIFY2(centre.red() < 255, "the lower cards are veiled");
        }

        panel->resize(panel->width(), 600);
        // grab() renders the panel without showing it, so this checks that the pile is really
        // painted and not just computed.
        const QImage shown = panel->grab().toImage();
        QCOMPARE(shown.pixelColor(10 + 91, 4 + 91).rgb(), QColor(Qt::white).rgb());
    }

    void backupRow()
    {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // The desktop folder may not exist on a test machine; mkpath() also succeeds when it is
        // already there.
        QVERIFY(QDir().mkpath(desktop));
        auto panel = makePanel();
        panel->setFolder(desktop);
        auto *text = panel->findChild<QTextBrowser *>();
        auto *toggle = byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_BackupBtn");
        QVERIFY(text && toggle);
        QCOMPARE(byRole<QLabel>(panel.get(), "PvFuncGuideArea_FolderNameLabel")->text(),
                 QStringLiteral("desktop"));
        QCOMPARE(text->toPlainText(), QStringLiteral("open desktop backup"));
        QVERIFY(!text->isHidden() && !toggle->isHidden());

        // The first click starts from backup off, so the cloud is asked for true. The text then
        // offers the opposite action, and the button's "backup" property holds the state reached.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(m_cloud.backupSwitches.size(), 1);
        QCOMPARE(m_cloud.backupSwitches[0], qMakePair(desktop, true));
        QCOMPARE(text->toPlainText(), QStringLiteral("close desktop backup"));
        QCOMPARE(toggle->property("backup").toBool(), true);
        QCOMPARE(m_host.events, QStringList { "whole/open autobackup" });

        // A refused switch still reaches the cloud, but the panel shows a tip and keeps both the
        // old state and the old text.
        m_cloud.backupResult = 5;
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(m_host.tips, QStringList { "unSupport to cloud" });
        QCOMPARE(toggle->property("backup").toBool(), true);
        QCOMPARE(text->toPlainText(), QStringLiteral("close desktop backup"));

        // Without agreement the click must stop before the cloud: the two recorded calls are the
        // successful one and the refused one.
        m_host.agreement = false;
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(m_cloud.backupSwitches.size(), 2);

        // A state report counts only for the folder on show. One for a subfolder is ignored, one
        // for the folder itself updates button and text without a click.
        panel->updateBackupState(desktop + QStringLiteral("/other"), false);
        QCOMPARE(toggle->property("backup").toBool(), true);
        panel->updateBackupState(desktop, false);
        QCOMPARE(toggle->property("backup").toBool(), false);
        QCOMPARE(text->toPlainText(), QStringLiteral("open desktop backup"));
    }

    void backupRowHiddenWhereNotAllowed()
    {
        // Must be set before setFolder(), which decides whether the row shows; init() turns it
        // back on for the next test.
        m_files.backupAllowed = false;
        auto panel = makePanel();
        panel->setFolder(m_folder.path());
        QVERIFY(panel->findChild<QTextBrowser *>()->isHidden());
        // The folder label carries the full path as its tooltip even when the backup row is
        // hidden.
        QCOMPARE(byRole<QLabel>(panel.get(), "PvFuncGuideArea_FolderNameLabel")->toolTip(),
                 m_folder.path());
    }

    void pictureCount()
    {
        auto panel = makePanel();
        panel->setFolder(QString());
        // A negative count hides the label, while 0 is a real count and is shown.
        panel->setPictureCount(-1);
        auto *label = byRole<QLabel>(panel.get(), "PvFuncGuideArea_FolderNameLabel");
        QVERIFY(label->isHidden());
        m_host.count = 0;
        panel->setPictureCount(0);
        // Looked up again because the panel may build new widgets for the count, which would leave
        // the earlier pointer dangling.
        label = byRole<QLabel>(panel.get(), "PvFuncGuideArea_FolderNameLabel");
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("total is 0"));
        QCOMPARE(panel->mode(), int(PvFuncGuideArea::CountOnly));
    }

    void infoKnownSize()
    {
        PvPictureInfoWidget block(services(), nullptr);
        FuncGuidePictureInfo info = picture(m_folder.filePath("a.jpg"), false);
        writeFile(info.path);
        // With width and height given there is nothing to measure, so the reader must not be
        // asked. The volume row counts in units of 1024: 2048 bytes read as 2K.
        info.width = 4000;
        info.height = 3000;
        info.fileSize = 2048;
        block.setInfo(info, true);
        QCOMPARE(block.sizeRow()->valueButton()->text(), QStringLiteral("4000*3000px"));
        QCOMPARE(block.volumeRow()->valueButton()->text(), QStringLiteral("2K"));
        QCOMPARE(block.nameLabel()->text(), QStringLiteral("a.jpg"));
        // Runs the events already queued, so that a deferred request would get its chance before
        // the check.
        QTest::qWait(0);
        QVERIFY(!m_programSource.reads().contains(info.path));
    }

    void infoReadsUnknownSize()
    {
        PvPictureInfoWidget block(services(), nullptr);
        FuncGuidePictureInfo info = picture(m_folder.filePath("unknown.jpg"), false);
        writeFile(info.path);
        // Width and height stay unset: the size row first shows "-" and a background read fills it
        // in.
        info.fileSize = 10;
        // The source is shared by the whole run, so only the growth of the count is meaningful.
        const int before = m_programSource.reads().count(info.path);
        block.setInfo(info, true);
        QCOMPARE(block.sizeRow()->valueButton()->text(), QStringLiteral("-"));
        // The fake derives a size from the path alone: ten times its length wide and its length
        // high. A path of 30 characters gives 300*30px.
        const QSize expected(info.path.size() * 10, info.path.size());
        const QString text = QStringLiteral("%1*%2px").arg(expected.width()).arg(expected.height());
        // The result comes from a background read, so the event loop must run before the text can
        // change.
        QTRY_COMPARE_WITH_TIMEOUT(block.sizeRow()->valueButton()->text(), text, kWaitMs);
        QCOMPARE(m_programSource.reads().count(info.path), before + 1);

        // The second call for the same path has to show the size at once, without falling back to
        // "-" and waiting.
        block.setInfo(info, true);
        QCOMPARE(block.sizeRow()->valueButton()->text(), text);
    }

    void infoRowsShrinkAndGrow()
    {
        PvPictureInfoWidget block(services(), nullptr);
        FuncGuidePictureInfo local = picture(m_folder.filePath("rows.jpg"), false);
        local.width = 10;
        local.height = 10;
        local.fileSize = 100;
        block.setInfo(local, false);
        const int full = block.height();
        // What one row takes from the block: its hint plus 6 pixels of spacing. Each hidden row
        // must shorten the block by exactly this much.
        const int rowShare = block.sizeRow()->sizeHint().height() + 6;

        // A numeric path stands for a cloud picture. Having no dimensions it loses the size row,
        // and with a file size of 0 the volume row goes too, for two shares in all. Going back to
        // the local picture must restore the full height.
        FuncGuidePictureInfo cloud = picture(QStringLiteral("1234567890123"), true);
        cloud.fileSize = 100;
        block.setInfo(cloud, true);
        QVERIFY(block.sizeRow()->isHidden());
        QCOMPARE(block.height(), full - rowShare);
        cloud.fileSize = 0;
        block.setInfo(cloud, true);
        QCOMPARE(block.height(), full - 2 * rowShare);
        block.setInfo(local, false);
        QCOMPARE(block.height(), full);
        QVERIFY(!block.sizeRow()->isHidden());
    }

    void infoClicks()
    {
        PvPictureInfoWidget block(services(), nullptr);
        FuncGuidePictureInfo info = picture(m_folder.filePath("click.jpg"), false);
        info.width = 10;
        info.height = 10;
        info.fileSize = 100;
        info.createdDate = QStringLiteral("2020-01-02");
        block.setInfo(info, false);
        block.show();
        QVERIFY(QTest::qWaitForWindowExposed(&block));
        QSignalSpy clicks(&block, &PvPictureInfoWidget::funcClicked);
        QTest::mouseClick(block.sizeRow()->valueButton(), Qt::LeftButton);
        QTest::mouseClick(block.volumeRow()->valueButton(), Qt::LeftButton);
        QTest::mouseClick(block.timeRow()->valueButton(), Qt::LeftButton);
        // Three clicks but two signals: the time row only displays its value. Each signal carries
        // a tool name and an event name, which the panel turns into calls on the host.
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(clicks[0], (QVariantList { "Pic Resize2", "resize" }));
        QCOMPARE(clicks[1], (QVariantList { "Pic Compress", "zip" }));
        QCOMPARE(block.timeRow()->valueButton()->text(), QStringLiteral("2020-01-02"));
    }

    // Clicking the size in the panel opens the resize tool on the selection.
    void panelOpensTools()
    {
        m_host.selected = QStringList { m_folder.filePath("tool.jpg") };
        FuncGuidePictureInfo info = picture(m_host.selected[0], false);
        info.width = 5;
        info.height = 5;
        info.fileSize = 9;
        auto panel = makePanel();
        panel->setFolder(QString());
        panel->setPictures({ info }, false);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QTest::mouseClick(panel->pictureInfo()->sizeRow()->valueButton(), Qt::LeftButton);
        QTest::mouseClick(byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_PrintBtn"),
                          Qt::LeftButton);
        QTest::mouseClick(byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_UploadBtn"),
                          Qt::LeftButton);
        // Only the size and print clicks open tools. The upload click goes to the cloud with the
        // selected paths, yet all three leave an event, in the order of the clicks.
        QCOMPARE(m_host.tools, (QStringList { "Pic Resize2/album_func", "PhotoPrint/album_func" }));
        QCOMPARE(m_host.events, (QStringList { "whole/resize", "whole/print", "whole/backup" }));
        QCOMPARE(m_cloud.uploads, (QVector<QStringList> { m_host.selected }));
    }

    void readerCoalesces()
    {
        BlockingSizeSource source;
        // Each read now waits for a release, which lets the test hold the reader in the middle of
        // a read.
        source.blocking = true;
        PhotoSizeGetMgr reader(source);
        QSignalSpy finished(&reader, &PhotoSizeGetMgr::sigFinished);
        reader.request(QStringLiteral("/a.jpg"));
        // Waits until the read of "/a.jpg" has begun; otherwise the requests below could replace
        // it before it started.
        QVERIFY(source.started.tryAcquire(1, kWaitMs));
        // While a read runs, asking again for the same path adds nothing and only the newest other
        // path is kept. "/c.jpg" displaces "/b.jpg" and its repeat is dropped, so two reads serve
        // five requests.
        reader.request(QStringLiteral("/a.jpg"));
        reader.request(QStringLiteral("/b.jpg"));
        reader.request(QStringLiteral("/c.jpg"));
        reader.request(QStringLiteral("/c.jpg"));
        source.release.release();
        QVERIFY(source.started.tryAcquire(1, kWaitMs));
        source.release.release();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWaitMs);
        QCOMPARE(source.reads(), (QStringList { "/a.jpg", "/c.jpg" }));
        QCOMPARE(finished[1][0].toString(), QStringLiteral("/c.jpg"));
        // "/c.jpg" has six characters, so the fake reports 60 by 6.
        QCOMPARE(finished[1][1].toSize(), QSize(60, 6));
    }

    void readerGoesOnAfterUndecodable()
    {
        BlockingSizeSource source;
        PhotoSizeGetMgr reader(source);
        QSignalSpy finished(&reader, &PhotoSizeGetMgr::sigFinished);
        reader.request(QStringLiteral("/bad.broken"));
        // The bad read must have begun before the next request, or "/good.jpg" would simply take
        // its place. A path that yields no size sends no signal, hence one signal for two reads.
        QVERIFY(source.started.tryAcquire(1, kWaitMs));
        reader.request(QStringLiteral("/good.jpg"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
        QCOMPARE(finished[0][0].toString(), QStringLiteral("/good.jpg"));
        QCOMPARE(source.reads(), (QStringList { "/bad.broken", "/good.jpg" }));
    }

    // With no albums only the create entry remains. Six no longer fit: the height stops at 205 and
    // the scroll bar takes 12 pixels from the entries, 148 down to 136.
    void pickerSizes_data()
    {
        QTest::addColumn<int>("albums");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("entryWidth");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("none") << 0 << 32 << 148 << false;
        QTest::newRow("three") << 3 << 137 << 148 << false;
        QTest::newRow("six") << 6 << 205 << 136 << true;
    }

    void pickerSizes()
    {
        QFETCH(int, albums);
        QFETCH(int, height);
        QFETCH(int, entryWidth);
        QFETCH(bool, scrollBar);
        PvAlbumsWidget list(services(), nullptr);
        // A first list of two shows that setAlbums() replaces the entries and does not append. No
        // events run before the labels are counted, so the old ones must leave the tree at once.
        list.setAlbums({ album(1, "first"), album(2, "second") });
        std::vector<Album_Lists_Item_Result> entries;
        for (int n = 0; n < albums; ++n)
            entries.push_back(album(n + 1, QStringLiteral("album %1").arg(n + 1)));
        list.setAlbums(entries);
        QCOMPARE(list.height(), height);
        QCOMPARE(list.separator() != nullptr, albums > 0);
        QCOMPARE(int(list.albumIds().size()), albums);
        const auto labels = list.findChildren<PvAlbumLabel *>();
        // The entry for creating an album is a PvAlbumLabel too, hence one more than the albums.
        QCOMPARE(labels.size(), albums + 1);
        for (PvAlbumLabel *label : labels) {
            if (label != list.createEntry())
                QCOMPARE(label->width(), entryWidth);
        }
        // The list is never shown, so isVisible() would be false in every row; isHidden() tells
        // whether the bar was hidden explicitly.
        QCOMPARE(!list.scrollArea()->verticalScrollBar()->isHidden(), scrollBar);
    }

    void pickerAddsToAlbum()
    {
        const QString a = m_folder.filePath("one.jpg");
        const QString b = m_folder.filePath("two.jpg");
        writeFile(a);
        writeFile(b);
        // Two existing files, one numeric cloud id and one path that is neither. The id is 2^53 +
        // 1, which a double cannot hold, so a detour through floating point would show as ...992.
        m_host.selected
            = QStringList { a, QStringLiteral("9007199254740993"), b, QStringLiteral("gone") };
        m_host.albums = { album(7, "holiday") };
        m_host.count = 4;
        auto panel = makeSelectionPanel();
        auto *addButton = byRole<KSvgPushButton>(panel.get(), "PvFuncGuideArea_AddToAlbumBtn");
        QTest::mouseClick(addButton, Qt::LeftButton);
        PvAddToAblumMenu *menu = panel->albumMenu();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kWaitMs);
        QCOMPARE(menu->height(), 137 - 100 + 32 + 22);
        PvAlbumLabel *entry = nullptr;
        // The create entry has the same type, so the album is found by its id.
        for (PvAlbumLabel *label : menu->findChildren<PvAlbumLabel *>()) {
            if (label->albumId() == 7)
                entry = label;
        }
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        // The selection is split: existing files go out as one local add in their order, numbers
        // as one add by id, and "gone" appears in neither. The menu closes afterwards.
        QCOMPARE(m_cloud.localAdds.size(), 1);
        QCOMPARE(m_cloud.localAdds[0], qMakePair(qint64(7), QStringList { a, b }));
        QCOMPARE(m_cloud.idAdds.size(), 1);
        QCOMPARE(m_cloud.idAdds[0], qMakePair(qint64(7), QList<qint64> { 9007199254740993LL }));
        QVERIFY(!menu->isVisible());
        QVERIFY(m_host.events.contains("whole/add"));
    }

    void pickerEdgeCases()
    {
        PvAddToAblumMenu menu(services(), nullptr);
        menu.popup(QPoint(0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), kWaitMs);
        m_host.selected.clear();
        // Calls the slot directly to reach cases a click does not easily produce. An empty
        // selection or a refused agreement leaves the menu open, album id 0 closes it, and none of
        // the three calls adds anything to an album.
        menu.onAlbumClicked(3);
        QVERIFY2(menu.isVisible(), "no selection leaves the menu open");
        m_host.selected = QStringList { QStringLiteral("12") };
        m_host.agreement = false;
        menu.onAlbumClicked(3);
        QVERIFY(menu.isVisible());
        m_host.agreement = true;
        menu.onAlbumClicked(0);
        QVERIFY(!menu.isVisible());
        QVERIFY(m_cloud.localAdds.isEmpty() && m_cloud.idAdds.isEmpty());
    }

    void pickerEntryHighlight()
    {
        PvAlbumLabel entry(QStringLiteral("a long album name that does not fit at all"),
                           *m_settings, nullptr);
        entry.show();
        QVERIFY(QTest::qWaitForWindowExposed(&entry));
        // The same pixel is sampled in each state, so only the background decides the result.
        const QColor idle = entry.grab().toImage().pixelColor(2, 16);
        // Enter and leave are sent by hand, so the test does not depend on where the real cursor
        // is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&entry, &enter);
        const QColor hovered = entry.grab().toImage().pixelColor(2, 16);
        QTest::mousePress(&entry, Qt::LeftButton);
        const QColor pressed = entry.grab().toImage().pixelColor(2, 16);
        QVERIFY(idle != hovered);
        QVERIFY(hovered != pressed);
        // No release comes before the leave event, so leaving must clear the pressed look as well
        // as the hover.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&entry, &leave);
        QCOMPARE(entry.grab().toImage().pixelColor(2, 16), idle);
        // U+2026 is the ellipsis: the label shows a shortened name and its tooltip keeps the whole
        // one.
        QVERIFY(entry.nameLabel()->text().contains(QChar(0x2026)));
        QCOMPARE(entry.nameLabel()->toolTip(), entry.name());
    }

private:
    // Builds a new bundle around the same members on each call, so several widgets in one test
    // share their fakes. The members must outlive every widget made from it.
    FuncGuideServices services() { return { m_host, m_cloud, m_files, *m_settings }; }

    // The panel has no parent, so the returned pointer is its only owner. It starts empty: tests
    // call setFolder() and then hand over pictures or a count.
    std::unique_ptr<PvFuncGuideArea> makePanel()
    {
        return std::make_unique<PvFuncGuideArea>(services(), nullptr);
    }

    // Expects m_host.selected to be filled beforehand, and enters each path as a local picture,
    // even a numeric one. The panel is shown because its menu and clicks need a real window.
    std::unique_ptr<PvFuncGuideArea> makeSelectionPanel()
    {
        auto panel = makePanel();
        panel->setFolder(QString());
        std::vector<FuncGuidePictureInfo> pictures;
        for (const QString &path : m_host.selected)
            pictures.push_back(picture(path, false));
        panel->setPictures(pictures, false);
        panel->show();
        // QVERIFY returns without a value and cannot be used in a function that returns one, so a
        // failure here only warns.
        if (!QTest::qWaitForWindowExposed(panel.get()))
            qWarning("the panel was not shown");
        return panel;
    }

    // Lets Qt rotate a blank card so that its rounding matches the pile's. At 0 degrees the size
    // stays 154 by 154; at -10 the bounding box grows to roughly 178 a side.
    static QSize rotatedSize(qreal angle)
    {
        QTransform rotation;
        rotation.rotate(angle);
        return QImage(154, 154, QImage::Format_ARGB32_Premultiplied)
            .transformed(rotation, Qt::SmoothTransformation)
            .size();
    }

    PlainStyleHost m_styleHost;
    FakeShell m_shell;
    BlockingSizeSource m_programSource;
    FakeFuncGuideHost m_host;
    FakeFuncGuideCloud m_cloud;
    FakeLocalFiles m_files;
    // Declared before m_settings, which is built on it; members are destroyed in reverse order, so
    // the store outlives the settings.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings = std::make_unique<PSettings>(m_store);
    QTemporaryDir m_folder;
};

// Creates the QApplication, then runs the private slots. The moc file is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestFuncGuide)
#include "tst_funcguide.moc"
