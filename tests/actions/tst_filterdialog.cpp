#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvComboxItemButton.h"
#include "actions/filter/PvComboxList.h"
#include "actions/filter/PvFilterFolderWidget.h"
#include "actions/filter/PvFilterFormatWidget.h"
#include "actions/filter/PvFilterLabel.h"
#include "actions/filter/PvFilterList.h"
#include "actions/filter/PvFilterPageWidget.h"
#include "actions/filter/PvFilterPicSizeWidget.h"
#include "actions/filter/PvFilterTitleBar.h"
#include "actions/filter/PvFilterWidget.h"
#include "actions/filter/PvFolderLabel.h"
#include "actions/filter/PvSizeLimitComboxWidget.h"
#include "foundation/settings/BrowserSettings.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "support/FilterFakes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <memory>

namespace {

void clearFilterSettings()
{
    MultiHelper::PhotoLumigridSetting settings;
    settings.remove(QStringLiteral("excludePicPaths"));
    settings.remove(QStringLiteral("includePicExts"));
    settings.remove(QStringLiteral("includePicFileSize"));
}

PvComboxItemButton *itemAt(PvComboBoxButton &button, int i)
{
    return button.list()->items().at(i);
}

// A check box takes clicks on its indicator and text only, not on the rest of its width.
void clickBox(PvCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

const QLabel *labelNamed(const PvComboBoxButton &button, const char *name)
{
    for (const QLabel *label : button.findChildren<QLabel *>()) {
        if (label->property("qtspyName").toString() == QLatin1String(name))
            return label;
    }
    return nullptr;
}

void choose(PvComboBoxButton &button, int item)
{
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.list()->isVisible());
    QTest::mouseClick(itemAt(button, item), Qt::LeftButton);
}

// A panel of either kind that counts its OK calls.
class CountingPanel : public PvMBaseWidget
{
public:
    CountingPanel(const PanelSkin &skin, int kind, QWidget *parent)
        : PvMBaseWidget(skin, kind, parent)
    {
        initView();
    }
    int okCalls = 0;

protected:
    void onOk() override { ++okCalls; }
};

// Stands for the main window: it reports its moves.
class MovingWindow : public QWidget
{
    Q_OBJECT
signals:
    void signals_moveWindow();
};

// The filter dialog over a 1000 x 700 window, with fake neighbours.
struct FilterWorld
{
    FilterWorld()
    {
        window.resize(1000, 700);
        window.show();
        dialog = std::make_unique<PvFilterWidget>(services, &window);
    }
    PvFilterPageWidget *pages() const { return dialog->pageHost(); }
    void open()
    {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void save() { QTest::mouseClick(dialog->okButton(), Qt::LeftButton); }
    PvCheckBox *formatBox(const QString &text) const
    {
        for (PvCheckBox *box : pages()->formatPage()->boxes())
            if (box->text() == text)
                return box;
        return nullptr;
    }
    void showPage(PictureFilterType type)
    {
        QTest::mouseClick(dialog->filterList()->entry(type), Qt::LeftButton);
    }

    FixedPanelSkin skin;
    ListedFolderChooser folders;
    RecordingPictureList pictures;
    RecordingPanelEvents events;
    ImageFormats formats;
    FilterServices services { skin, folders, pictures, events, formats };
    QWidget window;
    std::unique_ptr<PvFilterWidget> dialog;
};

QStringList gridOrder(const QStringList &suffixes, const ImageFormats &formats)
{
    QStringList ordered;
    for (const QString &s : PvFilterFormatWidget::supportedFormats(formats))
        if (suffixes.contains(s) && !ordered.contains(s))
            ordered.append(s);
    return ordered;
}

} // namespace

class TestFilterDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setDpiScaleFactorOverride(1.0); }
    void init() { clearFilterSettings(); }

    void dropDownEntriesAndIndexes()
    {
        FixedPanelSkin skin;
        PvComboBoxButton button(skin, 1, nullptr);
        button.setItemText(QStringLiteral("A"), 0);
        QCOMPARE(button.shownText(), QString());
        button.setItemText(QStringLiteral("B"), 1);
        QCOMPARE(button.shownText(), QStringLiteral("B"));
        // A repeated index adds an entry; the first of that index is the one shown.
        button.setItemText(QStringLiteral("C"), 1);
        QCOMPARE(button.list()->items().size(), 3);
        QCOMPARE(itemAt(button, 2)->text(), QStringLiteral("C"));
        button.setCurrentIndex(1);
        QCOMPARE(button.shownText(), QStringLiteral("B"));
        button.setCurrentIndex(7);
        QCOMPARE(button.shownText(), QString());
        QCOMPARE(button.currentIndex(), 7);
        button.setCurrentIndex(0);
        button.setText(QStringLiteral("MB"));
        QCOMPARE(button.shownText(), QStringLiteral("MB"));
        QCOMPARE(button.currentIndex(), 0);
    }

    void dropDownChoosesAndCloses()
    {
        FixedPanelSkin skin;
        MovingWindow window;
        window.resize(300, 200);
        auto *button = new PvComboBoxButton(skin, 0, &window);
        button->setItemText(QStringLiteral("all time"), 0);
        button->setItemText(QStringLiteral("recent used"), 1);
        button->closeOnMovesOf(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changed(button, &PvComboBoxButton::currentIndexChanged);

        choose(*button, 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(button->shownText(), QStringLiteral("recent used"));
        QVERIFY(!button->list()->isVisible());
        QVERIFY(!button->isChecked());
        // The current entry chosen again still reports.
        choose(*button, 1);
        QCOMPARE(changed.count(), 2);

        // A second click on the button closes the list without a choice.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->list()->isVisible());
        QVERIFY(!button->isChecked());
        QCOMPARE(changed.count(), 2);

        QTest::mouseClick(button, Qt::LeftButton);
        emit window.signals_moveWindow();
        QVERIFY(!button->list()->isVisible());
        QVERIFY(!button->isChecked());

        QTest::mouseClick(button, Qt::LeftButton);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(button, &focusOut);
        QVERIFY(!button->list()->isVisible());
        QVERIFY(!button->isChecked());
        QCOMPARE(changed.count(), 2);
    }

    // The list takes no focus: Escape reaches the button, and the window's Escape shortcut
    // (which closes the program) must not take it while the list is open.
    void escapeClosesTheOpenListOnly()
    {
        FixedPanelSkin skin;
        QWidget window;
        window.resize(300, 200);
        auto *button = new PvComboBoxButton(skin, 0, &window);
        button->setItemText(QStringLiteral("all status"), 0);
        button->setItemText(QStringLiteral("no backup"), 1);
        QShortcut closeWindow(QKeySequence(Qt::Key_Escape), &window);
        closeWindow.setContext(Qt::WindowShortcut);
        QSignalSpy windowEscapes(&closeWindow, &QShortcut::activated);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->list()->isVisible());
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Escape);
        QVERIFY(!button->list()->isVisible());
        QVERIFY(!button->isChecked());
        QCOMPARE(windowEscapes.count(), 0);

        // With the list closed, Escape is the window's again.
        QTest::keyClick(button, Qt::Key_Escape);
        QCOMPARE(windowEscapes.count(), 1);
    }

    // The widest entry fixes the button's width; the arrow must still sit beside that text.
    void widestEntryLeavesRoomForTheArrow()
    {
        FixedPanelSkin skin;
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *button = new PvComboBoxButton(skin, 1, &window);
        button->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A text for which the button's sum stays below Qt's default widget width of 100.
        const QFontMetrics metrics(button->font());
        QString widest = QStringLiteral("recent");
        while (metrics.boundingRect(widest).width() < 60)
            widest += QLatin1Char('e');
        button->setItemText(QStringLiteral("all"), 0);
        button->setItemText(widest, 1);
        layout->addWidget(button);
        layout->addStretch(0);
        window.resize(400, 28);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto *text = labelNamed(*button, "PvComboxTitleWidget_TextLabel");
        const auto *arrow = labelNamed(*button, "PvComboxTitleWidget_IconLabel");
        QVERIFY(text && arrow);
        QCOMPARE(text->text(), widest);
        const int textWidth = QFontMetrics(text->font()).boundingRect(text->text()).width();
        QVERIFY2(text->width() >= textWidth, qPrintable(QString::number(text->width())));
        QVERIFY2(arrow->geometry().left() > text->geometry().right(),
                 qPrintable(QStringLiteral("text ends %1, arrow starts %2")
                                .arg(text->geometry().right())
                                .arg(arrow->geometry().left())));
        QVERIFY(button->rect().contains(arrow->geometry()));
    }

    void dropDownListHeight()
    {
        FixedPanelSkin skin;
        PvComboBoxButton one(skin, 0, nullptr);
        one.setItemText(QStringLiteral("KB"), 0);
        QCOMPARE(one.list()->height(), one.list()->sizeHint().height());
        PvComboBoxButton two(skin, 0, nullptr);
        two.setItemText(QStringLiteral("KB"), 0);
        two.setItemText(QStringLiteral("MB"), 1);
        QCOMPARE(two.list()->height(), two.list()->sizeHint().height() + 2);
        QVERIFY(two.list()->height() > one.list()->height());
    }

    void sizeFieldShowsWholeUnits_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::newRow("2 MB") << qint64(2097152) << "2"
                              << "MB";
        QTest::newRow("1500 bytes") << qint64(1500) << "1"
                                    << "KB";
        QTest::newRow("no bound") << qint64(-1) << ""
                                  << "KB";
    }
    void sizeFieldShowsWholeUnits()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        FixedPanelSkin skin;
        PvSizeLimitComboxWidget field(skin, stored, nullptr);
        QCOMPARE(field.numberField()->text(), text);
        QCOMPARE(field.unit()->shownText(), unit);
        QCOMPARE(field.unit()->currentIndex(), unit == QLatin1String("MB") ? 1 : 0);
        // Untouched, the field gives back exactly what it was given.
        QCOMPARE(field.bytes(), stored);
    }

    void sizeFieldReadsWhatTheUserTyped()
    {
        FixedPanelSkin skin;
        QWidget window;
        auto *field = new PvSizeLimitComboxWidget(skin, 1500, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto *validator
            = qobject_cast<const QIntValidator *>(field->numberField()->validator());
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), 1);
        QCOMPARE(validator->top(), 9999);
        field->numberField()->setFocus();
        QTest::keyClick(field->numberField(), Qt::Key_Backspace);
        QCOMPARE(field->bytes(), qint64(-1));
        QTest::keyClicks(field->numberField(), QStringLiteral("3"));
        QCOMPARE(field->bytes(), qint64(3072));
        choose(*field->unit(), 1);
        QCOMPARE(field->bytes(), qint64(3) << 20);
    }

    void folderPageRows()
    {
        MultiHelper::setExcludedPicturePaths({});
        FixedPanelSkin skin;
        QWidget window;
        auto *page = new PvFilterFolderWidget(skin, &window);
        window.show();
        QSignalSpy heightChanged(page, &PvFilterFolderWidget::heightChanged);
        page->addPath(QStringLiteral("/a/b/"));
        page->addPath(QStringLiteral("/a/b"));
        QCOMPARE(page->paths(), QStringList { QStringLiteral("/a/b") });
        page->addPath(QStringLiteral("/A/b"));
        QCOMPARE(page->paths().size(), 2);
        QCOMPARE(page->height(), 68);
        QVERIFY(heightChanged.count() > 0);
        for (PvFolderLabel *row : page->findChildren<PvFolderLabel *>())
            QTest::mouseClick(row->removeButton(), Qt::LeftButton);
        QCOMPARE(page->paths(), QStringList());
        QCOMPARE(page->height(), 0);
    }

    void formatPageFollowsStoredListAndBoxes()
    {
        ImageFormats formats;
        QWidget window;
        auto *page = new PvFilterFormatWidget(formats, &window);
        QCOMPARE(page->boxes().size(), 46);
        QCOMPARE(page->height(), 402);
        const QStringList defaults = MultiHelper::defaultPicExts();
        for (PvCheckBox *box : page->boxes())
            QCOMPARE(box->isChecked(), defaults.contains(box->text().toLower()));
        QCOMPARE(page->selectAllBox()->checkState(), Qt::PartiallyChecked);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        clickBox(page->selectAllBox());
        QCOMPARE(page->selectAllBox()->checkState(), Qt::Checked);
        for (PvCheckBox *box : page->boxes())
            QVERIFY(box->isChecked());
        clickBox(page->boxes().first());
        QCOMPARE(page->selectAllBox()->checkState(), Qt::PartiallyChecked);
        clickBox(page->selectAllBox());
        QCOMPARE(page->selectAllBox()->checkState(), Qt::Checked);
        clickBox(page->selectAllBox());
        QCOMPARE(page->selectAllBox()->checkState(), Qt::Unchecked);
        for (PvCheckBox *box : page->boxes())
            QVERIFY(!box->isChecked());
    }

    void panelKindsAndPlacement()
    {
        FixedPanelSkin skin;
        QWidget window;
        window.resize(1000, 700);
        window.show();
        CountingPanel settings(skin, 0, &window);
        CountingPanel chooser(skin, 1, &window);
        QCOMPARE(settings.okButton()->text(), QStringLiteral("save setting"));
        QCOMPARE(chooser.okButton()->text(), QStringLiteral("ok"));
        QVERIFY(!settings.isVisible());
        settings.show();
        QCOMPARE(settings.size(), QSize(714, 484));
        QCOMPARE(settings.pos(), QPoint(143, 108));
        QTest::mouseClick(settings.cancelButton(), Qt::LeftButton);
        QVERIFY(!settings.isVisible());
        settings.show();
        QTest::mouseClick(settings.titleBar()->closeButton(), Qt::LeftButton);
        QVERIFY(!settings.isVisible());
        settings.show();
        settings.close();
        QCOMPARE(settings.okCalls, 0);
        settings.show();
        QTest::mouseClick(settings.okButton(), Qt::LeftButton);
        QCOMPARE(settings.okCalls, 1);
    }

    void dialogOpensOnFolderPageAndSwitchesPages()
    {
        FilterWorld world;
        world.open();
        QTest::mouseClick(world.dialog->cancelButton(), Qt::LeftButton);
        world.open();
        QCOMPARE(world.events.filterEvents.size(), 2);
        QCOMPARE(world.events.filterEvents.at(1),
                 (QStringList { QStringLiteral("show"), QString(), QString(), QString() }));
        PvFilterPageWidget *pages = world.pages();
        QCOMPARE(pages->titleLabel()->text(),
                 QStringLiteral("Do not show the following folder pictures"));
        QVERIFY(pages->addFolderButton()->isVisible());
        QVERIFY(world.dialog->filterList()->entry(PictureFilterFolder)->isSelected());

        world.showPage(PictureFilterSize);
        QCOMPARE(pages->stack()->currentIndex(), int(PictureFilterSize));
        QVERIFY(!pages->addFolderButton()->isVisible());
        QCOMPARE(pages->titleLabel()->text(),
                 QStringLiteral("Do not show pictures of the following sizes"));
        QVERIFY(world.dialog->filterList()->entry(PictureFilterSize)->isSelected());
        QVERIFY(!world.dialog->filterList()->entry(PictureFilterFolder)->isSelected());

        world.showPage(PictureFilterFolder);
        world.folders.answers = QStringList { QStringLiteral("/data/pictures/") };
        QTest::mouseClick(pages->addFolderButton(), Qt::LeftButton);
        QCOMPARE(world.folders.starts, QStringList { QStringLiteral("/home/user/Desktop") });
        QVERIFY(pages->folderPaths().contains(QStringLiteral("/data/pictures")));
    }

    void saveWithoutChangeWritesButDoesNotRefresh()
    {
        MultiHelper::setExcludedPicturePaths({ QStringLiteral("/x") });
        MultiHelper::setIncludedPictureFileSize(1500, -1);
        ImageFormats formats;
        MultiHelper::setIncludedPictureExtensions(
            gridOrder(MultiHelper::defaultPicExts(), formats));
        FilterWorld world;
        world.open();
        world.showPage(PictureFilterSize);
        world.showPage(PictureFilterFormat);
        world.save();
        QVERIFY(!world.dialog->isVisible());
        QCOMPARE(world.pictures.calls.size(), 0);
        QCOMPARE(world.events.filterEvents.size(), 1);
        // The untouched 1500 is not turned into the 1024 its field shows.
        QCOMPARE(MultiHelper::includedPictureFileSize(), qMakePair(qint64(1500), qint64(-1)));
        QCOMPARE(MultiHelper::excludedPicturePaths(), QStringList { QStringLiteral("/x") });
    }

    void storedOrderOtherThanGridCountsAsChange()
    {
        MultiHelper::setIncludedPictureExtensions({ QStringLiteral("png"), QStringLiteral("jpg") });
        FilterWorld world;
        world.open();
        world.save();
        QCOMPARE(world.pictures.calls, QList<bool> { true });
        QCOMPARE(world.events.filterEvents.last().at(3), QStringLiteral("jpg_png"));
        QCOMPARE(MultiHelper::includedPictureExtensions(),
                 (QStringList { QStringLiteral("jpg"), QStringLiteral("png") }));
    }

    void savesEditedSizesFormatsAndFolders()
    {
        MultiHelper::setExcludedPicturePaths({ QStringLiteral("/x"), QStringLiteral("/y") });
        FilterWorld world;
        world.open();
        PvFolderLabel *first = world.pages()->folderPage()->findChildren<PvFolderLabel *>().first();
        QTest::mouseClick(first->removeButton(), Qt::LeftButton);

        world.showPage(PictureFilterSize);
        PvSizeLimitComboxWidget *lower = world.pages()->sizePage()->lowerField();
        lower->numberField()->setFocus();
        QTest::keyClicks(lower->numberField(), QStringLiteral("2"));
        choose(*lower->unit(), 1);

        world.showPage(PictureFilterFormat);
        clickBox(world.pages()->formatPage()->selectAllBox());
        clickBox(world.pages()->formatPage()->selectAllBox());
        clickBox(world.formatBox(QStringLiteral("PNG")));
        clickBox(world.formatBox(QStringLiteral("JPG")));
        world.save();

        QCOMPARE(world.events.filterEvents.last(),
                 (QStringList { QString(), QStringLiteral("add"), QStringLiteral("2048_0"),
                                QStringLiteral("jpg_png") }));
        QCOMPARE(world.pictures.calls, QList<bool> { true });
        QCOMPARE(MultiHelper::excludedPicturePaths(), QStringList { QStringLiteral("/y") });
        QCOMPARE(MultiHelper::includedPictureFileSize(), qMakePair(qint64(2) << 20, qint64(-1)));
        QCOMPARE(MultiHelper::includedPictureExtensions(),
                 (QStringList { QStringLiteral("jpg"), QStringLiteral("png") }));
    }

    void cancelWritesNothingAndPagesReload()
    {
        MultiHelper::setExcludedPicturePaths({ QStringLiteral("/x") });
        FilterWorld world;
        world.open();
        world.folders.answers = QStringList { QStringLiteral("/new") };
        QTest::mouseClick(world.pages()->addFolderButton(), Qt::LeftButton);
        world.showPage(PictureFilterSize);
        PvSizeLimitComboxWidget *upper = world.pages()->sizePage()->upperField();
        upper->numberField()->setFocus();
        QTest::keyClicks(upper->numberField(), QStringLiteral("5"));
        QTest::mouseClick(world.dialog->cancelButton(), Qt::LeftButton);
        QVERIFY(!world.dialog->isVisible());
        MultiHelper::PhotoLumigridSetting settings;
        QVERIFY(!settings.contains(QStringLiteral("includePicFileSize")));
        QCOMPARE(MultiHelper::excludedPicturePaths(), QStringList { QStringLiteral("/x") });
        QCOMPARE(world.pictures.calls.size(), 0);

        // The size page shows the stored bound again; the folder page keeps its rows.
        world.open();
        QCOMPARE(upper->numberField()->text(), QString());
        QCOMPARE(world.pages()->folderPaths(),
                 (QStringList { QStringLiteral("/x"), QStringLiteral("/new") }));
    }
};

QTEST_MAIN(TestFilterDialog)
#include "tst_filterdialog.moc"
