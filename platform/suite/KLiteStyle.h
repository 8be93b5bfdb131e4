#pragma once

#include <QProxyStyle>

// The base of the application's style: a proxy over Qt's Fusion style (or the style given) that
// routes a few elements through virtual hooks, so a derived style can restyle one element by
// overriding one hook. Every hook draws what Fusion draws for that element unless overridden.
class KLiteStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes ownership of base, as QProxyStyle does; a null base means Fusion.
    explicit KLiteStyle(QStyle *base = nullptr);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // Installs this style as the application's style.
    virtual void setStyleToApp();

    virtual void drawControl_Splitter(const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const;
    virtual void drawControl_MenuItem(const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const;
    virtual void drawPrimitive_MenuPanel(const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const;
    // The shadow frame of a shadow-border window (PE_CustomBase + 1); nothing by default.
    virtual void drawPrimitive_KShadowBorder(const QStyleOption *option, QPainter *painter,
                                             const QWidget *widget) const;
    virtual void drawPrimitive_KLiteTreeIndicatorBranch(const QStyleOption *option,
                                                        QPainter *painter,
                                                        const QWidget *widget) const;
    virtual void drawControl_ProgressBar(const QStyleOption *option, QPainter *painter,
                                         const QWidget *widget) const;
    virtual void drawControl_ProgressBarGroove(const QStyleOption *option, QPainter *painter,
                                               const QWidget *widget) const;
    virtual void drawControl_ProgressBarContents(const QStyleOption *option, QPainter *painter,
                                                 const QWidget *widget) const;

    static constexpr PrimitiveElement PE_KShadowBorder = PrimitiveElement(PE_CustomBase + 1);
};
