/*
 * Drives the rename dialog with simulated typing, clicks and keys, then checks the files on disk,
 * the error text and the order in which a rename is announced. For each data row, init gives a new
 * temporary folder; openOn writes one file there, makes it the control's selected picture and
 * shows a dialog on it. The recording control appends what the dialog asks of it to steps, and the
 * rename test adds its own signal entries to the same list, so a single comparison covers the
 * order across both.
 */
#include "actions/dialogs/PvRenameWidget.h"
#include "actions/dialogs/RenameControl.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "platform/suite/DpiScale.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/FileBytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Hands the dialog whatever picture openOn stored last and logs the calls it makes back. The
// notify entry takes the name from the wrapper at call time, so it shows whether the wrapper had
// been renamed by then.
class RecordingControl : public RenameControl
{
public:
    QSharedPointer<ImageWrapper> selectedImage() override { return picture; }
    void notifyImageChanged(QSharedPointer<ImageWrapper> changed) override
    {
        steps << "notify:" + changed->fileName();
    }
    // False reports that the tool did not open, which batchButtonClosesEvenWithoutTheTool depends
    // on.
    bool openBatchTool(int kind) override
    {
        steps << QString("batch:%1").arg(kind);
        return false;
    }
    QSharedPointer<ImageWrapper> picture;
    QStringList steps;
};

// QVERIFY returns from the enclosing function on failure, so this must return void, and a failure
// here ends only the helper, not the calling test. The bytes are flushed when file goes out of
// scope, before the caller reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Searches the whole tree below root. A child without the property yields an empty string and is
// passed over; with no match the result is nullptr.
template<typename T = QWidget> T *bySpyName(QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>()) {
        if (child->property("qtspyName").toString() == name)
            return child;
    }
    return nullptr;
}

} // namespace

class TestRenameDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    void init()
    {
        // The new folder exists before the old one is destroyed and its files removed, so no row
        // sees files left by another.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_settings = std::make_unique<PSettings>(m_store);
        // The control lives as long as the test object, so entries of the previous row have to be
        // dropped here.
        m_control.steps.clear();
    }

    void splitsTheFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("extension");
        // Only the last dot starts the extension: a.b.c.jpg gives a.b.c and .jpg.
        QTest::newRow("several dots") << ""
                                      << "a.b.c.jpg"
                                      << "a.b.c"
                                      << ".jpg";
        // The path ends in x.y/photo; the folder's dot must not be taken for the start of an
        // extension.
        QTest::newRow("dotted folder") << "x.y"
                                       << "photo"
                                       << "photo"
                                       << "";
        // A leading dot belongs to the name, so the extension stays empty.
        QTest::newRow("hidden name") << ""
                                     << ".hidden"
                                     << ".hidden"
                                     << "";
    }
    void splitsTheFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, base);
        QFETCH(QString, extension);
        std::unique_ptr<PvRenameWidget> dialog = openOn(folder, fileName);
        QLineEdit *field = dialog->findChild<QLineEdit *>();
        QCOMPARE(field->text(), base);
        // The whole base name is selected on opening, so typing replaces it while the extension
        // stays out of the field.
        QCOMPARE(field->selectedText(), base);
        QCOMPARE(dialog->extension(), extension);
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("file name error \\ / : * ? \" < > |");
        // The typed base plus the kept extension gives photo.jpg again, which exists, so the
        // unchanged name counts as occupied.
        QTest::newRow("unchanged") << "photo"
                                   << "file names is occupied";
        QTest::newRow("empty") << ""
                               << "please ensure the file name";
        // One row for each of the nine characters, placed between two letters; the colon, for
        // example, is typed as a:b.
        for (QChar c : QStringLiteral("\\/:*?\"<>|"))
            QTest::newRow(qPrintable(QString("character %1").arg(c)))
                << QString("a%1b").arg(c) << invalid;
        QTest::newRow("dot") << "." << invalid;
        QTest::newRow("dot dot") << ".." << invalid;
    }
    void refusedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        std::unique_ptr<PvRenameWidget> dialog = openOn(QString(), "photo.jpg");
        dialog->findChild<QLineEdit *>()->setText(typed);
        QTest::mouseClick(bySpyName<QPushButton>(dialog.get(), "PvNewBaseDialog_OkBtn"),
                          Qt::LeftButton);
        QCOMPARE(errorText(*dialog), message);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ "photo.jpg" }));
        QVERIFY(dialog->isVisible());
        // Typing after a refusal must clear the message. Key events raise textEdited as well as
        // textChanged, while setText raises only the latter.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(), "z");
        QCOMPARE(errorText(*dialog), QString());
    }

    // The two files hold different bytes, so an overwrite or a swap would show up in the contents
    // even if both names survived.
    void takenNameLeavesBothFiles()
    {
        writeFile(m_dir->filePath("other.jpg"), "other");
        std::unique_ptr<PvRenameWidget> dialog = openOn(QString(), "photo.jpg");
        dialog->findChild<QLineEdit *>()->setText("other");
        QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_Return);
        QCOMPARE(bytesOf(m_dir->filePath("other.jpg")), QByteArray("other"));
        QCOMPARE(bytesOf(m_dir->filePath("photo.jpg")), QByteArray("photo"));
        QVERIFY(!errorText(*dialog).isEmpty());
        QVERIFY(m_control.steps.isEmpty());
    }

    void renamesInPlaceInOrder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("renamed");
        // Surrounding spaces are kept: " new " plus .jpg becomes " new .jpg".
        QTest::newRow("new name") << ""
                                  << "photo.jpg"
                                  << " new "
                                  << " new .jpg";
        // On a file system that ignores case, Photo.jpg already seems to exist because it is the
        // same file; this must not be refused as a taken name.
        QTest::newRow("case only") << ""
                                   << "photo.jpg"
                                   << "Photo"
                                   << "Photo.jpg";
        QTest::newRow("dotted folder") << "x.y"
                                       << "photo"
                                       << "other"
                                       << "other";
    }
    void renamesInPlaceInOrder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        QFETCH(QString, typed);
        QFETCH(QString, renamed);
        std::unique_ptr<PvRenameWidget> dialog = openOn(folder, fileName);
        const QString dir = QDir(m_dir->path()).filePath(folder);
        // The slot runs during the emission, so it captures the state at that moment: the dialog
        // still visible and the wrapper still under its old path.
        connect(dialog.get(), &PvRenameWidget::renameFinished, this, [&](const QString &path) {
            m_control.steps << "finished:" + path << QString("visible:%1").arg(dialog->isVisible())
                            << "name:" + QFileInfo(m_control.picture->filePath()).fileName();
        });
        dialog->findChild<QLineEdit *>()->setText(typed);
        QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_Enter);
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList({ renamed }));
        QCOMPARE(bytesOf(QDir(dir).filePath(renamed)), QByteArray("photo"));
        // Expected order: the signal carries the new path first, then the wrapper is renamed, and
        // only then is the control notified, with the new name.
        QCOMPARE(m_control.steps,
                 QStringList({ "finished:" + QDir(dir).filePath(renamed), "visible:1",
                               "name:" + fileName, "notify:" + renamed }));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(m_control.picture->filePath(), QDir(dir).filePath(renamed));
    }

    void escapeClosesWithoutRenaming()
    {
        std::unique_ptr<PvRenameWidget> dialog = openOn(QString(), "photo.jpg");
        dialog->findChild<QLineEdit *>()->setText("other");
        // The key goes to the dialog itself, not to the field, with a changed name already typed
        // that must be discarded.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList({ "photo.jpg" }));
    }

    void batchButtonClosesEvenWithoutTheTool()
    {
        std::unique_ptr<PvRenameWidget> dialog = openOn(QString(), "photo.jpg");
        QTest::mouseClick(bySpyName<QPushButton>(dialog.get(), "PvRenameWidget_BatchBtn"),
                          Qt::LeftButton);
        QCOMPARE(m_control.steps, QStringList({ "batch:1" }));
        QVERIFY(!dialog->isVisible());
    }

    void dragStopsAtTheAvailableArea()
    {
        std::unique_ptr<PvRenameWidget> dialog = openOn(QString(), "photo.jpg");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // A point in the middle of the width, 8 pixels below the top edge, where the dialog can be
        // dragged.
        const QPoint grip(dialog->width() / 2, 8);
        QTest::mousePress(dialog.get(), Qt::LeftButton, {}, grip);
        // Built by hand because the global position must lie 500 pixels past the corner while the
        // local one stays at the grip. A move has no triggering button; the held one goes into the
        // buttons argument.
        QMouseEvent far(QEvent::MouseMove, grip, area.bottomRight() + QPoint(500, 500),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog.get(), &far);
        QTest::mouseRelease(dialog.get(), Qt::LeftButton, {}, grip);
        QCOMPARE(dialog->frameGeometry().bottomRight(), area.bottomRight());
    }

    void showsCentredOverItsParent()
    {
        // Declared before the dialog so that it is destroyed after it; a parent going first would
        // delete a child that the unique_ptr still owns.
        QWidget parent;
        parent.setGeometry(50, 40, 700, 500);
        parent.show();
        std::unique_ptr<PvRenameWidget> dialog = openOn(QString(), "photo.jpg", &parent);
        // Half of the spare space goes on each side: a dialog 300 wide would start at 50 + (700 -
        // 300) / 2 = 250.
        const QPoint expected(50 + (700 - dialog->width()) / 2, 40 + (500 - dialog->height()) / 2);
        QCOMPARE(dialog->pos(), expected);
    }

private:
    // The file must exist before the wrapper is made, and the picture must be set before
    // loadFileName, which fills the field. The content is "photo" whatever the name, so tests can
    // recognise the file after a rename. An empty folder means the temporary folder itself.
    std::unique_ptr<PvRenameWidget> openOn(const QString &folder, const QString &fileName,
                                           QWidget *parent = nullptr)
    {
        const QString dir = QDir(m_dir->path()).filePath(folder);
        QDir().mkpath(dir);
        const QString path = QDir(dir).filePath(fileName);
        writeFile(path, "photo");
        m_control.picture = createImageWrapper(m_services, path, true, 0);
        auto dialog = std::make_unique<PvRenameWidget>(m_control, *m_settings, parent);
        dialog->loadFileName();
        dialog->show();
        return dialog;
    }

    // Finds the error label by the colour in its style sheet. The fallback text is not empty, so a
    // missing label cannot pass for a cleared message.
    static QString errorText(QWidget &dialog)
    {
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->styleSheet().contains("FF4444"))
                return label->text();
        }
        return "<no error label>";
    }

    // Order matters: m_settings is built on m_store, and m_services takes m_formats and
    // m_photoKit, so these must be constructed earlier and destroyed later.
    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    ImageFormats m_formats;
    platform::LinkedPhotoKitLibrary m_photoKit;
    ImageServices m_services { m_formats, m_photoKit };
    RecordingControl m_control;
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(TestRenameDialog)
#include "tst_renamedialog.moc"
