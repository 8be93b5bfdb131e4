// The rename dialog opened by the controller's "ReName" command, renaming the selected picture.
#include "actions/dialogs/PvRenameWidget.h"
#include "app/application/PictureRenameControl.h"
#include "foundation/core/PCommand.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/photokit/LinkedPhotoKitLibrary.h"
#include "tests/app/support/ControlWorld.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class RenameCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void renameCommandRenamesTheSelectedPicture()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("photo.jpg");
        {
            // The inner block closes the file, so its bytes are on disk and no handle is open when
            // the rename comes. The content is plain text, not JPEG data: this road needs a file
            // with a picture's name, not one that can be decoded.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("picture");
        }
        ImageFormats formats;
        platform::LinkedPhotoKitLibrary photoKit;
        const ImageServices pictures(formats, photoKit);
        ControlWorld world([&](ControlServices &services) {
            services.makePicture = [&](const QString &picture) {
                return createImageWrapper(pictures, picture, true, 0);
            };
        });
        world.host.selection = QStringList { path };
        world.host.onRename = [&](const QSharedPointer<ImageWrapper> &picture) {
            PictureRenameControl::openDialog(*world.control, world.plugins, world.settings, nullptr,
                                             picture);
        };
        // The spy is attached before the command runs, so the count at the end covers everything
        // the rename emits.
        QSignalSpy changed(world.control.get(), &PImageControl::imageinfoChanged);

        PCommand *rename = world.control->commandByName("ReName");
        QVERIFY(rename);
        rename->onTriggered(false);
        PvRenameWidget *dialog = nullptr;
        // openDialog gets no parent and its result is not kept, so the dialog is searched among
        // the top-level windows. It is already visible when onTriggered returns; no event loop
        // runs in between.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<PvRenameWidget *>(widget); shown && shown->isVisible())
                dialog = shown;
        }
        QVERIFY(dialog);
        QPointer<PvRenameWidget> guard(dialog);
        QLineEdit *field = dialog->findChild<QLineEdit *>();
        // The field holds the name without its extension: "photo" for photo.jpg. Typing "renamed"
        // therefore has to give renamed.jpg, with the extension put back by the dialog's side.
        QCOMPARE(field->text(), QString("photo"));
        field->setText("renamed");
        QTest::keyClick(field, Qt::Key_Return);

        QVERIFY(QFileInfo(folder.filePath("renamed.jpg")).isFile());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(changed.count(), 1);
        // The guard turns null when the dialog is destroyed, which may need the event loop, so
        // this check waits while the file checks above do not.
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_MAIN(RenameCommandTest)
#include "tst_renamecommand.moc"
