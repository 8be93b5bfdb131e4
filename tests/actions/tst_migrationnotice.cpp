/*
 * Drives the migration dialog the way a user would and checks its result code, the usage events it
 * posts and its layout. runWith() opens the dialog modally and lets a step click, press a key or
 * send the logout once the window is exposed, then returns what exec() gave. The dialog reaches
 * its settings and event collector through globally installed helper services, which the fixture
 * replaces with fakes for the whole run. The recorded events are cleared before each test, so each
 * one compares only its own.
 */
#include "actions/dialogs/POldBackupPhotoMoveDlg.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "tests/foundation/support/FakeHelperServices.h"
#include "tests/support/FakeSettingsStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Looks buttons up by their qtspyName property, not by caption, so a changed text does not break
// the tests. Returns null when no button carries the name.
QPushButton *button(QWidget *dialog, const char *spyName)
{
    for (QPushButton *child : dialog->findChildren<QPushButton *>()) {
        if (child->property("qtspyName").toString() == QLatin1String(spyName))
            return child;
    }
    return nullptr;
}

} // namespace

class TestMigrationNotice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void buttonsAnswer_data();
    void buttonsAnswer();
    void escapeLeavesItOpen();
    void logoutEndsWithZeroAndNoClick();
    void layoutOfTheButtons();

private:
    // Runs the dialog modally while step acts on it once it shows; the exec() result.
    int runWith(const std::function<void(POldBackupPhotoMoveDlg &)> &step);
    QStringList postedEvents() const;

    platform::FakeSettingsStore m_store;
    std::unique_ptr<PSettings> m_settings;
    FakeShell m_shell;
    RecordingCollector m_collector;
    // Declared last and therefore destroyed first, while the shell, collector and settings it
    // refers to still exist.
    std::unique_ptr<ScopedHelperServices> m_services;
};

void TestMigrationNotice::initTestCase()
{
    // The sizes in layoutOfTheButtons are unscaled pixels and hold only at a factor of 1.0.
    setDpiScaleFactorOverride(1.0);
    m_settings = std::make_unique<PSettings>(m_store);
    m_shell.settingsObject = m_settings.get();
    HelperServices services;
    services.shell = &m_shell;
    services.collector = &m_collector;
    m_services = std::make_unique<ScopedHelperServices>(services);
}

void TestMigrationNotice::init()
{
    m_collector.events.clear();
}

int TestMigrationNotice::runWith(const std::function<void(POldBackupPhotoMoveDlg &)> &step)
{
    POldBackupPhotoMoveDlg dialog(nullptr);
    // The timer cannot fire until exec() runs its event loop, which is how the step gets to act on
    // a dialog that blocks its caller. Using the dialog as context drops the call if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [&] {
        if (QTest::qWaitForWindowExposed(&dialog))
            step(dialog);
    });
    return dialog.exec();
}

QStringList TestMigrationNotice::postedEvents() const
{
    QStringList events;
    // Gives one line per event: name, action, button. A show event has no button, so its line ends
    // in a space, which the expected strings must keep.
    for (const PostedEvent &event : m_collector.events)
        events << event.name + QLatin1Char(' ') + event.fields.value("action") + QLatin1Char(' ')
                + event.fields.value("button");
    return events;
}

void TestMigrationNotice::buttonsAnswer_data()
{
    QTest::addColumn<QByteArray>("spyName");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("word");
    // The two buttons differ in both result and reported word: 1 with agree, 2 with disagree. A
    // result of 0 is left for the logout.
    QTest::newRow("migrate") << QByteArray("POldBackupPhotoMoveDlg_OkBtn") << 1 << "agree";
    QTest::newRow("do not migrate")
        << QByteArray("POldBackupPhotoMoveDlg_CancelBtn") << 2 << "disagree";
}

void TestMigrationNotice::buttonsAnswer()
{
    QFETCH(QByteArray, spyName);
    QFETCH(int, result);
    QFETCH(QString, word);
    const int answer = runWith([&](POldBackupPhotoMoveDlg &dialog) {
        QTest::mouseClick(button(&dialog, spyName.constData()), Qt::LeftButton);
    });
    QCOMPARE(answer, result);
    // Compares the complete list, so an additional event or a click reported before the show also
    // fails.
    QCOMPARE(postedEvents(),
             QStringList({ "pcview_album_migrate show ", "pcview_album_migrate click " + word }));
}

void TestMigrationNotice::escapeLeavesItOpen()
{
    bool openAfterEscape = false;
    const int answer = runWith([&](POldBackupPhotoMoveDlg &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // The state is only noted here and verified after exec() has returned. A failing QVERIFY
        // inside the lambda would leave it before the cancel click, and the dialog would stay
        // open.
        openAfterEscape = dialog.isVisible();
        QTest::mouseClick(button(&dialog, "POldBackupPhotoMoveDlg_CancelBtn"), Qt::LeftButton);
    });
    QVERIFY(openAfterEscape);
    QCOMPARE(answer, 2);
}

// A logout closes the dialog without an answer: the result is neither button's, and no click may
// be reported for a choice the user did not make.
void TestMigrationNotice::logoutEndsWithZeroAndNoClick()
{
    const int answer = runWith([](POldBackupPhotoMoveDlg &dialog) { dialog.onLogouted(); });
    QCOMPARE(answer, 0);
    QCOMPARE(postedEvents(), QStringList { "pcview_album_migrate show " });
}

void TestMigrationNotice::layoutOfTheButtons()
{
    POldBackupPhotoMoveDlg dialog(nullptr);
    // Shown without exec(), since only the geometry is read and nothing has to be answered.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The window includes a shadow border of this width on each side, so the visible 460 by 220
    // grows by twice that amount.
    const int s = dialog.shadowWidth();
    QCOMPARE(dialog.size(), QSize(460 + 2 * s, 220 + 2 * s));
    QPushButton *ok = button(&dialog, "POldBackupPhotoMoveDlg_OkBtn");
    QPushButton *cancel = button(&dialog, "POldBackupPhotoMoveDlg_CancelBtn");
    QCOMPARE(ok->size(), QSize(80, 32));
    QCOMPARE(cancel->size(), QSize(136, 32));
    QVERIFY(ok->geometry().right() < cancel->geometry().left());
    // QRect::right() is the last column inside, hence the extra 1. With a shadow of 10, for
    // example, the window is 480 wide and the button's last column is 480 - 1 - 24 - 10 = 445,
    // which leaves 24 free columns before the shadow.
    QCOMPARE(cancel->geometry().right(), dialog.width() - 1 - 24 - s);
    QVERIFY(dialog.textLabel()->text().contains(
        QStringLiteral("[My Cloud Documents\\My Redor Ivevurus\\Backup Pictures]")));
    QVERIFY(dialog.textLabel()->wordWrap());
}

QTEST_MAIN(TestMigrationNotice)
#include "tst_migrationnotice.moc"
