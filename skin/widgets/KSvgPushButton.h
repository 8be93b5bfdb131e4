#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QPushButton>
#include <QSize>
#include <QString>

class SkinStyleOptionButton;

namespace skin {
class KSkinOptionPushButton;
}

// The program's push button: its icon comes by name from the current skin's icon pool and follows
// every skin switch, and all of its drawing is left to the application style, which reads the
// skin option chosen by name and the layout values kept here. GUI thread only.
class KSvgPushButton : public QPushButton
{
    Q_OBJECT

public:
    KSvgPushButton(const QString &text, QWidget *parent);
    explicit KSvgPushButton(QWidget *parent = nullptr);
    // An empty or null name gives a button without icon.
    KSvgPushButton(const char *iconName, QSize iconSize, const QString &text, const int &iconMode,
                   QWidget *parent);
    KSvgPushButton(const char *iconName, QSize iconSize, const int &iconMode, QWidget *parent);
    ~KSvgPushButton() override;

    void reloadIcon();
    void setIconName(const QString &name);
    void setIconMode(const int &mode);
    void setSkinIcon(const QString &name, const QSize &size, int mode);
    void setPhantomIcon(bool on);
    void setIconSize(const QSize &size);
    // The option of that name on the style's option root, else the root's PushButton.
    void setSkinOption(const char *name);

    void setBorderWidth(int width);
    // The border width under the name the title bars use for it.
    void setSpacing(int width);
    void setIconSpacing(int spacing);
    void setExtraMode(int mode);
    void setIconAlignLeft(bool left);
    // The corner radii of the painted background.
    void setStyleMetrics(double radiusX, double radiusY);
    void setOpacity(double opacity);

    QString iconName() const { return m_iconName; }
    int iconMode() const { return m_iconMode; }
    int borderWidth() const { return m_borderWidth; }
    int iconSpacing() const { return m_iconSpacing; }
    skin::KSkinOptionPushButton *skinOption() const { return m_skinOption; }
    double cornerRadiusX() const { return m_radiusX; }
    double cornerRadiusY() const { return m_radiusY; }
    double opacity() const { return m_opacity; }
    bool iconAlignLeft() const { return m_iconAlignLeft; }
    int extraMode() const { return m_extraMode; }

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

    int m_borderWidth = 1;
    int m_iconSpacing = 4;
    QString m_iconName;
    skin::KSkinOptionPushButton *m_skinOption = nullptr;
    double m_radiusX = 0.0;
    double m_radiusY = 0.0;
    QSize m_iconSize;
    bool m_phantomIcons = false;
    double m_opacity = 1.0;
    int m_iconMode = 2;
    bool m_iconAlignLeft = false;
    int m_extraMode = 0;
    QString m_colourRole = QStringLiteral("zq-icon-primary");
    SkinWidgetHandle m_skinHandle;
};
