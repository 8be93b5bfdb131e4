/*
 * Drives the page shown in place of an empty picture list through its modes: which picture, text
 * and button it shows, which signal a click sends, which drags it takes and where a drop goes. The
 * cases share one temporary folder of pictures and look-alikes, and a fake shell that supplies the
 * picture name patterns. A drop travels from the mime data through the page to the fake route,
 * which names the target, and reaches the recording view by a queued call. The skin is shared too,
 * so it is reset after each case.
 */
#include "browser/dragdrop/PictureDropRoute.h"
#include "browser/overlays/PvNoImageLabel.h"
#include "foundation/settings/PSettings.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/OpacityPushButton.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/skin/StyleCanvas.h"
#include "tests/skin/support/SkinnedStyle.h"

#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <sys/stat.h>

namespace {

// The browsing view's side of a drop: it records every call of its invokable.
class RecordingView : public QObject
{
    Q_OBJECT

public:
    struct Call
    {
        QString target;
        QStringList paths;
    };
    QList<Call> calls;

    // The route hands the view out as a plain QObject, so the page has to call this by name
    // through the meta-object. The odd spelling and the parameter types are therefore part of the
    // contract: a change here would still compile, but the call would no longer arrive.
    Q_INVOKABLE void accecptDragFiles(const QString &target, const QStringList &paths)
    {
        calls.append({ target, paths });
    }
};

// Stands in for the source pane's state: the page asks it who receives a drop and what is being
// shown. The view is borrowed and has to outlive the page's use of it.
class FakeDropRoute : public PictureDropRoute
{
public:
    QObject *pictureDropView() const override { return view; }
    qint64 currentCloudAlbumId() const override { return albumId; }
    QString currentFolderPath() const override { return folder; }

    QObject *view = nullptr;
    // -1 means that no cloud album is shown and the folder is the target; 0 is already a cloud
    // target.
    qint64 albumId = -1;
    QString folder;
};

} // namespace

class TestEmptyPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void newPageLooksLikeModeTwo();
    void modes_data();
    void modes();
    void buttonSignalsByMode_data();
    void buttonSignalsByMode();
    void dragEnter_data();
    void dragEnter();
    void dropRouting_data();
    void dropRouting();
    void darkSkinRepaintsTextAndPicture();

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }
    std::unique_ptr<QMimeData> urlsOf(const QStringList &names) const;
    bool dragAccepted(PvNoImageLabel &page, const QStringList &names) const;

    QTemporaryDir m_folder;
    std::unique_ptr<SkinnedStyle> m_skin;
    FakeShell m_shell;
    // Declared after the shell it points to, so it is destroyed first and the services are not
    // left with a dead shell.
    std::unique_ptr<ScopedHelperServices> m_services;
};

void TestEmptyPage::initTestCase()
{
    m_skin = std::make_unique<SkinnedStyle>();
    m_shell.hasRegistry = true;
    // These patterns stand in for the system's list of picture types: a.jpg matches, notes.txt
    // does not.
    m_shell.filters = QStringList { "*.jpg", "*.png" };
    HelperServices services;
    services.shell = &m_shell;
    m_services = std::make_unique<ScopedHelperServices>(services);

    QVERIFY(m_folder.isValid());
    for (const char *name : { "a.jpg", "notes.txt" }) {
        QFile file(path(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte makes no readable image, so a.jpg can be accepted for its name and file type
        // but not for its content.
        file.write("x");
    }
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    // A folder and, below, a named pipe carry picture names. They match the patterns but are not
    // regular files, so a check of the name alone would let them in.
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("shots.jpg")));
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);
}

void TestEmptyPage::cleanupTestCase()
{
    // The services are taken down before the skin, in the reverse order of their setup.
    m_services.reset();
    m_skin.reset();
}

void TestEmptyPage::cleanup()
{
    // Runs after each case, also a failed one, so the dark skin set by the last case cannot leak
    // into another.
    m_skin->settings->setSkin(QString());
}

std::unique_ptr<QMimeData> TestEmptyPage::urlsOf(const QStringList &names) const
{
    QList<QUrl> urls;
    // A name with "://" is used as a whole URL; other names become file URLs below the test
    // folder, whether or not such a file exists.
    for (const QString &name : names)
        urls.append(name.contains(QLatin1String("://")) ? QUrl(name)
                                                        : QUrl::fromLocalFile(path(name)));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

bool TestEmptyPage::dragAccepted(PvNoImageLabel &page, const QStringList &names) const
{
    // The event keeps a bare pointer to the mime data, so the data has to live until the event has
    // been handled.
    const std::unique_ptr<QMimeData> data = urlsOf(names);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    // The event starts out refused, so an accepted one can only be the page's doing.
    enter.ignore();
    QApplication::sendEvent(&page, &enter);
    return enter.isAccepted();
}

void TestEmptyPage::newPageLooksLikeModeTwo()
{
    PvNoImageLabel page;
    // The mode reads 0 although the page looks as mode 2 does, with the create text and a button.
    // Setting mode 0 explicitly gives a different look, as the table of modes below shows.
    QCOMPARE(page.mode(), 0);
    QCOMPARE(page.textLabel()->text(), QStringLiteral("click to create your first ablum"));
    QCOMPARE(page.button()->text(), QStringLiteral("create ablum"));
    QVERIFY(!page.button()->isHidden());
    QVERIFY(!page.acceptDrops());
    QCOMPARE(page.pictureLabel()->size(), QSize(100, 100));
    QCOMPARE(page.button()->borderWidth(), 0);
    QCOMPARE(page.button()->cornerRadiusX(), 4.0);
    QCOMPARE(page.textLabel()->property("qtspyName").toString(),
             QStringLiteral("PvNoImageLabel_TextLabel"));
}

void TestEmptyPage::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<bool>("buttonShown");
    QTest::addColumn<bool>("drops");
    const QString none = "lumigrid/noimage";
    QTest::newRow("0") << 0 << none << "no picture"
                       << "create ablum" << false << false;
    // Modes 0 and 1 look the same; the difference is that mode 1 takes drops.
    QTest::newRow("1") << 1 << none << "no picture"
                       << "create ablum" << false << true;
    QTest::newRow("2") << 2 << none << "click to create your first ablum"
                       << "create ablum" << true << false;
    // Modes 2 and 3 both show the button, with different texts, but only mode 3 of the two takes
    // drops.
    QTest::newRow("3") << 3 << none << "no picture"
                       << "add photo" << true << true;
    QTest::newRow("4") << 4 << "lumigrid/networkFailed"
                       << "network faild"
                       << "create ablum" << false << false;
}

void TestEmptyPage::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    QFETCH(QString, buttonText);
    QFETCH(bool, buttonShown);
    QFETCH(bool, drops);
    QWidget window;
    // The window owns the page. It has to be shown, because isVisible() on the button is false as
    // long as a parent is hidden, whatever the mode has set.
    auto *page = new PvNoImageLabel(&window);
    window.resize(400, 300);
    page->resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->setMode(mode);
    QCOMPARE(page->mode(), mode);
    QCOMPARE(page->pictureName(), picture);
    QCOMPARE(page->textLabel()->text(), text);
    QCOMPARE(page->button()->text(), buttonText);
    QCOMPARE(page->button()->isVisible(), buttonShown);
    QCOMPARE(page->acceptDrops(), drops);
    // Both pictures exist, so the page never shows an empty square.
    QVERIFY(!page->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());

    // Any other mode is kept and changes nothing visible.
    page->setMode(9);
    // The number is stored even though the page has no look for it, so mode() alone does not tell
    // what is being shown.
    QCOMPARE(page->mode(), 9);
    QCOMPARE(page->textLabel()->text(), text);
    QCOMPARE(page->acceptDrops(), drops);
}

void TestEmptyPage::buttonSignalsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("created");
    QTest::addColumn<int>("added");
    QTest::newRow("2") << 2 << 1 << 0;
    QTest::newRow("3") << 3 << 0 << 1;
    // In the remaining modes the button is hidden and even a direct call of its slot has to stay
    // silent.
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 0 << 0;
    QTest::newRow("4") << 4 << 0 << 0;
}

void TestEmptyPage::buttonSignalsByMode()
{
    QFETCH(int, mode);
    QFETCH(int, created);
    QFETCH(int, added);
    QWidget window;
    auto *page = new PvNoImageLabel(&window);
    page->resize(400, 300);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->setMode(mode);
    // The spies are attached after the mode is set, so they count what the click causes and
    // nothing from the change of mode.
    QSignalSpy createSpy(page, &PvNoImageLabel::createCloudAlbum);
    QSignalSpy addSpy(page, &PvNoImageLabel::addPhotoToCloud);
    // A hidden button cannot be clicked as a user would, so the slot is called directly to prove
    // that the mode itself decides about the signal.
    if (page->button()->isVisible())
        QTest::mouseClick(page->button(), Qt::LeftButton);
    else
        page->onBtnClicked();
    QCOMPARE(createSpy.count(), created);
    QCOMPARE(addSpy.count(), added);
}

void TestEmptyPage::dragEnter_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("folder and text") << 1 << QStringList { "folder", "notes.txt" } << false;
    // One picture among the dragged items is enough; the others do not spoil the drag.
    QTest::newRow("picture and folder") << 1 << QStringList { "a.jpg", "folder" } << true;
    // The look-alike comes first, so the search has to go on past it instead of deciding on the
    // first matching name.
    QTest::newRow("folder named like a picture, then a picture")
        << 1 << QStringList { "shots.jpg", "a.jpg" } << true;
    QTest::newRow("cloud pictures") << 3 << QStringList { "a.jpg" } << true;
    // The page has taken drops in mode 1 just before, so these three rows show that changing the
    // mode switches them off again.
    QTest::newRow("mode 0 after 1") << 0 << QStringList { "a.jpg" } << false;
    QTest::newRow("mode 2 after 1") << 2 << QStringList { "a.jpg" } << false;
    QTest::newRow("mode 4 after 1") << 4 << QStringList { "a.jpg" } << false;
    QTest::newRow("remote picture") << 1 << QStringList { "http://example.org/a.jpg" } << false;
    QTest::newRow("pipe named like a picture") << 1 << QStringList { "pipe.jpg" } << false;
    // A missing file is refused while it is dragged in alone, yet the drop case below lets one
    // through beside a real picture: the drop's list is not checked for existence.
    QTest::newRow("missing picture") << 1 << QStringList { "missing.jpg" } << false;
}

void TestEmptyPage::dragEnter()
{
    QFETCH(int, mode);
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    PvNoImageLabel page;
    // Mode 1 first makes the page take drops, so a refusal in the row's own mode is not just the
    // state of a new page.
    page.setMode(1);
    page.setMode(mode);
    QCOMPARE(dragAccepted(page, names), accepted);
}

void TestEmptyPage::dropRouting_data()
{
    QTest::addColumn<qint64>("albumId");
    QTest::addColumn<QString>("target");
    QTest::newRow("album 7") << qint64(7) << "7";
    // Id 0 is a target of its own and must not be taken for "no album", which is -1.
    QTest::newRow("cloud pictures") << qint64(0) << "0";
    // This is 2 to the power of 53 plus 1, which a double cannot hold; an id passed through one
    // would end in 2 instead of 3.
    QTest::newRow("big album id") << qint64(9007199254740993LL) << "9007199254740993";
    QTest::newRow("local folder") << qint64(-1) << "/pictures/holiday";
}

void TestEmptyPage::dropRouting()
{
    QFETCH(qint64, albumId);
    QFETCH(QString, target);
    RecordingView view;
    FakeDropRoute route;
    route.view = &view;
    route.albumId = albumId;
    route.folder = QStringLiteral("/pictures/holiday");
    PvNoImageLabel page(nullptr, &route);
    page.setMode(1);

    // Of the five entries two travel on, a.jpg and missing.jpg. The folder, the text file and the
    // remote address are left out, and the order is kept.
    const std::unique_ptr<QMimeData> data
        = urlsOf({ "a.jpg", "folder", "notes.txt", "missing.jpg", "http://example.org/b.jpg" });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&page, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so the acceptance checked below has to come from the page's own handling of
    // the drop.
    drop.ignore();
    QApplication::sendEvent(&page, &drop);
    QVERIFY(drop.isAccepted());
    // Queued: nothing arrived while the drop was handled.
    QVERIFY(view.calls.isEmpty());
    // The wait runs the event loop, which is what delivers the queued call.
    QTRY_COMPARE(view.calls.size(), 1);
    QCOMPARE(view.calls.first().target, target);
    QCOMPARE(view.calls.first().paths, QStringList({ path("a.jpg"), path("missing.jpg") }));

    // Nothing that is a picture: refused, nothing travels.
    const std::unique_ptr<QMimeData> none = urlsOf({ "folder", "notes.txt" });
    QDropEvent refused(QPointF(10, 10), Qt::CopyAction, none.get(), Qt::LeftButton, Qt::NoModifier);
    refused.ignore();
    QApplication::sendEvent(&page, &refused);
    QVERIFY(!refused.isAccepted());
    // A wrongly queued call would be delivered here, so the count staying at 1 proves that none
    // was sent.
    QCoreApplication::processEvents();
    QCOMPARE(view.calls.size(), 1);
}

void TestEmptyPage::darkSkinRepaintsTextAndPicture()
{
    QWidget window;
    auto *page = new PvNoImageLabel(&window);
    page->resize(400, 300);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->setMode(1);
    QCOMPARE(page->textLabel()->styleSheet(), QStringLiteral("QLabel{color:#6D7582;}"));
    // Both pictures are brought to the same format with an alpha channel, so their opacity can be
    // compared pixel by pixel.
    const QImage light = page->pictureLabel()
                             ->pixmap(Qt::ReturnByValue)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    const QImage lightText = page->textLabel()->grab().toImage();

    m_skin->settings->setSkin(QStringLiteral("phantom"));
    // Changing the setting does not by itself reach this page in the test; the event tells it to
    // read the skin again and rebuild its text colour and picture.
    skin::KEvent skinChanged;
    QVERIFY(QApplication::sendEvent(page, &skinChanged));
    QCOMPARE(page->textLabel()->styleSheet(),
             QStringLiteral("QLabel{color:rgba(245, 249, 255, 60%);}"));
    // The drawn text is compared as well as the style sheet, to show that the new colour really
    // reaches the screen.
    QVERIFY(page->textLabel()->grab().toImage() != lightText);
    const QImage dark = page->pictureLabel()
                            ->pixmap(Qt::ReturnByValue)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32);
    int compared = 0;
    for (int y = 0; y < light.height(); ++y) {
        for (int x = 0; x < light.width(); ++x) {
            // Pixels that are partly transparent in the light picture, such as soft edges, have no
            // fixed value to expect in the dark one and are skipped.
            if (light.pixelColor(x, y).alpha() != 255)
                continue;
            // A fully opaque pixel has to fade from 255 to 217, about 85 percent; one step either
            // way is allowed for rounding.
            QVERIFY(qAbs(dark.pixelColor(x, y).alpha() - 217) <= 1);
            ++compared;
        }
    }
    // Without this the case would also pass on a picture with no opaque pixel, having compared
    // nothing.
    QVERIFY(compared > 0);
}

QTEST_MAIN(TestEmptyPage)
#include "tst_emptypage.moc"
