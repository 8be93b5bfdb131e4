#pragma once

#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

namespace skin {
class KSkinOptionPushButton;
}

// A menu row that draws its own icon and text, for entries whose text changes while the menu
// shows. Clicks go to the menu, which triggers the row's action.
class PvMultiActionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PvMultiActionWidget(const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setIcon(const QString &iconName, const QSize &size);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool hasIcon() const { return !m_icon.isNull() && !m_iconSize.isEmpty(); }

    QString m_text;
    QIcon m_icon;
    QSize m_iconSize;
    int m_spacing;
    skin::KSkinOptionPushButton *m_skinOption = nullptr;
};
