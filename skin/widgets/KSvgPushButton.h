#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QPushButton>
#include <QSize>
#include <QString>

class SkinStyleOptionButton;

namespace skin {
class KSkinOptionPushButton;
}

// The program's skinned push button. Its icon comes by name from the current skin's icon pool
// and follows every skin switch. It does not paint itself: it hands its state, its skin option
// and the look values below to the application style as CE_SkinPushButton, which reads the
// values back from the button while painting. GUI thread only.
class KSvgPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KSvgPushButton(QWidget *parent = nullptr);
    KSvgPushButton(const QString &text, QWidget *parent);
    // An empty name gives a button without icon. Icon buttons have no border.
    KSvgPushButton(const char *iconName, QSize iconSize, const QString &text, const int &iconMode,
                   QWidget *parent);
    KSvgPushButton(const char *iconName, QSize iconSize, const int &iconMode, QWidget *parent);
    ~KSvgPushButton() override;

    void setSkinOption(skin::KSkinOptionPushButton *option);
    // The option of that name on the style's option root, else the root's PushButton; nothing
    // changes when the style has no option root.
    void setSkinOption(const char *name);
    skin::KSkinOptionPushButton *skinOption() const { return m_skinOption; }

    // Sets the icon again from its name, from the dark skin's icons when phantom icons are on.
    void reloadIcon();
    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }
    void setIconMode(const int &mode);
    int iconMode() const { return m_iconMode; }
    void setSkinIcon(const QString &name, const QSize &size, int mode);
    void setPhantomIcon(bool on);
    void setIconSize(const QSize &size);

    void setStyleMetrics(double cornerRadiusX, double cornerRadiusY);
    double cornerRadiusX() const { return m_cornerRadiusX; }
    double cornerRadiusY() const { return m_cornerRadiusY; }
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }
    void setIconAlignLeft(bool alignLeft);
    bool iconAlignLeft() const { return m_iconAlignLeft; }
    // Above 0: the text's rectangle ends that many pixels above the button's bottom.
    void setExtraMode(int mode);
    int extraMode() const { return m_extraMode; }
    void setBorderWidth(int borderWidth);
    int borderWidth() const { return m_borderWidth; }
    // Between icon and text.
    void setIconSpacing(int spacing);
    int iconSpacing() const { return m_iconSpacing; }
    // How the style places icon and text; kinds outside 0 to 3 lay out as 0.
    void setAlignmentKind(int kind);
    int alignmentKind() const { return m_alignmentKind; }

    void initStyleOption(SkinStyleOptionButton *option) const;

signals:
    void triggerHover(bool hovered);

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Draws the button as the style paints it; subclasses paint their additions after it.
    void paintButton();

private:
    void initialSetUp();
    QIcon poolIcon() const;
    QIcon phantomIcon() const;

    skin::KSkinOptionPushButton *m_skinOption = nullptr;
    double m_cornerRadiusX = 0;
    double m_cornerRadiusY = 0;
    double m_opacity = 1.0;
    bool m_iconAlignLeft = false;
    int m_extraMode = 0;
    int m_borderWidth = 1;
    int m_iconSpacing = 4;
    int m_alignmentKind = 0;
    QString m_iconName;
    QSize m_iconSize;
    int m_iconMode = 2;
    bool m_phantomIcons = false;
    QString m_colourRole = QStringLiteral("zq-icon-primary");
    SkinWidgetHandle m_skinHandle;
};
