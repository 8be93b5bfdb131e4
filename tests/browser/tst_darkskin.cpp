/*
 * Shows floating cards and menus under the dark "phantom" skin, grabs them and tests single pixels
 * of their fills for darkness. The skin is loaded once in initTestCase and stays the application's
 * style for all cases, which build their own widgets. The points lie inside the cards' edges,
 * where the fill is expected. menuRowTextIsLight goes the other way and looks for light pixels on
 * a dark ground.
 */
#include "actions/PhotoMenu.h"
#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvComboxList.h"
#include "actions/filter/PvMBaseWidget.h"
#include "actions/filter/StylePanelSkin.h"
#include "actions/menus/PvMultiActionWidget.h"
#include "browser/cell/PvFileInfoHoverWidget.h"
#include "browser/sourcepane/PvListRightMenu.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/style/PhotoStyle.h"
#include "tests/skin/support/PlainStyleHost.h"
#include "tests/support/QuietCloudAlbumService.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The style over the skins folder the build stages beside the program.
class ShippedSkinsHost : public PlainStyleHost
{
public:
    // Answers the same folder for any argument; the path is a macro that has to be defined when
    // this is compiled.
    QString skinsFolderPath(int) override { return QStringLiteral(PHOTO_STAGE_SKINS); }
};

// The smallest settings panel: the card with its title bar and buttons.
class EmptyPanel : public PvMBaseWidget
{
public:
    EmptyPanel(const PanelSkin &skin, QWidget *parent)
        : PvMBaseWidget(skin, 0, parent)
    {
        initView();
    }

protected:
    void onOk() override { }
};

// Judges the weighted grey of the colour, with green counting most. The panel colour (42, 44, 50)
// gives 44 and is dark; white gives 255, and even pure green gives 127 and fails.
bool isDark(const QImage &image, const QPoint &at)
{
    return qGray(image.pixel(at)) < 100;
}

} // namespace

// Under the dark skin the program's floating cards draw light text; their own fills must be
// dark too, or that text vanishes on white.
class TestDarkSkin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBuiltinResources();
        setDpiScaleFactorOverride(1.0);
        // The host is current just while the style is built and installed. `style` stays usable
        // for loading the skin afterwards, as the application owns it until another style is set.
        PhotoStyleHost::setCurrent(&m_host);
        auto *style = new PhotoStyle;
        QApplication::setStyle(style);
        PhotoStyleHost::setCurrent(nullptr);
        QVERIFY(style->loadSkinFolder(QStringLiteral("phantom")));
    }

    // Deletes the PhotoStyle while m_host still exists; the host goes later, with the test object.
    void cleanupTestCase() { QApplication::setStyle(QStringLiteral("fusion")); }

    void dropDownListIsDark()
    {
        StylePanelSkin skin;
        QWidget window;
        window.resize(300, 200);
        auto *button = new PvComboBoxButton(skin, 0, &window);
        button->setItemText(QStringLiteral("all status"), 0);
        button->setItemText(QStringLiteral("no backup"), 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        PvComboxList *list = button->list();
        QVERIFY(list->isVisible());
        const QImage look = list->grab().toImage();
        const QMargins shadow = list->contentsMargins();
        // The margins hold the list's shadow. Four pixels further in, at half height, the point is
        // on the fill and clear of the shadow.
        QVERIFY(isDark(look, QPoint(shadow.left() + 4, look.height() / 2)));
        QVERIFY(isDark(look, look.rect().center()));
    }

    void pictureCardIsDark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("img1.png"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(path));
        PvFileInfoHoverWidget card(path);
        card.setPictureSize(picture.size());
        card.adjustHeight();
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QImage look = card.grab().toImage();
        // One point near the top edge and one near the bottom left corner, so that a card filled
        // dark over just part of its height fails.
        QVERIFY(isDark(look, QPoint(look.width() / 2, 14)));
        QVERIFY(isDark(look, QPoint(20, look.height() - 14)));
    }

    void rightClickMenuIsDark()
    {
        PhotoMenu menu;
        menu.setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        menu.addAction(QStringLiteral("open auto to cloud"));
        menu.addAction(QStringLiteral("view picture info"));
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage look = menu.grab().toImage();
        // Near the right edge, beyond the end of the short entry texts, so the fill is sampled and
        // not a letter.
        QVERIFY(isDark(look, QPoint(look.width() - 24, look.height() / 2)));
        menu.hide();
    }

    // The source pane's folder menu, made as its row makes it: a child of the row, which takes
    // the pane's style sheet, so the menu's own style is Qt's style-sheet wrapper.
    void folderMenuIsDark()
    {
        QWidget row;
        row.setStyleSheet(QStringLiteral("QScrollBar{width:6px;}"));
        QuietCloudAlbumService cloud;
        // Declared after `row`, so the menu is destroyed first and leaves its parent; in the other
        // order the row would delete an object that lives on the stack.
        PvListRightMenu menu(QStringLiteral("/p"), cloud, &row);
        menu.setMenuItemOption(QStringLiteral("MouseRightMenuItem"));
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QRect entry = menu.actionGeometry(menu.actions().first());
        const QImage look = menu.grab().toImage();
        // Sampled just inside the right end of the first entry, so it is the entry's own area that
        // is judged and not the menu's border.
        QVERIFY(isDark(look, QPoint(entry.right() - 4, entry.center().y())));
        menu.hide();
    }

    // The menu's top-row commands draw their own text, which must stay light on the dark panel.
    void menuRowTextIsLight()
    {
        PvMultiActionWidget row(QStringLiteral("Copy"));
        row.resize(row.sizeHint());
        QImage onPanel(row.size(), QImage::Format_ARGB32);
        onPanel.fill(QColor(0x2A, 0x2C, 0x32));
        // Drawn without the window background, so the dark fill stays under the text. The row is
        // not shown on screen for this.
        row.render(&onPanel, QPoint(), QRegion(), QWidget::DrawChildren);
        // Letters are thin and their place depends on the font, so the lightest pixel of the whole
        // row is searched. The bare panel has grey 44; dark text could not lift the result above
        // 150.
        int lightest = 0;
        for (int y = 0; y < onPanel.height(); ++y) {
            for (int x = 0; x < onPanel.width(); ++x)
                lightest = qMax(lightest, qGray(onPanel.pixel(x, y)));
        }
        QVERIFY2(lightest > 150, qPrintable(QString::number(lightest)));
    }

    void settingsPanelIsDark()
    {
        StylePanelSkin skin;
        QWidget window;
        window.resize(700, 500);
        auto *panel = new EmptyPanel(skin, &window);
        panel->resize(600, 400);
        window.show();
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage look = panel->grab().toImage();
        // EmptyPanel adds no content of its own, so the centre shows the card's fill.
        QVERIFY(isDark(look, look.rect().center()));
    }

private:
    ShippedSkinsHost m_host;
};

QTEST_MAIN(TestDarkSkin)
#include "tst_darkskin.moc"
