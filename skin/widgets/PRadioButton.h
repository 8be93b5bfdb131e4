#pragma once

#include <QIcon>
#include <QRadioButton>
#include <QSize>
#include <QString>

// A radio button that draws the state icon its owner gives it in place of the style's indicator.
// It is not in the set of skinned widgets: its owner sets the icon for each state; a skin-changed
// event sent to it directly re-reads its text colours.
class PRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    PRadioButton(const QString &text, QWidget *parent = nullptr, const QIcon &icon = QIcon());

    void setStateIcon(const QIcon &icon);
    QIcon stateIcon() const { return m_icon; }
    // A second text after the label; the width hint makes room for it when it is not empty.
    void setExtraText(const QString &text);
    QString extraText() const { return m_extraText; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applySkin();

    QIcon m_icon;
    QSize m_iconSize;
    int m_iconSpacing;
    QString m_extraText;
};
