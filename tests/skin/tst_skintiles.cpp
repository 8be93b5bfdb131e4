/*
 * Tests the tiles that offer skins for choice: reading a skin's description and preview, drawing
 * frame and mark, and storing the chosen skin. A TileHost plays the application and registers
 * itself as the current host, so a tile finds the test's folder, pictures, loader and settings
 * through it. Each test writes its skin into a temporary folder, creates a SkinItem, and checks
 * its state or the pixels of a rendered image. Host and folder are rebuilt for each row, with the
 * scale override set first. The last tests ask, through the same host, whether a format's file
 * extensions are associated.
 */
#include "foundation/settings/PSettings.h"
#include "platform/settings/IniSettingsStore.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/UiLanguages.h"
#include "skin/application/KEvent.h"
#include "skin/options/FormatAssociation.h"
#include "skin/options/SkinItem.h"
#include "skin/options/SkinTileHost.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyleHost.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/LogFile.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
const QColor kEmptyPreview(239, 239, 239);
const QColor kSelectedFrame(78, 157, 238);
const QColor kHoveredFrame(137, 190, 245);
const QColor kMark(0, 160, 0);
// Images are filled with this before rendering, so a pixel that still has it was not painted by
// the tile.
const QColor kBackground(255, 0, 255);

// The application as a tile sees it: a skins folder, a resource loader, the style's pictures and
// the settings, all of the test's own.
class TileHost : public PhotoStyleHost, public SkinTileHost
{
public:
    explicit TileHost(const QString &folder)
        : skinsFolder(folder)
        , settingsObject(store)
    {
        // A single object serves both host interfaces and must be registered with each. The
        // destructor clears both registrations unconditionally, so an old host has to be gone
        // before a new one is created, or it would unregister its successor.
        PhotoStyleHost::setCurrent(this);
        SkinTileHost::setCurrent(this);
    }
    ~TileHost() override
    {
        PhotoStyleHost::setCurrent(nullptr);
        SkinTileHost::setCurrent(nullptr);
    }

    PhotoOptionRoot *skinTable() override { return nullptr; }
    PhotoSkinResourceLoader *skinResourceLoader() override { return &loader; }
    // Counts the requests so that a test can show that the default skin is loaded without asking
    // for a folder. Kinds other than 0 get an empty path.
    QString skinsFolderPath(int kind) override
    {
        ++folderRequests;
        return kind == 0 ? skinsFolder : QString();
    }
    // The interface asks for a modifiable pointer from a const method, hence the cast.
    PSettings *settings() const override { return const_cast<PSettings *>(&settingsObject); }
    QPixmap skinPixmap(const QString &name) override { return stylePictures.value(name); }
    QStringList formatSuffixes(int formatCode) override { return suffixes.value(formatCode); }
    // Records the questions in order, whatever the answer, so a test can see which extensions were
    // asked for. The match is exact and includes the leading dot.
    bool isExtensionAssociated(const QString &extension) override
    {
        askedExtensions << extension;
        return associated.contains(extension);
    }
    QString loadedSkinName() const override { return settingsObject.skin(); }

    // Adds 1 for each recorded write whose key ends in "skin" and 0 for others, since the
    // comparison converts to an int. Clearing the store's record starts the count afresh.
    int skinWrites() const
    {
        int count = 0;
        for (const auto &write : store.writes())
            count += write.second.endsWith(QStringLiteral("skin"));
        return count;
    }

    QString skinsFolder;
    int folderRequests = 0;
    QHash<QString, QPixmap> stylePictures;
    QHash<int, QStringList> suffixes;
    QStringList associated;
    QStringList askedExtensions;
    PhotoSkinResourceLoader loader { QString(), 1.99 };
    // Must stay declared before settingsObject: members are constructed in declaration order, and
    // the settings are built on this store.
    platform::FakeSettingsStore store;
    PSettings settingsObject;
};

QPixmap filled(const QSize &size, const QColor &colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// DrawChildren alone leaves out the window background that render() draws by default, so the fill
// colour survives wherever the tile paints nothing. An empty source region means the whole widget.
QImage rendered(SkinItem &tile)
{
    QImage image(tile.size(), QImage::Format_ARGB32);
    image.fill(kBackground);
    tile.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Delivers the event directly, without a real pointer. sendEvent() returns after the tile has
// handled it, so the hover state can be checked on the next line.
void sendEnterLeave(SkinItem &tile, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(&tile, &event);
}
} // namespace

class TestSkinTiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void folderSkinInfo_data();
    void folderSkinInfo();
    void malformedDescriptionIsLogged();
    void shippedSkinsLoadWithPreviews_data();
    void shippedSkinsLoadWithPreviews();
    void previewFollowsScreenScale_data();
    void previewFollowsScreenScale();
    void defaultSkinNeedsNoFolder();
    void selectingStoresSkinOnlyWhenBecomingSelected();
    void tileSizeFollowsScale();
    void frameAndMarkFollowState_data();
    void frameAndMarkFollowState();
    void missingPreviewShowsGreyArea();
    void previewIsCentredUnscaled();
    void skinChangeReloadsMark();
    void formatAssociationAsksEverySuffix_data();
    void formatAssociationAsksEverySuffix();
    void formatAssociationWithoutApplication();

private:
    QString skinFolder(const QString &name) const { return m_skins->filePath(name); }
    void makeSkin(const QString &name, const QByteArray &meta);

    std::unique_ptr<QTemporaryDir> m_skins;
    std::unique_ptr<TileHost> m_host;
};

void TestSkinTiles::initTestCase()
{
    // The staged log library, found through the install root, records the warnings.
    platform::IniSettingsStore settings;
    settings.setValues(
        platform::SettingsScope::User,
        { { QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR) },
          { QStringLiteral("zoalog/level"), 3 } });
    // The expected display names rest on en_US being the first UI language, which main() arranges
    // through the environment.
    QCOMPARE(uiLanguages().value(0), QStringLiteral("en_US"));
}

void TestSkinTiles::init()
{
    // Comes before the host, because the host creates its resource loader on construction and the
    // loader takes its scale then.
    setDpiScaleFactorOverride(1.0);
    m_skins = std::make_unique<QTemporaryDir>();
    QVERIFY(m_skins->isValid());
    m_host = std::make_unique<TileHost>(m_skins->path());
}

void TestSkinTiles::cleanup()
{
    // The host goes first, as it points to the folder that is removed next. One test has already
    // reset it, in which case this does nothing.
    m_host.reset();
    m_skins.reset();
    setDpiScaleFactorOverride(0);
}

// A null byte array creates the folder without a meta.xml, while an empty but non-null one would
// create an empty file.
void TestSkinTiles::makeSkin(const QString &name, const QByteArray &meta)
{
    QVERIFY(QDir(m_skins->path()).mkpath(name));
    if (!meta.isNull())
        writeFile(skinFolder(name) + QStringLiteral("/meta.xml"), meta);
}

void TestSkinTiles::folderSkinInfo_data()
{
    QTest::addColumn<QByteArray>("meta");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("displayName");

    // The French name stands first in the file, so the result shows that the choice goes by
    // language and not by position.
    QTest::newRow("first UI language")
        << QByteArray("<skin><name><fr_FR>Nuit</fr_FR><en_US>Night</en_US></name></skin>") << true
        << "Night";
    QTest::newRow("any root tag") << QByteArray("<theme><name><en_US>Dusk</en_US></name></theme>")
                                  << true << "Dusk";
    QTest::newRow("first name element")
        << QByteArray("<skin><name><en_US>One</en_US></name><name><en_US>Two</en_US></name></skin>")
        << true << "One";
    // The second UI language is no fallback: a skin not named in the first is not offered.
    QTest::newRow("only another language")
        << QByteArray("<skin><name><fr_FR>Nuit</fr_FR><en>Night</en></name></skin>") << false
        << QString();
    QTest::newRow("no name element")
        << QByteArray("<skin><title><en_US>Night</en_US></title></skin>") << false << QString();
    // The name has to be a direct child of the root element; one found deeper is ignored.
    QTest::newRow("name only below another element")
        << QByteArray("<skin><info><name><en_US>Night</en_US></name></info></skin>") << false
        << QString();
    QTest::newRow("no description") << QByteArray() << false << QString();
    const QByteArray named = "<name><en_US>Night</en_US></name>";
    // The valid name comes first, so a reader that stopped there would accept the file. The
    // nesting adds about 700,000 bytes, far below 8 MiB, so the depth and not the size must cause
    // the refusal.
    QTest::newRow("nested 100,000 deep") << "<skin>" + named + QByteArray("<a>").repeated(100000)
            + QByteArray("</a>").repeated(100000)
            + "</skin>" << false << QString();
    // A lenient parser reads on past the bytes that stop the strict one.
    QTest::newRow("nested 100,000 deep behind invalid UTF-8")
        << "<skin>" + named + "<b>\xff\xfe</b>" + QByteArray("<a>").repeated(100000)
            + QByteArray("</a>").repeated(100000) + "</skin>"
        << false << QString();
    // 9 << 20 is 9,437,184 bytes of comment, above the 8,388,608 bytes of 8 MiB, in a document
    // that is otherwise flat and valid.
    QTest::newRow("over 8 MiB") << "<skin>" + named + "<!--" + QByteArray(9 << 20, 'x')
            + "--></skin>" << false
                                << QString();
    // The counterpart to the deep rows: moderate nesting after the name must still load.
    QTest::newRow("nested 60 deep") << "<skin>" + named + QByteArray("<a>").repeated(60)
            + QByteArray("</a>").repeated(60)
            + "</skin>" << true << "Night";
}

void TestSkinTiles::folderSkinInfo()
{
    QFETCH(QByteArray, meta);
    QFETCH(bool, loads);
    QFETCH(QString, displayName);
    makeSkin(QStringLiteral("night"), meta);

    SkinItem tile(QStringLiteral("night"));
    QCOMPARE(tile.loadSkinInfo(), loads);
    QCOMPARE(tile.displayName(), displayName);
}

void TestSkinTiles::malformedDescriptionIsLogged()
{
    const auto tileLines
        = [] { return logFileLines().filter(QStringLiteral("SkinItem::loadSkinInfo")); };
    // The log may already hold matching lines from earlier tests, so the test compares counts
    // instead of expecting a fixed number.
    const int linesBefore = tileLines().size();
    makeSkin(QStringLiteral("broken"), "<skin><name><en_US>Night</name></skin>");
    SkinItem broken(QStringLiteral("broken"));
    QVERIFY(!broken.loadSkinInfo());
    QVERIFY(broken.displayName().isEmpty());

    SkinItem absent(QStringLiteral("absent"));
    QVERIFY(!absent.loadSkinInfo());

    const QStringList lines = tileLines();
    // Two tiles failed to load but one line was added: a malformed description is reported, a
    // missing folder is not.
    QCOMPARE(lines.size(), linesBefore + 1);
    QVERIFY2(lines.last().contains(QStringLiteral("[skin:broken]")), qPrintable(lines.last()));
}

void TestSkinTiles::shippedSkinsLoadWithPreviews_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("displayName");
    QTest::newRow("phantom") << "phantom"
                             << "Night";
    QTest::newRow("graphite") << "graphite"
                              << "Graphite";
}

void TestSkinTiles::shippedSkinsLoadWithPreviews()
{
    QFETCH(QString, skin);
    QFETCH(QString, displayName);
    m_host->skinsFolder = QStringLiteral(PHOTO_STAGE_SKINS);

    for (qreal factor : { 1.0, 2.0 }) {
        // The tile is created after the override so that its size and preview both belong to this
        // factor.
        setDpiScaleFactorOverride(factor);
        SkinItem tile(skin);
        QVERIFY(tile.loadSkinInfo());
        QCOMPARE(tile.displayName(), displayName);
        // The preview fits the tile's picture area at either scale.
        QVERIFY(!tile.preview().isNull());
        // At scale 1 the tile is 148 x 118, which leaves 148 - 6 = 142 by 118 - 3 - 29 = 86 pixels
        // for the preview.
        QVERIFY(tile.preview().width() <= tile.width() - 2 * dpiScaled(3));
        QVERIFY(tile.preview().height() <= tile.height() - dpiScaled(3) - dpiScaled(29));
    }
}

void TestSkinTiles::previewFollowsScreenScale_data()
{
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QSize>("previewSize");
    QTest::newRow("2.0 reads 2x") << 2.0 << QSize(40, 30);
    QTest::newRow("1.5 reads 1x") << 1.5 << QSize(20, 15);
    QTest::newRow("1.0 reads 1x") << 1.0 << QSize(20, 15);
}

void TestSkinTiles::previewFollowsScreenScale()
{
    QFETCH(qreal, factor);
    QFETCH(QSize, previewSize);
    makeSkin(QStringLiteral("night"), "<skin><name><en_US>Night</en_US></name></skin>");
    // The two files differ in size, so the size of the loaded preview tells which one was read. At
    // 1.5 the 1x picture is expected at its own 20 x 15, not enlarged.
    QVERIFY(filled(QSize(20, 15), Qt::red).save(skinFolder("night") + "/preview-1x.png"));
    QVERIFY(filled(QSize(40, 30), Qt::red).save(skinFolder("night") + "/preview-2x.png"));

    setDpiScaleFactorOverride(factor);
    SkinItem tile(QStringLiteral("night"));
    QVERIFY(tile.loadSkinInfo());
    QCOMPARE(tile.preview().size(), previewSize);
}

void TestSkinTiles::defaultSkinNeedsNoFolder()
{
    m_host->stylePictures.insert(QStringLiteral("preview"), filled(QSize(30, 20), Qt::blue));
    SkinItem tile { QString() };
    // Taken after construction, so the later comparison covers loading alone.
    const int requests = m_host->folderRequests;

    QVERIFY(tile.loadSkinInfo());
    QCOMPARE(tile.displayName(), QStringLiteral("Default"));
    QCOMPARE(tile.preview().size(), QSize(30, 20));
    QCOMPARE(m_host->folderRequests, requests);

    // Without a style picture the default tile still loads, with the grey area.
    m_host->stylePictures.clear();
    // Loading again must also drop the earlier preview, not merely leave the old one in place.
    QVERIFY(tile.loadSkinInfo());
    QVERIFY(tile.preview().isNull());
}

void TestSkinTiles::selectingStoresSkinOnlyWhenBecomingSelected()
{
    PSettings &settings = m_host->settingsObject;
    settings.setSkin(QStringLiteral("graphite"));
    // Forgets the write made by the setup line above, so that skinWrites() counts what the tile
    // does.
    m_host->store.clearRecord();
    SkinItem tile(QStringLiteral("phantom"));

    tile.setSelected(false);
    QCOMPARE(m_host->skinWrites(), 0);

    tile.setSelected(true);
    QVERIFY(tile.isSelected());
    QCOMPARE(settings.skin(), QStringLiteral("phantom"));
    QCOMPARE(m_host->skinWrites(), 1);

    // Another chooser path may have changed the skin meanwhile: selecting again leaves it.
    settings.setSkin(QStringLiteral("graphite"));
    m_host->store.clearRecord();
    // The tile is selected already, so this is no change and must not overwrite the newer setting.
    // Deselecting writes nothing either.
    tile.setSelected(true);
    tile.setSelected(false);
    QVERIFY(!tile.isSelected());
    QCOMPARE(m_host->skinWrites(), 0);
    QCOMPARE(settings.skin(), QStringLiteral("graphite"));

    // The default skin is recorded as the empty name.
    SkinItem builtin { QString() };
    builtin.setSelected(true);
    QCOMPARE(settings.skin(), QString());
}

void TestSkinTiles::tileSizeFollowsScale()
{
    setDpiScaleFactorOverride(1.5);
    SkinItem tile(QStringLiteral("phantom"));
    // 148 x 1.5 = 222 and 118 x 1.5 = 177. Equal minimum and maximum sizes keep a layout from
    // stretching the tile.
    QCOMPARE(tile.size(), QSize(222, 177));
    QCOMPARE(tile.minimumSize(), tile.maximumSize());
}

void TestSkinTiles::frameAndMarkFollowState_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("frame");
    QTest::addColumn<bool>("mark");

    QTest::newRow("idle") << false << false << QColor() << false;
    QTest::newRow("hovered") << false << true << kHoveredFrame << false;
    QTest::newRow("selected") << true << false << kSelectedFrame << true;
    QTest::newRow("selected and hovered") << true << true << kSelectedFrame << true;
}

void TestSkinTiles::frameAndMarkFollowState()
{
    QFETCH(bool, selected);
    QFETCH(bool, hovered);
    QFETCH(QColor, frame);
    QFETCH(bool, mark);
    // Set before the tile exists, because the tile fetches its mark on construction; the size
    // check below confirms that it got one.
    m_host->loader.setSkinName(QStringLiteral("tiletest"));

    SkinItem tile(QStringLiteral("phantom"));
    QCOMPARE(tile.selectionMark().size(), QSize(12, 12));
    tile.setSelected(selected);
    if (hovered)
        sendEnterLeave(tile, QEvent::Enter);
    QCOMPARE(tile.isHovered(), hovered);

    const QImage image = rendered(tile);
    const int right = tile.width() - 1;
    const int bottom = tile.height() - 1;
    // An invalid colour in the row means no frame, in which case the border pixels must keep the
    // fill colour.
    const QColor edge = frame.isValid() ? frame : kBackground;
    for (const QPoint &point : { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                 QPoint(right, bottom / 2), QPoint(right / 2, bottom) })
        QCOMPARE(image.pixelColor(point), edge);
    // The mark sits inside the frame's corner: its last pixel touches the frame from within.
    QCOMPARE(image.pixelColor(right - 1, bottom - 1) == kMark, mark);
    // The 12-pixel mark spans right - 12 to right - 1, which is columns 135 to 146 in a tile 148
    // wide. The next pixel outwards, right - 13, must be free of it in every row.
    QCOMPARE(image.pixelColor(right - 12, bottom - 12) == kMark, mark);
    QCOMPARE(image.pixelColor(right - 13, bottom - 13) == kMark, false);

    if (hovered) {
        sendEnterLeave(tile, QEvent::Leave);
        QVERIFY(!tile.isHovered());
        // Leaving takes away the hover frame but not the selection frame.
        QCOMPARE(rendered(tile).pixelColor(0, 0), selected ? kSelectedFrame : kBackground);
    }
}

void TestSkinTiles::missingPreviewShowsGreyArea()
{
    makeSkin(QStringLiteral("night"), "<skin><name><en_US>Night</en_US></name></skin>");
    SkinItem tile(QStringLiteral("night"));
    QVERIFY(tile.loadSkinInfo());
    // A missing preview file does not make loading fail; the skin is still offered, with an empty
    // picture.
    QVERIFY(tile.preview().isNull());

    const QImage image = rendered(tile);
    // The area: 3 pixels in from the left, top and right, 29 up from the bottom.
    QCOMPARE(image.pixelColor(3, 3), kEmptyPreview);
    // In the 148 x 118 tile this is pixel (144, 88), the last one of the grey area. Columns 145
    // and up and rows 89 and down must show the fill colour.
    QCOMPARE(image.pixelColor(tile.width() - 4, tile.height() - 30), kEmptyPreview);
    QCOMPARE(image.pixelColor(2, 3), kBackground);
    QCOMPARE(image.pixelColor(3, 2), kBackground);
    QCOMPARE(image.pixelColor(tile.width() - 3, 50), kBackground);
    QCOMPARE(image.pixelColor(50, tile.height() - 29), kBackground);
}

void TestSkinTiles::previewIsCentredUnscaled()
{
    makeSkin(QStringLiteral("night"), "<skin><name><en_US>Night</en_US></name></skin>");
    // Odd sizes, so that both halvings truncate: left (148 - 41) / 2 = 53, top (118 - 20 - 31)
    // x 0.5 = 33.
    QVERIFY(filled(QSize(41, 31), Qt::red).save(skinFolder("night") + "/preview-1x.png"));
    SkinItem tile(QStringLiteral("night"));
    QVERIFY(tile.loadSkinInfo());

    const QImage image = rendered(tile);
    QCOMPARE(image.pixelColor(53, 33), QColor(Qt::red));
    // The last pixel of the picture: 53 + 41 - 1 = 93 and 33 + 31 - 1 = 63. The four probes that
    // follow lie one pixel outside each edge and also show that no grey is drawn around an
    // existing preview.
    QCOMPARE(image.pixelColor(93, 63), QColor(Qt::red));
    QCOMPARE(image.pixelColor(52, 33), kBackground);
    QCOMPARE(image.pixelColor(53, 32), kBackground);
    QCOMPARE(image.pixelColor(94, 63), kBackground);
    QCOMPARE(image.pixelColor(93, 64), kBackground);
}

void TestSkinTiles::skinChangeReloadsMark()
{
    SkinItem tile(QStringLiteral("phantom"));
    // The host's loader has no skin set at this point and finds no mark picture.
    QVERIFY(tile.selectionMark().isNull());
    tile.setSelected(true);

    // A selected tile without a mark still shows its frame.
    QImage image = rendered(tile);
    QCOMPARE(image.pixelColor(0, 0), kSelectedFrame);
    QVERIFY(image.pixelColor(tile.width() - 2, tile.height() - 2) != kMark);

    m_host->loader.setSkinName(QStringLiteral("tiletest"));
    skin::KEvent changed;
    // The event tells the tile to fetch its mark again from the loader, which has to carry the new
    // skin by then. A true result means that the tile accepted the event.
    QVERIFY(QApplication::sendEvent(&tile, &changed));
    QCOMPARE(tile.selectionMark().size(), QSize(12, 12));
    image = rendered(tile);
    QCOMPARE(image.pixelColor(tile.width() - 2, tile.height() - 2), kMark);
}

void TestSkinTiles::formatAssociationAsksEverySuffix_data()
{
    QTest::addColumn<QStringList>("associated");
    QTest::addColumn<bool>("result");
    QTest::newRow("all three") << QStringList { ".tif", ".tiff", ".tf" } << true;
    QTest::newRow("second missing") << QStringList { ".tif", ".tf" } << false;
    QTest::newRow("first missing") << QStringList { ".tiff", ".tf" } << false;
    QTest::newRow("none") << QStringList() << false;
}

void TestSkinTiles::formatAssociationAsksEverySuffix()
{
    QFETCH(QStringList, associated);
    QFETCH(bool, result);
    // The suffixes are stored without a dot, and the code under test adds it before asking.
    m_host->suffixes.insert(9, { "tif", "tiff", "tf" });
    m_host->associated = associated;

    QCOMPARE(isFormatAssociated(9), result);
    // All three are asked in order even when the first is missing, so the check may not stop at
    // the first negative answer.
    QCOMPARE(m_host->askedExtensions, QStringList({ ".tif", ".tiff", ".tf" }));

    // A format without suffixes has nothing unassociated.
    m_host->askedExtensions.clear();
    QVERIFY(isFormatAssociated(40));
    QVERIFY(m_host->askedExtensions.isEmpty());
}

void TestSkinTiles::formatAssociationWithoutApplication()
{
    // Destroying the host clears the current one, and without a host the answer is false. That
    // differs from a format without suffixes, which counts as associated.
    m_host.reset();
    QVERIFY(!isFormatAssociated(6));
}

// A main() of its own is needed because both variables must be set before QApplication is
// constructed. LANGUAGE lists en_US ahead of fr_FR, which decides the names that the tiles show.
int main(int argc, char **argv)
{
    // The system locale reads the UI languages once, when the application starts.
    qputenv("LANGUAGE", "en_US:fr_FR");
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication app(argc, argv);
    TestSkinTiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skintiles.moc"
