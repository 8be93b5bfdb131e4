// clang-format off
#include "tests/app/support/BackgroundSettingsValue.h"
// clang-format on

#include "app/frame/MainWindowPictureCommands.h"
#include "app/frame/PrintPrompts.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageServices.h"
#include "image/model/ImageWrapper.h"
#include "platform/desktop/GioDesktopBackground.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FileBytes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Answers the print dialog in place of the user: accepted dialogs print to a PDF file.
class AnsweringPrompts : public PrintPrompts
{
public:
    // The printer is pointed at the PDF file even when the answer is a refusal. If printing went
    // on after a cancelled dialog, the file would appear and give it away.
    bool choosePrinter(QPrinter &printer, QWidget *) override
    {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        return accept;
    }
    // The caption goes first in the stored text although it is the second parameter, as in "Print
    // Wizard:Print Fail."
    void showError(const QString &text, const QString &caption) override
    {
        errors << caption + QLatin1Char(':') + text;
    }

    bool accept = true;
    int dialogs = 0;
    QString pdfPath;
    QStringList errors;
};

class RecordingBackground : public platform::DesktopBackground
{
public:
    // The call is stored before the answer is given, so refused calls are recorded too. Entries
    // have the form "path|style", which wallpaperSource splits again at the bar.
    bool setPicture(const QString &path, int style) override
    {
        calls << QStringLiteral("%1|%2").arg(path).arg(style);
        return succeed;
    }

    bool succeed = true;
    QStringList calls;
};

} // namespace

class TestPictureCommands : public QObject
{
    Q_OBJECT

public:
    TestPictureCommands()
        : m_pictureServices(m_formats, m_photoKit)
    {
    }

private slots:
    void init();

    // Qt Test runs a function once per row of the slot with the same name and a "_data" ending,
    // and calls init before each row.
    void copyFormats_data();
    void copyFormats();
    void transparentPartsCopyWhite();
    void nothingToCopyReportsNoSuccess();

    void printFileChoice_data();
    void printFileChoice();
    void printWithoutAFileFails();
    void qtDialogPath_data();
    void qtDialogPath();

    void wallpaperSource_data();
    void wallpaperSource();
    void failedWallpaperKeepsTheOlderCopy();
    void desktopStyles_data();
    void desktopStyles();
    void desktopWithoutTheSchemaFails();

private:
    QString write(const QString &name, const QImage &image, const char *format);
    QSharedPointer<ImageWrapper> picture(const QString &path);
    std::unique_ptr<MainWindowPictureCommands> commands();

    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    // Has to stay below the formats and the photo kit library, since it is constructed from both.
    ImageServices m_pictureServices;
    // Unlike the settings object above it, the store is not renewed by init, so a value written by
    // one test is still there for those that follow.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_folder;
    AnsweringPrompts m_prompts;
    RecordingBackground m_background;
    QStringList m_tips;
};

// Gives each test and data row an empty folder, fresh recorders and an empty clipboard. The folder
// comes first because the PDF path lies in it, and the prompts are reset before that path is set,
// as the assignment would wipe it. Replacing the old QTemporaryDir also removes its files.
void TestPictureCommands::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_settings = std::make_unique<PSettings>(m_store);
    m_prompts = AnsweringPrompts();
    m_prompts.pdfPath = m_folder->filePath("out.pdf");
    m_background = RecordingBackground();
    m_tips.clear();
    QApplication::clipboard()->clear();
}

// The format is passed separately from the name, so a file can carry an ending that does not match
// its content: "a.psd" with "png" is a PNG file called psd. A failed save gives an empty path.
QString TestPictureCommands::write(const QString &name, const QImage &image, const char *format)
{
    const QString path = m_folder->filePath(name);
    return image.save(path, format) ? path : QString();
}

QSharedPointer<ImageWrapper> TestPictureCommands::picture(const QString &path)
{
    return createImageWrapper(m_pictureServices, path, true, 0);
}

// The command object works on this class's own settings and recorders, so a test can read the
// outcome from the members afterwards. It needs the settings and folder made by init. Tests that
// set a wallpaper twice keep one object for both calls; the others make a new one per command.
std::unique_ptr<MainWindowPictureCommands> TestPictureCommands::commands()
{
    PictureCommandServices services { *m_settings, *QApplication::clipboard(), m_prompts,
                                      m_background };
    services.wallpaperFolder = m_folder->filePath("wallpaper");
    services.showTip = [this](const QString &text) { m_tips << text; };
    return std::make_unique<MainWindowPictureCommands>(services);
}

// The last two columns are the expected clipboard content. Copying a png as a file offers just its
// address, while a jpg offers the address and the picture together. With imageOnly set, both
// formats offer the picture alone.
void TestPictureCommands::copyFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("imageOnly");
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("file");
    QTest::newRow("png as a file") << "png" << false << false << true;
    QTest::newRow("png as a picture") << "png" << true << true << false;
    QTest::newRow("jpg as a file") << "jpg" << false << true << true;
    QTest::newRow("jpg as a picture") << "jpg" << true << true << false;
}

void TestPictureCommands::copyFormats()
{
    QFETCH(QString, format);
    QFETCH(bool, imageOnly);
    QFETCH(bool, image);
    QFETCH(bool, file);
    QImage source(30, 20, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    const QString path = write("copied." + format, source, qPrintable(format));
    commands()->onCopy(picture(path), imageOnly);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->hasImage(), image);
    QCOMPARE(data->hasUrls(), file);
    if (file)
        QCOMPARE(data->urls(), QList<QUrl> { QUrl::fromLocalFile(path) });
    // The size is compared and not the pixels, because saving as jpg may change colours slightly.
    if (image)
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), QSize(30, 20));
    // One copy gives exactly one tip, as the list was emptied in init.
    QCOMPARE(m_tips, QStringList { "copy success!" });
}

void TestPictureCommands::transparentPartsCopyWhite()
{
    QImage source(10, 10, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixelColor(5, 5, Qt::red);
    // The picture is asked for with imageOnly set, since a png copied as a file puts no picture on
    // the clipboard. PNG keeps colours exactly, so the red pixel can be compared without
    // tolerance.
    commands()->onCopy(picture(write("clear.png", source, "png")), true);
    const QImage copied = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
    QCOMPARE(copied.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(copied.pixelColor(5, 5), QColor(Qt::red));
}

void TestPictureCommands::nothingToCopyReportsNoSuccess()
{
    // The clipboard takes ownership of this object, so it is not deleted here. Its text surviving
    // both calls shows that a copy with nothing to offer does not even clear the clipboard.
    auto *marker = new QMimeData;
    marker->setText(QStringLiteral("left alone"));
    QApplication::clipboard()->setMimeData(marker);
    // A picture object that was never given a file: no file and no picture to offer.
    auto empty = QSharedPointer<ImageWrapper>::create(m_pictureServices);
    commands()->onCopy(empty, false);
    // A null picture is accepted and ends the same way as an empty one, without a tip.
    commands()->onCopy({}, false);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("left alone"));
    QCOMPARE(m_tips, QStringList());
}

// The column ownFile tells whether the picture's own file is printed or another file made from it.
// An ico goes through another file although its name and content agree; the psd row holds PNG data
// under a name that does not fit.
void TestPictureCommands::printFileChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("ownFile");
    QTest::newRow("jpg") << "a.jpg" << QByteArray("jpg") << true;
    QTest::newRow("bmp") << "a.bmp" << QByteArray("bmp") << true;
    QTest::newRow("ico") << "a.ico" << QByteArray("ico") << false;
    // A picture the printing cannot read by its name alone.
    QTest::newRow("psd") << "a.psd" << QByteArray("png") << false;
}

void TestPictureCommands::printFileChoice()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, ownFile);
    QImage source(32, 32, QImage::Format_RGB32);
    source.fill(Qt::blue);
    const QString path = write(name, source, format.constData());
    QVERIFY(!path.isEmpty());
    const QSharedPointer<ImageWrapper> image = picture(path);
    QVERIFY(image);
    // Asked directly first, because the choice of file cannot be seen from the finished PDF. The
    // print that follows then shows that the chosen file can really be read.
    const QString printed = MainWindowPictureCommands::printFileOf(*image);
    QCOMPARE(printed == path, ownFile);
    QVERIFY(QFileInfo(printed).isFile());
    commands()->onPrint(image);
    QCOMPARE(m_prompts.errors, QStringList());
    // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and an
    // empty PDF.
    QVERIFY(QFileInfo(m_prompts.pdfPath).size() > 0);
}

void TestPictureCommands::printWithoutAFileFails()
{
    // A picture object without a decoded picture has nothing to write a copy from.
    auto undecoded = QSharedPointer<ImageWrapper>::create(m_pictureServices);
    // The object gets a path but an empty image, and no file is ever written at that path, so
    // neither the file nor a decoded picture is there to print.
    QVERIFY(undecoded->init({}, m_folder->filePath("never.psd")));
    commands()->onPrint(undecoded);
    QCOMPARE(m_prompts.errors, QStringList { "Print Wizard:Print Fail." });
    // The failure is found before the dialog would open, so the user is not asked for a printer in
    // vain.
    QCOMPARE(m_prompts.dialogs, 0);
    // Emptied so that the next comparison sees the null picture's error alone, which has a
    // different caption and text.
    m_prompts.errors.clear();
    commands()->onPrint({});
    QCOMPARE(m_prompts.errors, QStringList { "Print Fail:Can not open this picture." });
}

void TestPictureCommands::qtDialogPath_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancelled") << false;
    QTest::newRow("accepted") << true;
}

void TestPictureCommands::qtDialogPath()
{
    QFETCH(bool, accept);
    // The setting sits beside "cxtShellPath" in the program's settings group.
    m_settings->setCxtShellPath(QString());
    // The preceding call was made to learn where settings are written. Its recorded group is
    // reused and the key name swapped inside the recorded key, so the group's name need not be
    // repeated in this test.
    platform::FakeSettingsStore::Write written = m_store.writes().last();
    m_store.setValue(written.first,
                     written.second.replace("cxtShellPath", "userSystemPrintPreview"), false);
    // Proves that the swapped key reached the setting. If it had missed, the print could take
    // another route and the dialog count below would mean nothing.
    QVERIFY(!m_settings->userSystemPrintPreview());
    m_prompts.accept = accept;
    QImage source(40, 10, QImage::Format_RGB32);
    source.fill(Qt::green);
    commands()->onPrint(picture(write("wide.psd", source, "png")));
    QCOMPARE(m_prompts.dialogs, 1);
    QCOMPARE(m_prompts.errors, QStringList());
    // Cancelling leaves no PDF, which reads as size 0, and this is not an error: the list of
    // errors stays empty in both rows.
    QCOMPARE(QFileInfo(m_prompts.pdfPath).size() > 0, accept);
}

// The column ownBytes tells whether the file given to the desktop is equal to the source byte for
// byte. For the png it is not, for the jpg and the bmp it is.
void TestPictureCommands::wallpaperSource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("ownBytes");
    QTest::newRow("png through its temporary copy") << "w.png" << QByteArray("png") << false;
    QTest::newRow("jpg from its file") << "w.jpg" << QByteArray("jpg") << true;
    QTest::newRow("bmp from its file") << "w.bmp" << QByteArray("bmp") << true;
}

void TestPictureCommands::wallpaperSource()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, ownBytes);
    QImage source(16, 16, QImage::Format_RGB32);
    source.fill(Qt::magenta);
    const QString path = write(name, source, format.constData());
    std::unique_ptr<MainWindowPictureCommands> run = commands();
    QVERIFY(run->setWallpaper(picture(path), 2));
    // The second call with another style has to replace the first one's file, which the folder
    // listing below checks: two calls, one file left.
    QVERIFY(run->setWallpaper(picture(path), 3));
    QCOMPARE(m_background.calls.size(), 2);
    // A record such as "/folder/file|3" is split here, the part before the bar being the path and
    // the rest the style.
    const QString set = m_background.calls.last().section('|', 0, 0);
    QCOMPARE(m_background.calls.last().section('|', 1), QStringLiteral("3"));
    // Even when the bytes are those of the source, the desktop is given a copy in the wallpaper
    // folder and not the picture's own path.
    QCOMPARE(QFileInfo(set).absolutePath(), m_folder->filePath("wallpaper"));
    QCOMPARE(bytesOf(set) == bytesOf(path), ownBytes);
    // Only the copy in use is kept.
    QCOMPARE(QDir(m_folder->filePath("wallpaper")).entryList(QDir::Files),
             QStringList { QFileInfo(set).fileName() });
    QCOMPARE(m_tips.last(), QStringLiteral("set background success"));
}

void TestPictureCommands::failedWallpaperKeepsTheOlderCopy()
{
    QImage source(16, 16, QImage::Format_RGB32);
    source.fill(Qt::yellow);
    const QString path = write("w.jpg", source, "jpg");
    std::unique_ptr<MainWindowPictureCommands> run = commands();
    QVERIFY(run->setWallpaper(picture(path), 0));
    // Listed after the first success, so it names the copy the desktop is using. After the refused
    // call the listing must be the same: that copy is still there and no new one is left behind.
    const QStringList kept = QDir(m_folder->filePath("wallpaper")).entryList(QDir::Files);
    m_background.succeed = false;
    QVERIFY(!run->setWallpaper(picture(path), 0));
    QCOMPARE(QDir(m_folder->filePath("wallpaper")).entryList(QDir::Files), kept);
    // A null picture fails too and shows the same tip, which accounts for the third entry below.
    QVERIFY(!run->setWallpaper({}, 0));
    QCOMPARE(
        m_tips,
        QStringList({ "set background success", "set background fail", "set background fail" }));
}

// An empty option marks a style number that must be refused. The styles 0 to 4 map to the option
// words of the desktop's settings.
void TestPictureCommands::desktopStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("option");
    QTest::newRow("centre") << 0 << "centered";
    QTest::newRow("tile") << 1 << "wallpaper";
    QTest::newRow("stretch") << 2 << "stretched";
    QTest::newRow("keep aspect") << 3 << "scaled";
    QTest::newRow("crop to fit") << 4 << "zoom";
    QTest::newRow("unknown") << 5 << "";
}

void TestPictureCommands::desktopStyles()
{
    QFETCH(int, style);
    QFETCH(QString, option);
    // Stops the test before a setting is written if main did not select the in-memory backend.
    QVERIFY(qgetenv("GSETTINGS_BACKEND") == "memory");
    platform::GioDesktopBackground background;
    // The space in the name checks the encoding: the stored address has to contain
    // "a%20picture.jpg". Neither picture is created, as this test looks at the stored settings
    // alone.
    const QString path = m_folder->filePath(QStringLiteral("a picture.jpg"));
    // Sets a known starting point. For style 5 the call below returns false, and the option must
    // still be "centered" with the address of before.jpg, so a refused style changes none of the
    // three values.
    QVERIFY(background.setPicture(m_folder->filePath("before.jpg"), 0));
    const bool set = background.setPicture(path, style);
    QCOMPARE(set, !option.isEmpty());
    QCOMPARE(backgroundValue("picture-options"), set ? option : QStringLiteral("centered"));
    const QString expectedUri = QUrl::fromLocalFile(set ? path : m_folder->filePath("before.jpg"))
                                    .toString(QUrl::FullyEncoded);
    QCOMPARE(backgroundValue("picture-uri"), expectedUri);
    // The dark variant has a key of its own and must follow, or a desktop in dark mode would keep
    // showing the older picture.
    QCOMPARE(backgroundValue("picture-uri-dark"), expectedUri);
}

void TestPictureCommands::desktopWithoutTheSchemaFails()
{
    // GLib ends the whole process when a settings object is created for a schema that is not
    // installed. Getting a plain false here means the missing schema was noticed before that.
    platform::GioDesktopBackground background(QStringLiteral("org.example.no.such.schema"));
    QVERIFY(!background.setPicture(m_folder->filePath("a.jpg"), 0));
}

int main(int argc, char **argv)
{
    // Nothing of the user's desktop is touched: the settings live in this process alone.
    qputenv("GSETTINGS_BACKEND", "memory");
    // Has to follow the environment variable, because GIO picks its settings backend once, on
    // first use, and a later change would have no effect. This order is why the file has a main of
    // its own and not the QTEST_MAIN macro.
    QApplication application(argc, argv);
    TestPictureCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturecommands.moc"
