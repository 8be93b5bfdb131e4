#pragma once

#include <QWidget>

class KSvgPushButton;
class PhotoSkinHost;
class QButtonGroup;

// The three small tab buttons of the version-changes panel, one per page; exactly one is checked.
class PvVersionButtonWidget : public QWidget
{
    Q_OBJECT

public:
    PvVersionButtonWidget(PhotoSkinHost &skin, QWidget *parent);
    ~PvVersionButtonWidget() override;

    QButtonGroup *group() const { return m_group; }
    KSvgPushButton *button(int id) const;

signals:
    void buttonClicked(int id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PhotoSkinHost &m_skin;
    QButtonGroup *m_group = nullptr;
};
