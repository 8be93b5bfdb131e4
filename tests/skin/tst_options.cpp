/*
 * Checks the tree of skin options that PhotoOptionRoot builds: names, classes, ownership, built-in
 * values, reset and lookup by name. Most checks go through Qt's property system instead of a list
 * of getters. optionsOf() walks the root's properties to the options, valuesOf() walks an option's
 * properties to its values, and snapshot() flattens both into one map that can be compared before
 * and after a change. Because of this, a newly declared option or value is covered by the reset
 * tests without further code, but the name list and the counts have to be updated by hand.
 */
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"

#include <QPointer>
#include <QtTest>

namespace {

// The option names in the order the root declares, creates and resets them.
const QStringList kOptionNames = {
    "ZqFunctionTips",
    "PvAIToolboxPanel",
    "GlanceView",
    "PvRecommendLineLabel",
    "PvTitleBarSkeleton",
    "ZqFuncGuideDialogBtn",
    "PvAIToolboxBtn",
    "PvScaleList_Black",
    "PvScaleComboBox_Black",
    "PvScaleComboBox",
    "PvScaleItemButton_Black",
    "PvScaleItemButton",
    "ZqOcrSecondaryBtn",
    "ZqOcrPrimaryBtn",
    "ZqOcrHyperlinkBtn",
    "ZqOcrIconBtn",
    "PvOcrBtn",
    "AppCenterButton",
    "AppCenter",
    "PvUserPanel",
    "OvraPreviewMenuSvgBtn",
    "PvControlPanelFuncSkeleton",
    "PvOvraPreviewControlPanelButton",
    "OvraPreviewPanelBtn",
    "ControlPanelSelect",
    "ControlPanelToolBarButton",
    "ControlPanelButton2",
    "ControlPanelButton1",
    "PvPicReduceSaveButton",
    "PvConvertButton",
    "CommonTitleBtn",
    "OpenOtherFunctionBtn",
    "PvAppEnvTipUnderline",
    "PvConvertComboBox",
    "PluginButton",
    "PicSizeButton",
    "ResetButton",
    "PvPaintRectWidget",
    "SaveAsTipsWidget",
    "LumiGridTipsWidget",
    "PicRepeatWidget",
    "LumiGridLineEditTextBtn",
    "LumiGridLineEdit",
    "SuffixItemButton",
    "SuffixComboBoxBtn",
    "ComboBoxItemBtn",
    "ComboBoxBtn",
    "CloudPhoneGuide",
    "PictureFilterSetting",
    "LumiGridCommon",
    "DirListSubLabel",
    "CATView",
    "CATOperationBtn",
    "MultiFilesWidget",
    "SelectFilesWidget",
    "CancelHeicLoading",
    "UploadCloudTipBtn",
    "FullscreenStatus_01",
    "Status_01",
    "PvFunctionTipsWidgetNotRemindBtn",
    "PvConvertProgressWidgetCancelBtn",
    "PvPicConvertListItemBtn",
    "PvPicConvertCancelBtn",
    "PvSaveAsTipsRightBtn",
    "PvSaveAsTipsLeftBtn",
    "PvNewTipsRightBtn",
    "PvNewTipsLeftBtn",
    "PvWelcomeWidgetBtn",
    "ActivityHoverWidget",
    "FullScreenPvMainWindow",
    "PvMainWindow",
    "VCPicChooseBtn",
    "ZqMenuIcon2_Black",
    "ZqMenuIcon2",
    "ZqMenuIcon_Black",
    "ZqMenuIcon",
    "PvMoreToolButton",
    "PvFullScreenRecommendButton",
    "PvDueTimeComboBox",
    "PvFuncRecommendBtn",
    "PvUserMenuFuncBtn",
    "PvUserMenuTitleLogout",
    "PvUserMenuLogout",
    "PvUserPicBtn",
    "PvTipsUseButton",
    "PvTitleBadgeTipsBtn",
    "PvTitleLoginBtn",
    "PvTitleUnloginBtn",
    "PvJustNormalBtn",
    "ZqPicture_Black",
    "ZqPicture",
    "ZqInput_Black",
    "ZqInput",
    "ZqLine",
    "ZqText_Black",
    "ZqDialog_White",
    "ZqDialog_Black",
    "ZqDialog",
    "ZqScrollbar_Black",
    "ZqScrollbar",
    "ZqMsgOpBtn",
    "ZqMsgItem",
    "ZqMsgBarCloseBtn",
    "ZqMsgBar",
    "ZqMsgBell",
    "ZqMsgPanel",
    "ZqToolTip",
    "ZqToast",
    "ZqNavTab",
    "ZqIconBtn_Black",
    "ZqIconBtn_White",
    "ZqPhotoTipsIgnoreBtn",
    "ZqIconBtn_Toolbar_Panel",
    "ZqIconBtn_Toolbar",
    "ZqIconBtn",
    "ZqFinishedTipsWhiteThemeBtn",
    "ZqfinishedTipsThemes",
    "ZqFolderJumpTipsThemeBtn",
    "ZqThemes",
    "ZqFinishedTipsThemeBtn",
    "ZqThemeBtn",
    "ZqPrimaryBtn",
    "ZqPrimaryBtnGradient",
    "SkinGuidanceImageButton",
    "ZqSecondaryBtn_Black",
    "ZqSecondaryBtn_White",
    "ZqSecondaryBtn_BackBtn",
    "ZqSecondaryBtn",
    "ZqNavMenu",
    "ZqTag_Black",
    "ZqTag",
    "ZqCard",
    "ZqWeakBtn",
    "PvMantleWidget",
    "PvTipWidgetCancelBtn",
    "PvTipWidgetCloseBtn",
    "PvWelcomeRecommendButton",
    "FullScreenToolBarMenu",
    "ToolBarMenu",
    "openWidthOtherButton",
    "SetSearchPushButton",
    "SetPersonalPushButton",
    "SetOvraSettingButton",
    "PvPicToPdfClearPic",
    "PvPicToPdfOpenFolder",
    "PvPicToPdfOutput",
    "PvReduceBatchButton",
    "PeUnLoginButton",
    "PeLoginButton",
    "PeCommanderButton",
    "PeRotatedCropCancelButton",
    "PeRotatedCropOkButton",
    "PeScalePushButton",
    "PeRadioButton",
    "ReNameWidgetCancelButton",
    "SetDefaultAppPushButton",
    "LongGraphGuideConfirmButton",
    "WheelGuideConfimButton",
    "PushButtonMoreFunc",
    "PushButtonTabClose",
    "PushButtonClose",
    "PushButtonSlide2",
    "PushButtonSlide",
    "PushButtonBackup",
    "PushButtonNoBg",
    "OutPushButtonTitle",
    "OutTitleBarClose",
    "TitleBarClose",
    "PushButtonTitle",
    "PePushButtonTextLight",
    "PePushButtonTextStrong",
    "FullScreenCtrlPanelBtn",
    "ControlPanelButton",
    "IntroduceButtonButton",
    "PvRecommendBarButton",
    "FullScreenRecommendBarButton",
    "PvEditorBarButton",
    "FullScreenEditorBarButton",
    "PvNoticeInfoTipWidget",
    "FolderScrollAreaWiget",
    "PvCloudBackupTipWidget",
    "PvFullScreenThumbnailArea",
    "DragMousePixmap",
    "PvPhototips",
    "AppCenterButtonShadow",
    "AppcenterActivityTip",
    "AppcenterTitle",
    "AppcenterArea",
    "UserInfoBaseCard",
    "PvTitleMenuSubArea",
    "PvTitleMenu",
    "FullScreenControlPanelBar",
    "PvControlPanelBar",
    "PvSetToTheDefaultWidget",
    "DetailsWidget",
    "LongGraphBrowseGuide",
    "FullScreenToolTip",
    "ToolTip",
    "MouseWheelGuide",
    "CommonText",
    "WidgetTitle",
    "UninstallTitle",
    "DialogTitle",
    "FullScreenImageArea",
    "ImageArea",
    "EditWindow",
    "ImageView",
    "PvMultiGraphView",
    "FloatControlPanel",
    "AutoControlPanel",
    "ControlPanel",
    "FullScreenToolBar",
    "FullScreenView",
    "FullScreenNavigationButton",
    "NavigationButton",
    "PvTitleBar",
    "TitleBar",
    "MouseRightMenuItemOVRA",
    "ZqMenu_Black",
    "ZqMenu",
};

// The options whose classes live in the skin namespace. The root lists them before its own,
// because a meta-object numbers the properties of a base class ahead of those of the derived
// class.
const QStringList kGeneralNames
    = { "PushButton", "PushButtonTextLight", "PushButtonTextStrong", "PeSlider", "MenuItem" };

// The option belongs to its root, so an entry must not be used after that root is gone. The
// pointer is null when the lookup by name fails.
struct NamedOption
{
    QString name;
    skin::KSkinOption *option;
};

// Every option of the root under its own name (second spellings left out), in declaration order.
QList<NamedOption> optionsOf(const QObject &root)
{
    QList<NamedOption> options;
    const QMetaObject *meta = root.metaObject();
    // Starting at the offset of KSkinOptionRoot leaves out QObject's objectName but keeps the
    // general options, which a start at the root's own offset would lose.
    for (int i = skin::KSkinOptionRoot::staticMetaObject.propertyOffset();
         i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Second spellings such as LumigridCommon are declared as not stored. Without this test
        // their option would appear twice and the count of 225 would be wrong.
        if (property.isStored())
            options.append({ property.name(), skin::findOption(&root, property.name()) });
    }
    return options;
}

// Lists what an option adds to KSkinOption, including the values it inherits from a class in
// between, such as the general push button.
QList<QMetaProperty> valuesOf(const skin::KSkinOption *option)
{
    QList<QMetaProperty> values;
    const QMetaObject *meta = option->metaObject();
    // propertyCount() is the index just past KSkinOption's own properties, so those are skipped;
    // propertyOffset() would include them.
    const int first = skin::KSkinOption::staticMetaObject.propertyCount();
    for (int i = first; i < meta->propertyCount(); ++i)
        values.append(meta->property(i));
    return values;
}

// Compares type and content. The type check matters because QVariant may convert before comparing,
// so that a text and a colour could count as equal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const int gradient = qMetaTypeId<QLinearGradient>();
    // Gradients are unpacked and compared with their own operator, since not every Qt version
    // compares a custom type inside a QVariant by value.
    if (a.userType() == gradient && b.userType() == gradient)
        return a.value<QLinearGradient>() == b.value<QLinearGradient>();
    return a.userType() == b.userType() && a == b;
}

// Keys have the form "ZqDialog.bg2". Option names are unique within the root and value names
// within an option, so no entry overwrites another.
QHash<QString, QVariant> snapshot(const QObject &root)
{
    QHash<QString, QVariant> values;
    for (const NamedOption &entry : optionsOf(root)) {
        for (const QMetaProperty &property : valuesOf(entry.option))
            values.insert(entry.name + "." + property.name(), property.read(entry.option));
    }
    return values;
}

// What a theme might leave behind: every value moved away from any built-in one.
void overwriteEverything(const QObject &root)
{
    // Differs from a default gradient in both its end point and its stops, so a reset that
    // restores only one of the two is noticed.
    QLinearGradient themeGradient(0, 0, 0, 1);
    themeGradient.setColorAt(0.5, QColor(250, 1, 2));
    for (const NamedOption &entry : optionsOf(root)) {
        for (const QMetaProperty &property : valuesOf(entry.option)) {
            QVariant value;
            switch (property.userType()) {
            case QMetaType::QColor:
                value = QColor(1, 2, 3, 4);
                break;
            case QMetaType::QString:
                value = QStringLiteral("theme/picture.png");
                break;
            case QMetaType::Bool:
                value = true;
                break;
            // Whatever is not a colour, text or flag is taken for a gradient. A value of a new
            // type would land here too, and the failing write below would name it.
            default:
                value = QVariant::fromValue(themeGradient);
                break;
            }
            // A failed check returns from this helper only. The calling test is marked as failed
            // but runs on with the remaining values not overwritten.
            QVERIFY2(property.write(entry.option, value),
                     qPrintable(entry.name + "." + property.name()));
        }
    }
}

void compareWithSnapshot(const QObject &root, const QHash<QString, QVariant> &expected)
{
    const QHash<QString, QVariant> actual = snapshot(root);
    // Equal sizes plus a match for each expected key mean that the key sets are the same. A
    // missing key reads as an invalid variant, which fails the type comparison.
    QCOMPARE(actual.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(sameValue(actual.value(it.key()), it.value()), qPrintable(it.key()));
}

} // namespace

// Each test builds its own PhotoOptionRoot, so the tests share no state and may run in any order
// or singly.
class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void namesFollowTheDeclaredOrder();
    void eachOptionIsItsOwnClassOwnedByTheRoot();
    void familiesHaveTheirBases();
    void resetRestoresTheBuiltInValues();
    void resetLeavesNoTextOrFlagBehind();
    void builtInValues_data();
    void builtInValues();
    void titleBarGradientHasTwoTransparentStops();
    void unknownNamesFallBack_data();
    void unknownNamesFallBack();
    void namesFindTheirFamilies();
    void secondSpellingsFindTheSameOption_data();
    void secondSpellingsFindTheSameOption();
    void rootPropertiesCannotBeReplaced();
    void writingAnUndeclaredValueChangesNothing();
    void optionsDieWithTheRoot();
};

void TestOptions::namesFollowTheDeclaredOrder()
{
    PhotoOptionRoot root;
    QStringList names;
    for (const NamedOption &entry : optionsOf(root))
        names.append(entry.name);
    // 5 general options and 220 of the application's own. A new option changes this number, the
    // one in the next test and the family counts.
    QCOMPARE(names.size(), 225);
    QCOMPARE(names.mid(0, 5), kGeneralNames);
    QCOMPARE(names.mid(5), kOptionNames);
}

void TestOptions::eachOptionIsItsOwnClassOwnedByTheRoot()
{
    PhotoOptionRoot root;
    QSet<skin::KSkinOption *> seen;
    for (const NamedOption &entry : optionsOf(root)) {
        QVERIFY2(entry.option, qPrintable(entry.name));
        // A general option "PushButton" must be a skin::KSkinOptionPushButton, and "ZqDialog" a
        // PhotoOptionZqDialog. className() gives the most derived class, so an option created as
        // its base class fails here.
        const QString expectedClass = kGeneralNames.contains(entry.name)
            ? "skin::KSkinOption" + entry.name
            : "PhotoOption" + entry.name;
        QCOMPARE(QString(entry.option->metaObject()->className()), expectedClass);
        QCOMPARE(entry.option->parent(), &root);
        QVERIFY(entry.option->objectName().isEmpty());
        seen.insert(entry.option);
    }
    // A set keeps each pointer once, so a smaller number would mean that two names share an
    // option.
    QCOMPARE(seen.size(), 225);
}

void TestOptions::familiesHaveTheirBases()
{
    PhotoOptionRoot root;
    QMap<QString, int> families;
    // The general options come first in the list, and mid() drops them.
    for (const NamedOption &entry : optionsOf(root).mid(kGeneralNames.size())) {
        // Only the direct base is looked at. An option built on PhotoOptionWidgetTitle therefore
        // counts as derived, whatever that class itself is based on.
        const QMetaObject *base = entry.option->metaObject()->superClass();
        if (base == &skin::KSkinOption::staticMetaObject)
            ++families["plain"];
        else if (base == &skin::KSkinOptionPushButton::staticMetaObject)
            ++families["button"];
        else if (base == &skin::KSkinOptionMenuItem::staticMetaObject)
            ++families["menu"];
        else if (base == &PhotoOptionIntroduceButtonButton::staticMetaObject
                 || base == &PhotoOptionWidgetTitle::staticMetaObject)
            ++families["derived"];
        else
            QFAIL(qPrintable(entry.name + " has an unexpected base " + base->className()));
    }
    // The four families add up to the 220 options left after the general ones: 42 + 169 + 3 + 6.
    // Moving an option to another base changes two of the numbers.
    QCOMPARE(families.value("plain"), 42);
    QCOMPARE(families.value("button"), 169);
    QCOMPARE(families.value("menu"), 3);
    QCOMPARE(families.value("derived"), 6);
}

void TestOptions::resetRestoresTheBuiltInValues()
{
    PhotoOptionRoot root;
    // Taken from the untouched root, so the constructor's values are the measure for the reset.
    const QHash<QString, QVariant> built = snapshot(root);
    overwriteEverything(root);
    root.resetToDefaults();
    compareWithSnapshot(root, built);
    // The second reset starts from values that are already built in, and must not alter them.
    root.resetToDefaults();
    compareWithSnapshot(root, built);
}

// Complements the comparison with the constructor's values: if constructor and reset left the same
// wrong text or flag, that comparison would pass and this test would not.
void TestOptions::resetLeavesNoTextOrFlagBehind()
{
    PhotoOptionRoot root;
    overwriteEverything(root);
    root.resetToDefaults();
    for (const NamedOption &entry : optionsOf(root)) {
        for (const QMetaProperty &property : valuesOf(entry.option)) {
            const QVariant value = property.read(entry.option);
            const QString where = entry.name + "." + property.name();
            if (property.userType() == QMetaType::QString)
                QVERIFY2(value.toString().isEmpty(), qPrintable(where));
            // A default-constructed QColor is invalid, whereas a fully transparent QColor(0, 0, 0,
            // 0) is valid. The check therefore finds colours nobody set and accepts invisible
            // ones.
            if (property.userType() == QMetaType::QColor)
                QVERIFY2(value.value<QColor>().isValid(), qPrintable(where));
        }
        // The cast also matches classes derived from the push button, so all button options are
        // checked for their text gradient and outline.
        if (auto *button = qobject_cast<skin::KSkinOptionPushButton *>(entry.option)) {
            QVERIFY2(!button->txgradEnabled(), qPrintable(entry.name));
            QVERIFY2(!button->txoutlineEnable(), qPrintable(entry.name));
            QVERIFY2(button->txgrad() == QLinearGradient(), qPrintable(entry.name));
        }
    }
}

// Samples of the built-in colours. Rows that speak of keeping a value pin down a colour inherited
// from the base class, which would change if the option began to set its own.
void TestOptions::builtInValues_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("ZqPrimaryBtn bg") << "ZqPrimaryBtn" << QByteArray("bg") << QColor(73, 91, 247);
    QTest::newRow("ZqPrimaryBtn keeps the base bd")
        << "ZqPrimaryBtn" << QByteArray("bd") << QColor(179, 179, 179);
    QTest::newRow("ZqPrimaryBtn keeps the base bgdisabled")
        << "ZqPrimaryBtn" << QByteArray("bgdisabled") << QColor(0, 0, 0, 0);
    QTest::newRow("DialogTitle background")
        << "DialogTitle" << QByteArray("background") << QColor(237, 237, 237);
    QTest::newRow("DialogTitle text") << "DialogTitle" << QByteArray("text") << QColor(68, 78, 99);
    // Transparent here, although the text colour in the next row still comes from WidgetTitle: the
    // option replaces one inherited value and leaves the other.
    QTest::newRow("UninstallTitle transparent background")
        << "UninstallTitle" << QByteArray("background") << QColor(0, 0, 0, 0);
    QTest::newRow("UninstallTitle keeps WidgetTitle's text")
        << "UninstallTitle" << QByteArray("text") << QColor(69, 69, 69);
    QTest::newRow("PvEditorBarButton keeps tx2")
        << "PvEditorBarButton" << QByteArray("tx2") << QColor(79, 93, 121);
    QTest::newRow("PvEditorBarButton keeps the base txdisabled")
        << "PvEditorBarButton" << QByteArray("txdisabled") << QColor(177, 177, 177);
    QTest::newRow("ZqInput tx") << "ZqInput" << QByteArray("tx") << QColor(52, 52, 52);
    QTest::newRow("ZqInput keeps the base txhover")
        << "ZqInput" << QByteArray("txhover") << QColor(66, 66, 66);
    QTest::newRow("ZqDialog bg2") << "ZqDialog" << QByteArray("bg2") << QColor(255, 255, 255);
    QTest::newRow("CommonText text01")
        << "CommonText" << QByteArray("text01") << QColor(17, 19, 23);
    // The fourth number is the alpha: 26 of 255 is about a tenth, so the pressed colour is a light
    // veil over the menu.
    QTest::newRow("ZqMenu pressed") << "ZqMenu" << QByteArray("pressed") << QColor(26, 26, 26, 26);
    QTest::newRow("ZqMenu keeps the menu bg")
        << "ZqMenu" << QByteArray("bg") << QColor(255, 255, 255);
    QTest::newRow("OutTitleBarClose bghover")
        << "OutTitleBarClose" << QByteArray("bghover") << QColor(179, 32, 18);
    // Asks by the second spelling, so the row covers that path to the option as well as the
    // colour.
    QTest::newRow("LumigridCommon background3")
        << "LumigridCommon" << QByteArray("background3") << QColor(242, 243, 245);
    QTest::newRow("PushButtonTextLight tx")
        << "PushButtonTextLight" << QByteArray("tx") << QColor(66, 66, 66);
    QTest::newRow("PushButtonTextLight bg")
        << "PushButtonTextLight" << QByteArray("bg") << QColor(255, 255, 255);
    QTest::newRow("PushButtonTextStrong borders stay the base's")
        << "PushButtonTextStrong" << QByteArray("bdhover") << QColor(128, 187, 247);
    QTest::newRow("PeSlider sliderbgDisabled")
        << "PeSlider" << QByteArray("sliderbgDisabled") << QColor(195, 195, 195);
    QTest::newRow("MenuItem shortcut")
        << "MenuItem" << QByteArray("shortcut") << QColor(139, 151, 175);
}

void TestOptions::builtInValues()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, value);
    QFETCH(QColor, expected);

    PhotoOptionRoot root;
    skin::KSkinOption *found = skin::findOption(&root, option.toLatin1());
    QVERIFY(found);
    // A misspelt value name gives an invalid variant and from it an invalid colour, so the next
    // check catches a mistake in the table.
    const QColor actual = found->property(value.constData()).value<QColor>();
    QVERIFY(actual.isValid());
    // rgba() converts from any colour model, so an HSV colour could pass the comparison below.
    // This makes sure the colour is stored as RGB.
    QCOMPARE(actual.spec(), QColor::Rgb);
    QCOMPARE(actual.rgba(), expected.rgba());
}

void TestOptions::titleBarGradientHasTwoTransparentStops()
{
    PhotoOptionRoot root;
    // Moves the gradient away from its default first, so the checks below see the work of the
    // reset and not just of the constructor.
    root.titleBar()->setTop(QLinearGradient(3, 3, 4, 4));
    root.resetToDefaults();
    const QLinearGradient top = root.titleBar()->top();
    QCOMPARE(top.start(), QPointF(0, 0));
    QCOMPARE(top.finalStop(), QPointF(1, 1));
    // The stops have to be set explicitly: a QGradient without stops reports black to white, which
    // would paint a visible bar.
    const QGradientStops expected = { { 0.0, QColor(0, 0, 0, 0) }, { 1.0, QColor(0, 0, 0, 0) } };
    QCOMPARE(top.stops(), expected);
}

void TestOptions::unknownNamesFallBack_data()
{
    QTest::addColumn<QByteArray>("name");
    // Begins with the name of an existing option, PvTitleBar, so a lookup by prefix would wrongly
    // succeed. The next row is in turn the beginning of MouseRightMenuItemOVRA.
    QTest::newRow("no such option") << QByteArray("PvTitleBarUnderline");
    QTest::newRow("the menus' name") << QByteArray("MouseRightMenuItem");
    QTest::newRow("empty") << QByteArray();
}

void TestOptions::unknownNamesFallBack()
{
    QFETCH(QByteArray, name);
    PhotoOptionRoot root;
    if (!name.isEmpty())
        QVERIFY(!root.property(name.constData()).isValid());
    QVERIFY(!skin::findOption(&root, name));
    // The lookups differ in what they return for an unknown name: findOption() gives null, the
    // push button lookup gives the root's general button, and the menu lookup gives the fallback
    // its caller passed in.
    QCOMPARE(skin::findPushButtonOption(&root, name), root.pushButton());
    QCOMPARE(skin::findMenuItemOption(&root, name, root.zqMenu()),
             static_cast<skin::KSkinOptionMenuItem *>(root.zqMenu()));
}

void TestOptions::namesFindTheirFamilies()
{
    PhotoOptionRoot root;
    QCOMPARE(skin::findOption(&root, "PushButton"), root.pushButton());
    QVERIFY(qobject_cast<skin::KSkinOptionMenuItem *>(skin::findOption(&root, "ZqMenu")));
    // The fallback is a different option, zqMenu, so getting zqMenu_Black back proves that the
    // name was found.
    QCOMPARE(skin::findMenuItemOption(&root, "ZqMenu_Black", root.zqMenu()),
             static_cast<skin::KSkinOptionMenuItem *>(root.zqMenu_Black()));
    QCOMPARE(skin::findMenuItemOption(&root, "MenuItem", root.zqMenu()), root.menuItem());
    QVERIFY(qobject_cast<skin::KSkinOptionPeSlider *>(skin::findOption(&root, "PeSlider")));
    QCOMPARE(skin::findPushButtonOption(&root, "ZqIconBtn"),
             static_cast<skin::KSkinOptionPushButton *>(root.zqIconBtn()));
    // A menu option is no push button, so a button asking for it paints with the general one.
    QCOMPARE(skin::findPushButtonOption(&root, "ZqMenu"), root.pushButton());
    // The same holds for an option of the plain family: it exists, but it is not a push button.
    QCOMPARE(skin::findPushButtonOption(&root, "CommonText"), root.pushButton());
}

// The second spellings differ from the declared names only in the small g of "Lumigrid". Property
// names are case-sensitive, so each one needs a declaration of its own.
void TestOptions::secondSpellingsFindTheSameOption_data()
{
    QTest::addColumn<QByteArray>("spelling");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("common") << QByteArray("LumigridCommon") << QByteArray("LumiGridCommon");
    QTest::newRow("line edit") << QByteArray("LumigridLineEdit") << QByteArray("LumiGridLineEdit");
    QTest::newRow("line edit button")
        << QByteArray("LumigridLineEditTextBtn") << QByteArray("LumiGridLineEditTextBtn");
    QTest::newRow("tips") << QByteArray("LumigridTipsWidget") << QByteArray("LumiGridTipsWidget");
}

void TestOptions::secondSpellingsFindTheSameOption()
{
    QFETCH(QByteArray, spelling);
    QFETCH(QByteArray, name);
    PhotoOptionRoot root;
    skin::KSkinOption *option = skin::findOption(&root, name);
    QVERIFY(option);
    QCOMPARE(skin::findOption(&root, spelling), option);
    // Reading the property directly must give the same object, so code that bypasses findOption()
    // may use either spelling.
    QCOMPARE(root.property(spelling.constData()).value<QObject *>(), option);
}

void TestOptions::rootPropertiesCannotBeReplaced()
{
    PhotoOptionRoot root;
    PhotoOptionRoot other;
    for (const char *name : { "ZqDialog", "PushButton", "LumigridCommon" }) {
        skin::KSkinOption *before = skin::findOption(&root, name);
        // The replacement has the right class, since it is the option of the same name from
        // another root. The refusal therefore comes from the property being read-only and not from
        // a type mismatch.
        QVERIFY(!root.setProperty(name, QVariant::fromValue(skin::findOption(&other, name))));
        QCOMPARE(skin::findOption(&root, name), before);
    }
}

void TestOptions::writingAnUndeclaredValueChangesNothing()
{
    PhotoOptionRoot root;
    // ZqDialog declares bg2, so setProperty() returns true and the getter sees the new colour.
    // This is the contrast to the undeclared write below.
    QVERIFY(root.zqDialog()->setProperty("bg2", QColor(9, 9, 9)));
    QCOMPARE(root.zqDialog()->bg2(), QColor(9, 9, 9));

    // Taken after the write to ZqDialog, so its changed bg2 is part of what is expected.
    const QHash<QString, QVariant> before = snapshot(root);
    // For an undeclared name QObject only attaches a dynamic property to the object. The snapshot
    // walks declared properties, so it shows that no real value was touched.
    root.zqToast()->setProperty("bg2", QColor(9, 9, 9));
    compareWithSnapshot(root, before);
}

void TestOptions::optionsDieWithTheRoot()
{
    // Created on the heap so that it can be destroyed before the checks. One general option and
    // one of the application's own stand for the two groups of children.
    auto *root = new PhotoOptionRoot;
    QPointer<skin::KSkinOption> general = root->pushButton();
    QPointer<skin::KSkinOption> element = root->titleBar();
    delete root;
    QVERIFY(general.isNull());
    QVERIFY(element.isNull());
}

// No GUI application is needed: options hold colours, texts, flags and gradients, which are plain
// values, and no widget or pixmap is created.
QTEST_GUILESS_MAIN(TestOptions)

#include "tst_options.moc"
