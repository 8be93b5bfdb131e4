#pragma once

#include "platform/suite/KLiteStyle.h"

#include <QDir>
#include <QString>

class PhotoOptionRoot;
class PhotoSkinResourceLoader;
class QDomElement;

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
    // skin objects from the current PhotoStyleHost (none without one).
    explicit PhotoStyle(QStyle *base = nullptr);
    ~PhotoStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

    PhotoOptionRoot *optionRoot() const { return m_optionRoot; }
    PhotoSkinResourceLoader *resourceLoader() const { return m_resourceLoader; }
    QDir skinsFolder() const { return m_skinsFolder; }
    QString skinName() const { return m_skinName; }
    QString uiLanguage() const { return m_uiLanguage; }

    // Switches the application to the skin, a sub-folder of the skins folder (the empty name is
    // the built-in look): releases the icon preload, resets every option, applies the skin's
    // theme.xml, swaps the registered resource bundles and renames the loader's skin. True when
    // the skin is now in force. A name that would leave the skins folder is refused untouched.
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

private:
    // The resource bundle files of a skin: "default.rcc" and the one of the UI language.
    QStringList skinBundles(const QString &skin) const;
    // Removes the loaded skin's resource bundles from Qt's resource tree.
    void unregisterSkinBundles() const;

    PhotoOptionRoot *m_optionRoot = nullptr;
    PhotoSkinResourceLoader *m_resourceLoader = nullptr;
    QDir m_skinsFolder;
    QString m_skinName;
    QString m_uiLanguage;
};
