#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QPushButton>
#include <QString>

namespace skin {

class KSkinOptionPushButton;

// The skin library's push button. It does not paint itself: it hands its state, its skin option
// and its look values (border, icon spacing, alignment kind) to the application style as the
// library button element, which also reads the corner radii back from the button. GUI thread
// only.
class KPushButton : public QPushButton
{
    Q_OBJECT

public:
    KPushButton(const QString &text, QWidget *parent = nullptr);
    // The skin library resolves icon names only through a style of its own, which this program
    // does not have: the name is kept, but the button gets no icon from it. It has no border.
    KPushButton(const char *iconName, QWidget *parent = nullptr);
    ~KPushButton() override;

    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }
    // The option of that name on the style's option root; the root's PushButton for a null or
    // empty name, an unknown one or one that names no push-button option. No repaint.
    void setSkinOption(const char *name);
    KSkinOptionPushButton *skinOption() const { return m_skinOption; }

    // Owners that lay the button into their own look (the empty page's button) set border and
    // corner radii once, before the first paint; no repaint.
    void setBorderWidth(int borderWidth);
    void setStyleMetrics(double cornerRadiusX, double cornerRadiusY);
    int borderWidth() const { return m_borderWidth; }
    int iconSpacing() const { return m_iconSpacing; }
    int alignmentKind() const { return m_alignmentKind; }
    double cornerRadiusX() const { return m_cornerRadiusX; }
    double cornerRadiusY() const { return m_cornerRadiusY; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initialSetUp();

    int m_alignmentKind = 0;
    int m_borderWidth = 1;
    int m_iconSpacing = 4;
    SkinWidgetHandle m_skinHandle;
    QString m_iconName;
    KSkinOptionPushButton *m_skinOption = nullptr;
    double m_cornerRadiusX = 0;
    double m_cornerRadiusY = 0;
};

} // namespace skin
