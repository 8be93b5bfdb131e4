#pragma once

#include "platform/suite/KLiteStyle.h"

#include <QDir>
#include <QIcon>
#include <QString>

class KSvgPushButton;
class PCheckBox;
class PhotoOptionRoot;
class PhotoSkinResourceLoader;
class PhotoStyleHost;
class QDomElement;
class QStyleOptionMenuItem;
class QStyleOptionSpinBox;
class SkinStyleOptionButton;

namespace skin {
class KSkinOptionPushButton;
}

// The application's style. It draws the program's own elements (PhotoStyleElement) from the
// skin-option tree and the skin's icons, and hands every other element to KLiteStyle.
// The painters are virtual: a subclass that overrides one changes that element everywhere.
//
// Created over the current application style at start-up and installed on the application; the
// option tree and the resource loader belong to the application and outlive it. GUI thread only.
class PhotoStyle : public KLiteStyle
{
    Q_OBJECT

public:
    // Takes ownership of base, as QProxyStyle does; null proxies the default style. Takes the
    // skin objects from the host it is given (none without one).
    explicit PhotoStyle(PhotoStyleHost *host, QStyle *base = nullptr);
    // The style made by name through the style factory: the application's host, when there is
    // one, is the only one it can find.
    PhotoStyle();
    ~PhotoStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap,
                                const QStyleOption *option) const override;

    PhotoOptionRoot *optionRoot() const { return m_optionRoot; }
    PhotoSkinResourceLoader *resourceLoader() const { return m_resourceLoader; }
    QDir skinsFolder() const { return m_skinsFolder; }
    QString skinName() const { return m_skinName; }
    QString uiLanguage() const { return m_uiLanguage; }

    // Switches the application to the skin, a sub-folder of the skins folder (the empty name is
    // the built-in look): reads the skin's theme.xml, then releases the icon preload, resets
    // every option, applies the theme, swaps the registered resource bundles and renames the
    // loader's skin. True when the skin is now in force; on false (a name that would leave the
    // skins folder, a missing folder or theme) the running skin is untouched.
    bool loadSkinFolder(const QString &skin);
    // Applies one style element of a theme file (and its nested ones) to the option tree.
    void applyStyleElement(const QDomElement &style, QObject *parent) const;

    // Each painter gets a null option when the element was requested with an option of another
    // type, and then draws nothing.
    virtual void drawSkinPushButton(const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const;
    virtual void drawSkinUnderlineButton(const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const;
    virtual void drawSkinTabButton(const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const;
    virtual void drawSkinCheckLabel(const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const;
    virtual void drawSkinMenuPanel(const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const;
    virtual void drawSkinMenuFrame(const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const;
    virtual void drawSkinMenuItem(const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const;

    void drawKPushButton(const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const;
    void drawShadowBorder(const QStyleOption *option, QPainter *painter,
                          const QWidget *widget) const;
    void drawScrollBar(const QStyleOptionComplex *option, QPainter *painter,
                       const QWidget *widget) const;
    void drawSpinBox(const QStyleOptionComplex *option, QPainter *painter,
                     const QWidget *widget) const;
    // Scroll bars without arrow buttons: the pages and the slider share the whole bar.
    QRect scrollBarSubControlRect(const QStyleOptionComplex *option, SubControl subControl,
                                  const QWidget *widget) const;

private:
    // The resource bundle files of a skin: "default.rcc" and the one of the UI language.
    QStringList skinBundles(const QString &skin) const;
    // Removes the loaded skin's resource bundles from Qt's resource tree.
    void unregisterSkinBundles() const;

    // The button's own skin option, else the general PushButton; null without either.
    const skin::KSkinOptionPushButton *buttonSkin(const SkinStyleOptionButton &option) const;
    // The skin push button, or the skin library's push button when libraryButton is set.
    void paintSkinButton(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                         bool libraryButton) const;
    QIcon menuCheckIcon() const;
    QRectF menuPanelRect(const QStyleOption *option, const QWidget *widget) const;
    QSize skinPushButtonSize(const KSvgPushButton *button, const QStyleOption *option,
                             const QSize &size) const;
    QSize checkBoxSize(const PCheckBox *checkBox, const QStyleOption *option,
                       const QSize &size) const;
    QSize photoMenuItemSize(const QStyleOptionMenuItem &item, const QSize &size) const;
    QRect spinBoxSubControlRect(const QStyleOptionSpinBox &option, SubControl subControl,
                                const QWidget *widget) const;
    // Whether the skin's control panel is the dark one, under which disabled icons fade more.
    bool darkControlPanel() const;

    PhotoOptionRoot *m_optionRoot = nullptr;
    PhotoSkinResourceLoader *m_resourceLoader = nullptr;
    QDir m_skinsFolder;
    QString m_skinName;
    QString m_uiLanguage;
};
