#pragma once

#include <QPushButton>

class SkinStyleOptionButton;

namespace skin {
class KSkinOptionPushButton;
}

// The program's skinned push button. It does not paint itself: it hands its state, its skin
// option and the look values below to the application style as CE_SkinPushButton, which reads
// the values back from the button while painting.
class KSvgPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KSvgPushButton(QWidget *parent = nullptr);

    void setSkinOption(skin::KSkinOptionPushButton *option);
    skin::KSkinOptionPushButton *skinOption() const { return m_skinOption; }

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
    // The border width in pixels.
    void setSpacing(int borderWidth);
    int borderWidth() const { return m_borderWidth; }
    // Between icon and text.
    void setSecondSpacing(int spacing);
    int secondSpacing() const { return m_secondSpacing; }
    void setContentMode(int mode);
    int contentMode() const { return m_contentMode; }

    void initStyleOption(SkinStyleOptionButton *option) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    skin::KSkinOptionPushButton *m_skinOption = nullptr;
    double m_cornerRadiusX = 0;
    double m_cornerRadiusY = 0;
    double m_opacity = 1.0;
    bool m_iconAlignLeft = false;
    int m_extraMode = 0;
    int m_borderWidth = 1;
    int m_secondSpacing = 4;
    int m_contentMode = 0;
};
