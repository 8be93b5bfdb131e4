/*
 * Checks the picture information window from the inside out: a single key and value row, the two
 * pages built from such rows, and the tabbed window around them. Tests write small picture files
 * to a temporary folder, wrap them with createImageWrapper, pass the wrapper to a page's
 * updateImageInfo and compare row texts by index. The control, app list and event recorder are
 * fakes shared through services(), so init() resets what they hold before each test. Window tests
 * open their window with shownWindow() and read the recorded events as ordered strings, clearing
 * the list before the step they examine.
 */
#include "actions/dialogs/DialogColours.h"
#include "actions/info/PicDetails.h"
#include "actions/info/PicInfoServices.h"
#include "actions/info/PicRoutine.h"
#include "actions/info/PvDetailsItem.h"
#include "actions/info/PvDetailsTabWidget.h"
#include "actions/info/PvPicInfoWidget.h"
#include "actions/info/PvTabPushButton.h"
#include "foundation/helpers/TextHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvTileToolBarTip.h"
#include "skin/widgets/PvTileToolLabel.h"
#include "support/PicInfoFakes.h"
#include "tests/image/support/PictureFixtures.h"
#include "tests/skin/StyleCanvas.h"
#include "tests/skin/support/SkinnedStyle.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Gives the text as displayed, which is a shortened form when the value is too wide for the label.
// Use wholeValue() where the full value matters.
QString rowText(PvDetailsItem *row)
{
    return row->valueLabel()->text();
}

// A row without a tip yields the same result as a tip with empty text, so an empty return means
// there is no elided value to recover.
QString tipText(PvDetailsItem *row)
{
    return row->valueLabel()->tip() ? row->valueLabel()->tip()->text() : QString();
}

// The value a row holds: the shown text, or the whole text its tip carries when it is elided.
QString wholeValue(PvDetailsItem *row)
{
    return tipText(row).isEmpty() ? rowText(row) : tipText(row);
}

// Collects the displayed texts in row order, so a test can compare a whole page at once and catch
// a value that lands in the wrong row.
QStringList rowTexts(const QList<PvDetailsItem *> &rows)
{
    QStringList texts;
    for (PvDetailsItem *row : rows)
        texts << rowText(row);
    return texts;
}

// The expected value for rowTexts() on blank rows. Qt treats a null QString and an empty one as
// equal, so it does not matter which of the two a label returns.
QStringList emptyTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString();
    return texts;
}

// Builds the exact style sheet string that a row's labels are expected to carry. The colour is
// looked up at the moment of the call, so the result belongs to the skin set at that time and must
// be computed after any setSkin().
QString styleColour(const char *property)
{
    return QStringLiteral("QLabel{color:%1}")
        .arg(colorToRgbaString(DialogColours::colour("ZqDialog", property)));
}

} // namespace

class TestPicInfo : public QObject
{
    Q_OBJECT

public:
    // m_pictures is built from m_formats and m_photoKit, so those two members must stay declared
    // above it: members are constructed in declaration order, whatever the initialiser list says.
    TestPicInfo()
        : m_pictures(m_formats, m_photoKit)
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void emptyValueKeepsValueAndTip();
    void valueWidth_data();
    void valueWidth();
    void clearingDropsTheTip();
    void commandButtonRunsItsCommandAndReportsOnce();
    void appButtonOnlyForListedEntries();
    void valueColourFollowsTheSkin();

    void exifValues_data();
    void exifValues();
    void noExifRecordLeavesFourteenEmptyRows();

    void generalPage_data();
    void generalPage();
    void datesFollowTheInterfaceLanguage();
    void generalPageButtonsByAppList();

    void windowEventSequence();
    void closeButtonAndEscape();
    void renameClickIsRecordedInsideTheWindow();
    void windowSizeAndBoldTab();

private:
    QString jpegWithTags(const QString &name, const ExifTags &tags);
    QSharedPointer<ImageWrapper> picture(const QString &path);
    // The language only affects how a page formats its dates in these tests; the default keeps
    // expected texts in en_US form whatever the machine's own locale is.
    PicInfoServices services(const QString &language = QStringLiteral("en_US"));
    std::unique_ptr<PvPicInfoWidget> shownWindow();

    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    ImageServices m_pictures;
    // Replaced in init(), which deletes the previous test's folder along with the pictures in it.
    // Paths must not be carried from one test to the next.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<SkinnedStyle> m_skin;
    FakePicInfoControl m_control;
    FakeAppList m_appList;
    RecordingPicInfoEvents m_events;
};

void TestPicInfo::initTestCase()
{
    m_skin = std::make_unique<SkinnedStyle>();
}

void TestPicInfo::cleanupTestCase()
{
    m_skin.reset();
}

// Runs before each test function and each data row. The skin, the recorded events, the selected
// picture and the started apps outlive a test because the fixture object is shared, so a value
// left by one test would otherwise show up in the next.
void TestPicInfo::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_skin->settings->setSkin(QString());
    m_events.events.clear();
    m_control.selected.reset();
    m_control.apps.started.clear();
    // The default list of installed entries. A test that needs fewer buttons overwrites it before
    // building its page.
    m_appList.names = QStringList { "Convert Format", "Pic Compress", "Pic Resize2" };
}

// Writes a 40 x 30 JPEG and adds the given tags to it. Empty tags skip writeExif altogether, which
// gives a picture to which no tag was added. Any failed write returns an empty path, which callers
// can test with isEmpty().
QString TestPicInfo::jpegWithTags(const QString &name, const ExifTags &tags)
{
    const QString file = m_folder->filePath(name);
    if (!writeBytes(file, encoded(cornerImage(40, 30), "jpg"))
        || (!tags.isEmpty() && !writeExif(file, tags)))
        return QString();
    return file;
}

QSharedPointer<ImageWrapper> TestPicInfo::picture(const QString &path)
{
    return createImageWrapper(m_pictures, path, true, 0);
}

PicInfoServices TestPicInfo::services(const QString &language)
{
    return PicInfoServices { m_control, m_appList, m_events, language };
}

// Returns null when the window is not exposed in time, and callers check that with QVERIFY. The
// check cannot be a QVERIFY in here, because that macro expands to a bare return and this function
// has a result. initView() comes before show(), so the window is set up before it appears.
std::unique_ptr<PvPicInfoWidget> TestPicInfo::shownWindow()
{
    auto window = std::make_unique<PvPicInfoWidget>(services(), nullptr);
    window->initView();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestPicInfo::emptyValueKeepsValueAndTip()
{
    PvDetailsItem row(QStringLiteral("PicName"), nullptr);
    row.resize(420, 32);
    row.show();
    // Two hundred wide letters cannot fit in a row of 420 pixels, so the value is elided and the
    // row gets a tip. That gives the test both a text and a tip that an empty value could wrongly
    // erase.
    const QString longValue(200, QLatin1Char('w'));
    row.setValue(longValue);
    const QString shown = rowText(&row);
    row.setValue(QString());
    QCOMPARE(rowText(&row), shown);
    QCOMPARE(tipText(&row), longValue);
}

// The two rows sit on either side of the limit: a text that fits exactly must stay whole, and a
// single missing pixel must be enough to elide it.
void TestPicInfo::valueWidth_data()
{
    QTest::addColumn<int>("extraPixels");
    QTest::addColumn<bool>("elided");
    QTest::newRow("exactly as wide as the label") << 0 << false;
    QTest::newRow("one pixel wider") << 1 << true;
}

void TestPicInfo::valueWidth()
{
    QFETCH(int, extraPixels);
    QFETCH(bool, elided);
    PvDetailsItem row(QStringLiteral("PicPath"), nullptr);
    row.resize(420, 32);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    // A value made to the label's width in pixels, then one pixel beyond it.
    const QString text = QStringLiteral("/home/user/pictures/holiday/2021/beach-at-dawn.jpg");
    const QFontMetrics metrics(row.valueLabel()->font());
    // The label is fitted to the text, not the text to the label. With extraPixels 0 the label is
    // as wide as the text; with 1 it is one pixel too narrow. The font is taken from the label
    // itself, since another font would give another width.
    row.valueLabel()->setFixedWidth(metrics.horizontalAdvance(text) - extraPixels);
    row.setValue(QStringLiteral("x"));
    row.setValue(text);
    if (!elided) {
        QCOMPARE(rowText(&row), text);
        QCOMPARE(tipText(&row), QString());
        return;
    }
    QVERIFY(rowText(&row) != text);
    // U+2026 is the ellipsis character. Together with the two checks below it shows that the cut
    // falls in the middle, so the start of the path and the file suffix both stay readable.
    QVERIFY(rowText(&row).contains(QChar(0x2026)));
    QVERIFY(rowText(&row).startsWith(QStringLiteral("/home")));
    QVERIFY(rowText(&row).endsWith(QStringLiteral(".jpg")));
    QCOMPARE(tipText(&row), text);
}

// Complements emptyValueKeepsValueAndTip: a row ignores an empty value, so a page given no picture
// must blank its rows by some other route than setValue() with an empty string. Otherwise the last
// picture's name and tip would stay on screen.
void TestPicInfo::clearingDropsTheTip()
{
    PicRoutine page(services(), nullptr);
    page.resize(420, 400);
    page.show();
    // The name has 120 letters plus the suffix, too long for the row, so it produces the tip that
    // has to disappear later.
    const QString name = QString(120, QLatin1Char('n')) + QStringLiteral(".jpg");
    const QString path = jpegWithTags(name, {});
    page.updateImageInfo(picture(path));
    QCOMPARE(tipText(page.nameRow()), name);
    page.updateImageInfo({});
    QCOMPARE(rowText(page.nameRow()), QString());
    QCOMPARE(tipText(page.nameRow()), QString());
}

// One click has to reach both listeners, the command and the row's own clicked signal, exactly
// once each. A count of 2 would mean the click is wired up twice.
void TestPicInfo::commandButtonRunsItsCommandAndReportsOnce()
{
    PvDetailsItem row(QStringLiteral("PicName"), &m_control.rename, QStringLiteral("Rename"),
                      nullptr);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy triggered(&m_control.rename, &PCommand::triggered);
    QSignalSpy clicked(&row, &PvDetailsItem::clicked);
    QVERIFY(row.button());
    QCOMPARE(row.button()->text(), QStringLiteral("Rename"));
    QCOMPARE(row.button()->property("qtspyName").toString(),
             QStringLiteral("PvDetailsItem_ToolBtn"));
    QTest::mouseClick(row.button(), Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(clicked.count(), 1);
}

void TestPicInfo::appButtonOnlyForListedEntries()
{
    // An entry that is not in the app list gives a row without any button, not a disabled one, so
    // code that uses button() has to allow for null.
    PvDetailsItem missing(QStringLiteral("PicType"), QStringLiteral("Not Listed"), m_appList,
                          &m_control.apps, QStringLiteral("Conversion"), nullptr);
    QVERIFY(!missing.button());

    PvDetailsItem listed(QStringLiteral("PicType"), QStringLiteral("convert format"), m_appList,
                         &m_control.apps, QStringLiteral("Conversion"), nullptr);
    listed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&listed));
    QVERIFY(listed.button());
    QCOMPARE(listed.button()->text(), QStringLiteral("Conversion"));
    QSignalSpy clicked(&listed, &PvDetailsItem::clicked);
    QTest::mouseClick(listed.button(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The row asked for "convert format" but the app is started as "Convert Format": the lookup
    // ignores case, and the spelling from the app list is the one passed on.
    QCOMPARE(m_control.apps.started, QStringList { "Convert Format|rightclick_picInfo|19" });
}

void TestPicInfo::valueColourFollowsTheSkin()
{
    PvDetailsItem row(QStringLiteral("ISO"), nullptr);
    QCOMPARE(row.keyLabel()->styleSheet(), styleColour("tx_primary"));
    QCOMPARE(row.valueLabel()->styleSheet(), styleColour("tx_six"));
    QLabel *valueLabel = row.valueLabel();
    m_skin->settings->setSkin(QStringLiteral("phantom"));
    skin::KEvent skinChanged;
    // sendEvent delivers at once, so the new style sheet can be checked on the next line. Changing
    // the setting alone is not what this test relies on; the row is told through the event.
    QApplication::sendEvent(&row, &skinChanged);
    // The label must be the same object as before the skin change: it is restyled in place, so
    // pointers taken earlier remain usable.
    QCOMPARE(row.valueLabel(), valueLabel);
    QCOMPARE(row.valueLabel()->styleSheet(), styleColour("tx_fourth"));
    // Guards the test itself. If both names gave the same colour in this skin, the comparison
    // above would pass even for a row that had not reacted.
    QVERIFY(styleColour("tx_fourth") != styleColour("tx_six"));
}

// Each case is one tag, its raw value as written to the file, the index of the row it should fill
// and the text expected there. An empty text means the value must leave its row blank.
void TestPicInfo::exifValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    auto add = [](const char *name, const char *key, const char *value, int row, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(key) << QString::fromLatin1(value) << row
                            << QString::fromLatin1(text);
    };
    add("maker", "Exif.Image.Make", "Maker Co", 0, "Maker Co");
    add("exposure 1/250", "Exif.Photo.ExposureTime", "1/250", 5, "1/250 s");
    // Exposure time is shown as one over the reciprocal, also for times above a second: 2/1 has
    // the reciprocal 0.5, hence "1/0.5 s".
    add("exposure 2 s", "Exif.Photo.ExposureTime", "2/1", 5, "1/0.5 s");
    // ApertureValue is logarithmic: the f-number is 2 to the power of half the value, so 2 gives 2
    // to the power 1, shown as f/2.0. FNumber, tested further down, holds the f-number directly.
    add("aperture value 2", "Exif.Photo.ApertureValue", "2/1", 4, "2 AV (f/2.0)");
    add("aperture value 0", "Exif.Photo.ApertureValue", "0/1", 4, "");
    add("focal 35", "Exif.Photo.FocalLength", "35/1", 8, "35.0 mm");
    add("f-number 8", "Exif.Photo.FNumber", "8/1", 3, "f/8");
    // A whole f-number is shown without decimals (8/1 gives f/8), while 28/10 keeps its fraction
    // as f/2.8.
    add("f-number 2.8", "Exif.Photo.FNumber", "28/10", 3, "f/2.8");
    add("bias -1", "Exif.Photo.ExposureBiasValue", "-1/1", 6, "");
    add("bias 0", "Exif.Photo.ExposureBiasValue", "0/1", 6, "0 EV");
    add("iso 0", "Exif.Photo.ISOSpeedRatings", "0", 7, "");
    add("iso 400", "Exif.Photo.ISOSpeedRatings", "400", 7, "400");
    add("flash 0x10", "Exif.Photo.Flash", "16", 10, "Flash did not fire, compulsory flash mode");
    // Flash is a bit field. 95 is 0x5F: bit 0 says fired, bits 1 and 2 say return light detected,
    // bits 3 and 4 say auto mode, and bit 6 says red-eye reduction.
    add("flash 0x5F", "Exif.Photo.Flash", "95", 10,
        "Flash fired, auto mode, return light detected, red-eye reduction mode");
    add("flash 0x11", "Exif.Photo.Flash", "17", 10, "");
    add("flash 0xFFFF", "Exif.Photo.Flash", "65535", 10, "");
    add("light 3", "Exif.Photo.LightSource", "3", 12, "Tungsten light source");
    add("light 4", "Exif.Photo.LightSource", "4", 12, "");
    add("light 9", "Exif.Photo.LightSource", "9", 12, "");
    add("light 10", "Exif.Photo.LightSource", "10", 12, "Flash light source");
    add("program 0", "Exif.Photo.ExposureProgram", "0", 13, "");
    add("program 5", "Exif.Photo.ExposureProgram", "5", 13, "Program creative(slow program)");
    add("program 9", "Exif.Photo.ExposureProgram", "9", 13, "");
    add("metering 255", "Exif.Photo.MeteringMode", "255", 9, "Other");
    add("white balance 1", "Exif.Photo.WhiteBalance", "1", 11, "Manual white balance");
    add("white balance 65535", "Exif.Photo.WhiteBalance", "65535", 11, "");
}

void TestPicInfo::exifValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, row);
    QFETCH(QString, text);
    const QString path = jpegWithTags(QStringLiteral("tagged.jpg"), { { key, value } });
    QVERIFY(!path.isEmpty());
    PicDetails page(services(), nullptr);
    page.resize(420, 580);
    page.show();
    page.updateImageInfo(picture(path));
    // Long texts such as the flash descriptions may be elided in a 420 pixel page, so the
    // comparison uses the whole value and not the displayed one.
    QCOMPARE(wholeValue(page.rows().at(row)), text);
    QStringList others = rowTexts(page.rows());
    // Once the tested row is taken out, the other 13 of the 14 rows must be blank. That catches a
    // tag that also leaks into a neighbouring row.
    others.removeAt(row);
    QCOMPARE(others, emptyTexts(13));
}

void TestPicInfo::noExifRecordLeavesFourteenEmptyRows()
{
    const QString tagged
        = jpegWithTags(QStringLiteral("tagged.jpg"), { { "Exif.Image.Make", "Maker Co" } });
    const QString png = m_folder->filePath(QStringLiteral("plain.png"));
    QVERIFY(writePicture(png, cornerImage(20, 10), "png"));
    const QSharedPointer<ImageWrapper> plain = picture(png);
    QVERIFY(plain);
    QVERIFY(!plain->cachedExifData());
    PicDetails page(services(), nullptr);
    // The tagged picture goes first so that the page has something to lose. On a fresh page the
    // rows might be blank simply because nothing was ever written to them.
    page.updateImageInfo(picture(tagged));
    page.updateImageInfo(plain);
    QCOMPARE(rowTexts(page.rows()), emptyTexts(14));
}

// Texts in angle brackets are placeholders that generalPage() resolves when it runs, because the
// folder and the modification time are not known until the file has been written.
void TestPicInfo::generalPage_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("name") << "exif" << 0 << "photo.jpg";
    QTest::newRow("type") << "exif" << 1 << "JPG";
    QTest::newRow("pixels") << "exif" << 4 << "40 x 30";
    QTest::newRow("folder") << "exif" << 7 << "<folder>";
    QTest::newRow("date taken") << "exif" << 5 << "<2021-05-01 10:00:00>";
    QTest::newRow("unreadable date taken") << "bad date" << 5 << "";
    QTest::newRow("no exif, no date taken") << "png" << 5 << "";
    QTest::newRow("no exif, modification shown") << "png" << 6 << "<modified>";
    QTest::newRow("zero bytes") << "empty" << 2 << "0B";
    QTest::newRow("no suffix") << "no suffix" << 1 << "";
}

void TestPicInfo::generalPage()
{
    QFETCH(QString, fixture);
    QFETCH(int, row);
    QFETCH(QString, text);
    QString path;
    if (fixture == "exif") {
        path = jpegWithTags("photo.jpg",
                            { { "Exif.Photo.DateTimeOriginal", "2021:05:01 10:00:00" } });
    } else if (fixture == "bad date") {
        path = jpegWithTags("photo.jpg", { { "Exif.Photo.DateTimeOriginal", "2021/05/01 10:00" } });
    } else if (fixture == "png") {
        path = m_folder->filePath("photo.png");
        QVERIFY(writePicture(path, cornerImage(40, 30), "png"));
    } else if (fixture == "empty") {
        path = m_folder->filePath("empty.jpg");
        QVERIFY(writeBytes(path, QByteArray()));
    } else {
        path = m_folder->filePath("photo");
        QVERIFY(writeBytes(path, encoded(cornerImage(40, 30), "jpg")));
    }
    QVERIFY(!path.isEmpty());
    const QLocale english(QStringLiteral("en_US"));
    if (text == "<folder>")
        text = QFileInfo(path).absolutePath();
    else if (text == "<modified>")
        text = english.toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
    else if (text.startsWith('<'))
        text = english.toString(QDateTime::fromString(text.mid(1, 19), "yyyy-MM-dd hh:mm:ss"),
                                QLocale::ShortFormat);

    PicRoutine page(services(), nullptr);
    page.resize(420, 400);
    page.show();
    const QSharedPointer<ImageWrapper> image = picture(path);
    QVERIFY(image);
    page.updateImageInfo(image);
    QCOMPARE(wholeValue(page.rows().at(row)), text);
    // Where the expected text is empty, the modified row must still hold something. Otherwise a
    // page that filled in nothing at all would pass those cases.
    QVERIFY(!text.isEmpty() || rowText(page.modifiedRow()) != QString());

    page.updateImageInfo({});
    QCOMPARE(rowTexts(page.rows()), emptyTexts(8));
    // The page stands alone here, outside the window, and showing, filling and clearing it must
    // record no event.
    QCOMPARE(m_events.events, QStringList());
}

void TestPicInfo::datesFollowTheInterfaceLanguage()
{
    const QString path
        = jpegWithTags("photo.jpg", { { "Exif.Photo.DateTimeOriginal", "2021:05:01 10:00:00" } });
    QStringList dates;
    for (const QString &language : { QStringLiteral("de_DE"), QStringLiteral("en_US") }) {
        const PicInfoServices pageServices = services(language);
        PicRoutine page(pageServices, nullptr);
        page.resize(420, 400);
        page.show();
        page.updateImageInfo(picture(path));
        dates << rowText(page.dateTakenRow());
    }
    QCOMPARE(dates.at(0),
             QLocale("de_DE").toString(QDateTime(QDate(2021, 5, 1), QTime(10, 0)),
                                       QLocale::ShortFormat));
    // Without this check the test would pass with a page that ignored the language, as long as
    // both locales happened to write the date alike.
    QVERIFY(dates.at(0) != dates.at(1));
}

void TestPicInfo::generalPageButtonsByAppList()
{
    // With a single entry listed, the pixel size row keeps its app button while the type and disk
    // size rows lose theirs. The name and path rows have buttons regardless, as those do not
    // depend on the app list.
    m_appList.names = QStringList { "Pic Resize2" };
    PicRoutine page(services(), nullptr);
    QVERIFY(page.nameRow()->button());
    QVERIFY(!page.typeRow()->button());
    QVERIFY(!page.diskSizeRow()->button());
    QVERIFY(page.pixelSizeRow()->button());
    QCOMPARE(page.pixelSizeRow()->button()->text(), QStringLiteral("Resize"));
    QVERIFY(page.pathRow()->button());
    QCOMPARE(page.pathRow()->button()->text(), QStringLiteral("OpenFolder"));
    for (PvDetailsItem *row : { page.fileSizeRow(), page.dateTakenRow(), page.modifiedRow() })
        QVERIFY(!row->button());
}

// Event strings carry the action, then the current tab, then the button, which is empty for tab
// events. The order is part of the contract: switching tabs records the show of the new page
// before the click.
void TestPicInfo::windowEventSequence()
{
    std::unique_ptr<PvPicInfoWidget> window = shownWindow();
    QVERIFY(window);
    QCOMPARE(m_events.events, QStringList({ "|show|normal|", "|show|normal|" }));

    PvDetailsTabWidget *tabs = window->tabWidget();
    m_events.events.clear();
    QTest::mouseClick(tabs->moreTab(), Qt::LeftButton);
    QCOMPARE(tabs->pageStack()->currentIndex(), 1);
    QCOMPARE(m_events.events, QStringList({ "|show|more|", "|click|more|" }));

    m_events.events.clear();
    QTest::mouseClick(tabs->moreTab(), Qt::LeftButton);
    // The tab is already current, so no page is newly shown and the click is the single event.
    QCOMPARE(m_events.events, QStringList({ "|click|more|" }));

    m_events.events.clear();
    window->hide();
    window->show();
    // Hiding and showing again keeps the chosen tab, and the show events name that tab instead of
    // the first one.
    QCOMPARE(tabs->pageStack()->currentIndex(), 1);
    QCOMPARE(m_events.events, QStringList({ "|show|more|", "|show|more|" }));

    m_events.events.clear();
    QTest::mouseClick(tabs->routineTab(), Qt::LeftButton);
    QCOMPARE(m_events.events, QStringList({ "|show|normal|", "|click|normal|" }));
}

void TestPicInfo::closeButtonAndEscape()
{
    std::unique_ptr<PvPicInfoWidget> window = shownWindow();
    QVERIFY(window);
    // Moving off the first tab makes the close event prove that it names the current tab and not a
    // fixed one.
    QTest::mouseClick(window->tabWidget()->moreTab(), Qt::LeftButton);
    m_events.events.clear();
    QTest::mouseClick(window->closeButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(m_events.events, QStringList({ "|click|more|close" }));

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Showing the window again records events of its own, so the list is cleared after that and
    // before the key press. Escape hides the window without recording anything, unlike the close
    // button.
    m_events.events.clear();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(m_events.events, QStringList());
}

void TestPicInfo::renameClickIsRecordedInsideTheWindow()
{
    // The selected picture has to be in place before the window opens, because nothing in this
    // test hands the window a picture later.
    m_control.selected = picture(jpegWithTags("photo.jpg", {}));
    std::unique_ptr<PvPicInfoWidget> window = shownWindow();
    QVERIFY(window);
    QCOMPARE(rowText(window->tabWidget()->generalPage()->nameRow()), QStringLiteral("photo.jpg"));
    QSignalSpy renamed(&m_control.rename, &PCommand::triggered);
    m_events.events.clear();
    QTest::mouseClick(window->tabWidget()->generalPage()->nameRow()->button(), Qt::LeftButton);
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(m_events.events, QStringList({ "|click|normal|rename" }));

    // Outside the window the page still runs the command but records nothing.
    PicRoutine loose(services(), nullptr);
    loose.show();
    m_events.events.clear();
    QTest::mouseClick(loose.pathRow()->button(), Qt::LeftButton);
    QCOMPARE(m_events.events, QStringList());
}

void TestPicInfo::windowSizeAndBoldTab()
{
    std::unique_ptr<PvPicInfoWidget> window = shownWindow();
    QVERIFY(window);
    // The panel of 420 x 580 has a band of 24 pixels on each side, so the window measures 468 x
    // 628 and the panel starts at (24, 24).
    QCOMPARE(window->size(), QSize(420 + 48, 580 + 48));
    QCOMPARE(window->panelRect(), QRect(24, 24, 420, 580));
    PvDetailsTabWidget *tabs = window->tabWidget();
    QVERIFY(tabs->routineTab()->drawsBold());
    QVERIFY(!tabs->moreTab()->drawsBold());
    // Taken while the tab is bold, for comparison after the switch. drawsBold() alone would not
    // show that the tab is really painted differently.
    const QImage routineLabel = tabs->routineTab()->grab().toImage();
    QTest::mouseClick(tabs->moreTab(), Qt::LeftButton);
    QVERIFY(!tabs->routineTab()->drawsBold());
    QVERIFY(tabs->moreTab()->drawsBold());
    QVERIFY(tabs->routineTab()->grab().toImage() != routineLabel);
    // The shadow band stays clear of the panel's fill.
    const QImage whole = window->grab().toImage();
    QCOMPARE(whole.pixelColor(whole.width() / 2, 2).alpha() < 255, true);
}

// The test class is declared in this source file, so the moc output has to be included here, after
// the class, for its signals and slots to be linked in.
QTEST_MAIN(TestPicInfo)
#include "tst_picinfo.moc"
