/*
 * Operates the tips dialog, the name input dialog and their titled base like a user and checks
 * results, texts, sizes and the settings they write. Modal runs go through execWith, whose steps
 * are queued first, run inside the dialog's event loop and have to close it, or exec() would not
 * return. For each data row, init supplies a new settings store, settings object and visible
 * parent, so a choice written by one row does not reach the next. The scale factor is fixed at 1,
 * since many expectations are exact pixel counts.
 */
#include "actions/dialogs/PvLineEditTipsWidget.h"
#include "actions/dialogs/PvLumigridTipsWidget.h"
#include "actions/dialogs/PvNewBaseDialog.h"
#include "actions/dialogs/TipsDialogEvents.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/PCheckBox.h"
#include "skin/widgets/PRadioButton.h"
#include "tests/skin/support/PlainStyleHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// Joins both arguments with a slash, so a report reads like deletepic/stopshowing in the popup
// column of tipTypes.
class RecordingEvents : public TipsDialogEvents
{
public:
    void reportWindowPopup(const QString &location, const QString &action) override
    {
        popups << location + "/" + action;
    }
    QStringList popups;
};

// Takes the first match anywhere below root and gives nullptr if there is none; T narrows the
// search to one widget class.
template<typename T = QWidget> T *bySpyName(QWidget *root, const QString &name)
{
    for (T *child : root->findChildren<T *>()) {
        if (child->property("qtspyName").toString() == name)
            return child;
    }
    return nullptr;
}

// Runs exec() and, once it runs, the given steps.
int execWith(QDialog &dialog, std::function<void()> steps)
{
    // The zero timer can fire only once exec() is processing events, so the steps meet a visible
    // dialog. With the dialog as context, they are dropped if it is destroyed first.
    QTimer::singleShot(0, &dialog, steps);
    return dialog.exec();
}

// Collects the text of every label, not just the message, so callers filter for the part they
// want.
QStringList labelTexts(QWidget *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// A text exactly that wide: a run of one letter topped up with one or two others.
QString textOfWidth(const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    const QString pieces = QStringLiteral("il.,:;!|'tfjrIJ1 -_=+abcdefghkmnopqsuvwxyz");
    QString run;
    // Stops when two more letters would come within 40 pixels of the target; for 372 that is a
    // width of 332. The remaining gap is left to the narrower pieces.
    while (metrics.horizontalAdvance(run + QStringLiteral("aa")) < width - 40)
        run += QLatin1Char('a');
    for (QChar first : pieces) {
        for (QChar second : pieces) {
            // More copies of first only widen the text, so once it is past the target the next
            // second character is tried.
            for (int n = 0; n < 40; ++n) {
                const QString text = run + QString(n, first) + second;
                const int shown = metrics.horizontalAdvance(text);
                if (shown == width)
                    return text;
                if (shown > width)
                    break;
            }
        }
    }
    // Empty means that no combination hit the width exactly; the caller has to check for it.
    return QString();
}

// Opens the base's protected widgets to the tests and lets them choose whether the interface is
// built at all.
class TitledDialog : public PvNewBaseDialog
{
public:
    TitledDialog(PSettings &settings, bool withContent)
        : PvNewBaseDialog(nullptr, settings)
    {
        // Called here and not left to the base constructor, because during base construction a
        // virtual call would not reach this class's initContent.
        if (withContent)
            initUi();
    }
    QLabel *own = nullptr;
    QVBoxLayout *mainLayout() const { return m_mainLayout; }
    KSvgPushButton *okButton() const { return m_okButton; }
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    // The content layout is created here and kept in the base's member, through which the base can
    // place it. own stays null until this has run.
    void initContent() override
    {
        m_contentLayout = new QVBoxLayout;
        own = new QLabel(QStringLiteral("own content"), this);
        m_contentLayout->addWidget(own);
    }
};

} // namespace

class TestTipsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setDpiScaleFactorOverride(1.0);
        // The host is current only while the style is created and installed, then it is cleared
        // again.
        PhotoStyleHost::setCurrent(&m_styleHost);
        QApplication::setStyle(new PhotoStyle);
        PhotoStyleHost::setCurrent(nullptr);
    }
    // Installing another style makes the application drop the PhotoStyle now, while m_styleHost
    // still exists. The application object outlives this test object, so otherwise the style would
    // outlive its host.
    void cleanupTestCase() { QApplication::setStyle(QStringLiteral("fusion")); }
    void init()
    {
        m_store = std::make_unique<platform::FakeSettingsStore>();
        m_settings = std::make_unique<PSettings>(*m_store);
        m_parent = std::make_unique<QWidget>();
        m_parent->setGeometry(100, 80, 600, 400);
        m_parent->show();
        m_events.popups.clear();
    }
    // The dialogs are locals of the test functions and are gone by now, so the parent has no child
    // left that something else owns.
    void cleanup() { m_parent.reset(); }

    void resultProtocol_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        // Closing and Escape both give 0, while Cancel gives 2, so a caller can tell a refusal
        // from a dismissed dialog. The action is a button's spy name or the word escape.
        QTest::newRow("close button") << "PvLumigridTipsWidget_CloseBtn" << 0;
        QTest::newRow("ok") << "PvLumigridTipsWidget_OkBtn" << 1;
        QTest::newRow("cancel") << "PvLumigridTipsWidget_CancelBtn" << 2;
        QTest::newRow("escape") << "escape" << 0;
    }
    void resultProtocol()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        PvLumigridTipsWidget dialog(m_parent.get(), 7, *m_settings, m_events);
        const int answer = execWith(dialog, [&] {
            if (action == "escape")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(bySpyName<QPushButton>(&dialog, action), Qt::LeftButton);
        });
        QCOMPARE(answer, result);
    }

    // The card is inset by the shadow width, white, with rounded corners; the rings outside it
    // fade towards the edge.
    void paintsTheCardAndItsShadow()
    {
        PvLumigridTipsWidget dialog(m_parent.get(), 7, *m_settings, m_events);
        const QImage image = dialog.grab().toImage();
        const int middle = image.height() / 2;
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 12), QColor(Qt::white));
        // The card starts 8 pixels in, so x = 7 is the shadow ring touching it and x = 1 lies
        // almost at the window's edge; the inner one must be the more opaque.
        const QColor edge = image.pixelColor(7, middle);
        const QColor outer = image.pixelColor(1, middle);
        QVERIFY2(edge.alpha() > outer.alpha(),
                 qPrintable(QString("%1 %2").arg(edge.alpha()).arg(outer.alpha())));
        // One pixel inside the corner of the card's rectangle, which the rounding leaves at least
        // partly uncovered.
        QVERIFY(image.pixelColor(9, 9).alpha() < 255);
        QCOMPARE(image.pixelColor(20, middle), QColor(Qt::white));
    }

    void buttonTextsChangeOnlyWhatIsGiven()
    {
        PvLumigridTipsWidget dialog(m_parent.get(), 7, *m_settings, m_events);
        // An empty text means keep the present one: OK still reads ok, as type 7 sets it, and only
        // Cancel changes.
        dialog.setButtonTexts(QString(), "x");
        QCOMPARE(bySpyName<QPushButton>(&dialog, "PvLumigridTipsWidget_OkBtn")->text(),
                 QString("ok"));
        QCOMPARE(bySpyName<QPushButton>(&dialog, "PvLumigridTipsWidget_CancelBtn")->text(),
                 QString("x"));
    }

    // Qt places a dialog over its parent; the tips dialog keeps that and only skips the
    // dialog base's own placement.
    void tipsDialogShowsOverItsParent()
    {
        PvLumigridTipsWidget dialog(m_parent.get(), 7, *m_settings, m_events);
        // Taken inside the steps, since the dialog gets its place only when exec() shows it.
        QRect shown;
        execWith(dialog, [&] {
            shown = dialog.frameGeometry();
            dialog.onCloseClicked();
        });
        // The horizontal and vertical offsets of the centres are added and may come to less than
        // 20 pixels, which leaves room for window frames.
        QVERIFY2((shown.center() - m_parent->frameGeometry().center()).manhattanLength() < 20,
                 qPrintable(QString("dialog at %1,%2").arg(shown.x()).arg(shown.y())));
    }

    // Heights are those of the card without its shadow. An empty checkText means that the type has
    // no check box, and an empty popup that toggling it reports nothing.
    void tipTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("okText");
        QTest::addColumn<QString>("cancelText");
        QTest::addColumn<QString>("checkText");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("popup");
        QTest::newRow("1") << 1 << 154 << "yes"
                           << "no"
                           << "never notify"
                           << "deltipshow"
                           << "deletepic/stopshowing";
        QTest::newRow("2") << 2 << 154 << "delete"
                           << "cancel"
                           << "never notify"
                           << "deltipshow"
                           << "deletepic/stopshowing";
        // The only type whose box states an option directly instead of switching off a notice, so
        // it is the one not inverted in tipTypes.
        QTest::newRow("3") << 3 << 120 << "ok"
                           << "cancel"
                           << "and delete picture"
                           << "deletealbumpic"
                           << "";
        QTest::newRow("4") << 4 << 154 << "ok"
                           << "cancel"
                           << "never notify"
                           << "batchmovetipshow"
                           << "movepic/stopshowing";
        QTest::newRow("5") << 5 << 154 << "delete"
                           << "cancel"
                           << "never notify"
                           << "deltipshow"
                           << "deletepic/stopshowing";
        QTest::newRow("6") << 6 << 176 << "ok"
                           << "cancel"
                           << ""
                           << ""
                           << "";
        QTest::newRow("7") << 7 << 154 << "ok"
                           << "cancel"
                           << ""
                           << ""
                           << "";
        // Types 8 and 9 store their choice like the others but report no popup event.
        QTest::newRow("8") << 8 << 154 << "ok"
                           << "cancel"
                           << "never notify"
                           << "fileBatchUploadFinishTipShow"
                           << "";
        QTest::newRow("9") << 9 << 154 << "ok"
                           << "cancel"
                           << "never notify"
                           << "addPhoto2AlbumTipsShow"
                           << "";
    }
    void tipTypes()
    {
        QFETCH(int, type);
        QFETCH(int, height);
        QFETCH(QString, okText);
        QFETCH(QString, cancelText);
        QFETCH(QString, checkText);
        QFETCH(QString, setting);
        QFETCH(QString, popup);
        PvLumigridTipsWidget dialog(m_parent.get(), type, *m_settings, m_events);
        // The shadow takes 8 pixels above and 8 below: a card of 154 makes a dialog of 170.
        QCOMPARE(dialog.height(), height + 16);
        QCOMPARE(bySpyName<QPushButton>(&dialog, "PvLumigridTipsWidget_OkBtn")->text(), okText);
        QCOMPARE(bySpyName<QPushButton>(&dialog, "PvLumigridTipsWidget_CancelBtn")->text(),
                 cancelText);
        PCheckBox *check = dialog.findChild<PCheckBox *>();
        QCOMPARE(check != nullptr, !checkText.isEmpty());
        // Types 6 and 7 end here, so settingValue is not asked for their empty key.
        if (!check)
            return;
        QCOMPARE(check->text(), checkText);
        const bool before = settingValue(setting);
        // "Never notify" shows the opposite of the "still show" setting.
        const bool inverted = setting != "deletealbumpic";
        // If the tip is still to be shown, the setting is true and the box starts unchecked.
        QCOMPARE(check->isChecked(), inverted ? !before : before);

        execWith(dialog, [&] {
            // Clicks near the left edge, at the box, since a click without a position would land
            // in the middle of the widget.
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
            QTest::mouseClick(bySpyName<QPushButton>(&dialog, "PvLumigridTipsWidget_CancelBtn"),
                              Qt::LeftButton);
        });
        // The dialog was left through Cancel, yet the toggled setting must be stored: the box does
        // not depend on the answer.
        QCOMPARE(settingValue(setting), !before);
        QCOMPARE(m_events.popups, popup.isEmpty() ? QStringList() : QStringList { popup });
    }

    void cloudDeleteChoiceWritesItsSetting_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("only cloud stored") << false;
        QTest::newRow("cloud and local stored") << true;
    }
    void cloudDeleteChoiceWritesItsSetting()
    {
        QFETCH(bool, stored);
        // Must be set before the dialog is built, because the checks below expect the radio
        // buttons to reflect it from the start.
        m_settings->setCloudAndLocal(stored);
        PvLumigridTipsWidget dialog(m_parent.get(), 5, *m_settings, m_events);
        auto *first = bySpyName<PRadioButton>(&dialog, "PvLumigridTipsWidget_RadioBtn1");
        auto *second = bySpyName<PRadioButton>(&dialog, "PvLumigridTipsWidget_RadioBtn2");
        QCOMPARE(second->isChecked(), stored);
        QCOMPARE(first->isChecked(), !stored);
        dialog.show();
        // Clicks the button that is not selected; the other would change nothing. The setting has
        // to follow at once, as OK is not pressed.
        QTest::mouseClick(stored ? first : second, Qt::LeftButton);
        QCOMPARE(m_settings->cloudAndLocal(), !stored);
    }

    void longMessageGoesOnASecondLine_data()
    {
        // A flag, not a width: any value but 0 appends one more letter to a text that already
        // fills the line.
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("lines");
        QTest::newRow("exactly the room") << 0 << 1;
        QTest::newRow("wider than the room") << 1 << 2;
    }
    void longMessageGoesOnASecondLine()
    {
        QFETCH(int, extra);
        QFETCH(int, lines);
        PvLumigridTipsWidget dialog(m_parent.get(), 7, *m_settings, m_events);
        // The text is measured with the default family at 14 pixels, so the exact fit holds only
        // while the message label uses the same font.
        QFont font;
        font.setPixelSize(14);
        QString text = textOfWidth(font, 372);
        QVERIFY(!text.isEmpty());
        if (extra)
            text += QStringLiteral("W");
        const int before = dialog.height();
        dialog.setContent(text, 1);
        // The text starts with the letter a, so this keeps the labels containing one; it relies on
        // no other label doing so. Joined again, the pieces must equal the input, so nothing may
        // be lost or added at the break.
        const QStringList shown = labelTexts(&dialog).filter(text.left(1));
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.join(QString()), text);
        // A second line adds 22 pixels, a single line none.
        QCOMPARE(dialog.height(), before + (lines - 1) * 22);
    }

    void splitNeverCutsASurrogatePair()
    {
        PvLumigridTipsWidget dialog(m_parent.get(), 7, *m_settings, m_events);
        QString text;
        // Each of the 60 characters takes two UTF-16 units, so a break chosen by index alone could
        // fall between the halves. A cut pair would leave a low half at the start of one label or
        // a high half at the end of another.
        for (int i = 0; i < 60; ++i)
            text += QString::fromUcs4(U"\U0001F600");
        dialog.setContent(text, 1);
        for (const QString &shown : labelTexts(&dialog).filter(QString::fromUcs4(U"\U0001F600"))) {
            QVERIFY(!shown.front().isLowSurrogate());
            QVERIFY(!shown.back().isHighSurrogate());
        }
    }

    void typeOneNote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("note");
        QTest::newRow("one file") << "a.jpg" << 1 << "restore it through the system recycle bin";
        QTest::newRow("five files")
            << "a.jpg" << 5 << "5 files and restore them through the system recycle bin";
        // The name has 84 characters, too long to be shown next to the note in full, but the note
        // itself must come through complete.
        QTest::newRow("long name") << QString(80, 'n') + ".jpg" << 5
                                   << "5 files and restore them through the system recycle bin";
    }
    void typeOneNote()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(QString, note);
        PvLumigridTipsWidget dialog(m_parent.get(), 1, *m_settings, m_events);
        const int before = dialog.height();
        dialog.setContent(name, count);
        const QString all = labelTexts(&dialog).join(QString());
        // The last 12 characters of the note are " recycle bin"; finding them once shows that the
        // note is neither missing nor repeated.
        QCOMPARE(all.count(note.right(12)), 1);
        QVERIFY(all.contains(QStringLiteral("Please confirm to delete")));
        // Whether an extra line is needed depends on the font, so both outcomes are accepted, but
        // no growth other than 20 pixels.
        QVERIFY(dialog.height() == before || dialog.height() == before + 20);
        QString joinedNote;
        for (const QString &text : labelTexts(&dialog)) {
            // Keeps the labels whose text is a piece of the note, which skips the name and the
            // question, and puts a note split over several labels back together.
            if (!text.isEmpty() && note.contains(text))
                joinedNote += text;
        }
        QCOMPARE(joinedNote, note);
    }

    void nameInput()
    {
        PvLineEditTipsWidget dialog(m_parent.get(), *m_settings);
        QLineEdit *edit = dialog.findChild<QLineEdit *>();
        // Results are carried out of the steps and checked afterwards: a failing QVERIFY inside
        // would return from the lambda before the dialog is closed and leave exec() running.
        bool stayedOpen = false;
        QString warning;
        const int answer = execWith(dialog, [&] {
            // Three spaces count as empty, so OK must show the warning and keep the dialog open.
            QTest::keyClicks(edit, "   ");
            QTest::mouseClick(bySpyName<QPushButton>(&dialog, "PvLineEditTipsWidget_OkBtn"),
                              Qt::LeftButton);
            stayedOpen = dialog.isVisible();
            warning = labelTexts(&dialog).filter("empty").value(0);
            // Blanks are refused only when there is nothing else; an accepted name comes back with
            // its outer spaces.
            edit->setText(" a ");
            QTest::mouseClick(bySpyName<QPushButton>(&dialog, "PvLineEditTipsWidget_OkBtn"),
                              Qt::LeftButton);
        });
        QVERIFY(stayedOpen);
        QCOMPARE(warning, QString("the name can't empty"));
        QCOMPARE(answer, 1);
        QCOMPARE(dialog.text(), QString(" a "));
    }

    void nameInputKeepsFifteenCharacters()
    {
        PvLineEditTipsWidget dialog(m_parent.get(), *m_settings);
        dialog.show();
        QLineEdit *edit = dialog.findChild<QLineEdit *>();
        // Sixteen letters are typed and the last, p, must be dropped. Key events are used because
        // they go through the field like a user's input.
        QTest::keyClicks(edit, "abcdefghijklmnop");
        QCOMPARE(dialog.text(), QString("abcdefghijklmno"));
    }

    void titledBaseBuildsOnlyInInitUi()
    {
        // Without initUi there are no labels or buttons, so the setters below must cope with null
        // widgets and must not create any.
        TitledDialog early(*m_settings, false);
        early.setTitle("t");
        early.setContentText("c");
        early.setOkText("o");
        early.setCancelText("x");
        QVERIFY(early.findChildren<QLabel *>().isEmpty());
        QVERIFY(early.findChildren<QPushButton *>().isEmpty());
        // The height works without the interface too: 100 for the content plus 32 around it gives
        // 132.
        early.setContentHeight(100);
        QCOMPARE(early.height(), 132);
    }

    void subclassContentSitsBetweenTitleAndButtons()
    {
        TitledDialog dialog(*m_settings, true);
        dialog.setTitle("title");
        dialog.setOkText("yes");
        dialog.show();
        // The layout has placed the widgets only once the window is up; before that the positions
        // compared below would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Mapped to the dialog's coordinates, since the three widgets may sit in different parents
        // and their own y values would not be comparable.
        const int title = dialog.titleLabel()->mapTo(&dialog, QPoint()).y();
        const int own = dialog.own->mapTo(&dialog, QPoint()).y();
        const int ok = dialog.okButton()->mapTo(&dialog, QPoint()).y();
        QVERIFY2(title < own && own < ok,
                 qPrintable(QString("%1 %2 %3").arg(title).arg(own).arg(ok)));
        QCOMPARE(dialog.okButton()->text(), QString("yes"));
    }

private:
    // Maps a key from the tipTypes table to its getter. Any key not listed falls through to the
    // last getter, so a new row with another setting needs its own branch here.
    bool settingValue(const QString &key)
    {
        if (key == "deltipshow")
            return m_settings->delTipShow();
        if (key == "deletealbumpic")
            return m_settings->isDeleteAlbumPic();
        if (key == "batchmovetipshow")
            return m_settings->batchMoveTipShow();
        if (key == "fileBatchUploadFinishTipShow")
            return m_settings->fileBatchUploadFinishTipShow();
        return m_settings->addPhoto2AlbumTipsShow();
    }

    // The settings object is built on the store, so the store is declared first and destroyed
    // after it.
    std::unique_ptr<platform::FakeSettingsStore> m_store;
    std::unique_ptr<PSettings> m_settings;
    std::unique_ptr<QWidget> m_parent;
    RecordingEvents m_events;
    PlainStyleHost m_styleHost;
};

QTEST_MAIN(TestTipsDialogs)
#include "tst_tipsdialogs.moc"
