#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QCheckBox>
#include <QIcon>
#include <QSize>
#include <QString>

// The check box of dialogs and settings. Its indicator is a skin icon for its state
// ("checkbox/unchecked", "checkbox/partially", "checkbox/checked") and its text takes the dialog
// colours of the skin; both follow skin switches. The style draws icon and text as one element.
class PCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    // Kind 0 plain, 1 the picture variant (unchecked is "checkbox/unchecked_picture"), 2 a fixed
    // icon that the state does not change.
    enum Kind { PlainKind = 0, PictureKind = 1, FixedIconKind = 2 };

    explicit PCheckBox(const QString &text, QWidget *parent = nullptr, int iconMode = 1,
                       int kind = PlainKind);
    // Shows the named icon; kinds 0 and 1 replace it by their state icon at once, and only the
    // text constructor follows later state changes by itself.
    PCheckBox(const char *iconName, const QSize &iconSize, QWidget *parent = nullptr,
              int iconMode = 1, int kind = FixedIconKind);
    ~PCheckBox() override;

    void updateStateIcon(int state);
    void applySkin();

    QString iconName() const { return m_iconName; }
    int iconMode() const { return m_iconMode; }
    int kind() const { return m_kind; }
    QIcon stateIcon() const { return m_stateIcon; }
    QSize stateIconSize() const { return m_iconSize; }
    // Between icon and text.
    int iconSpacing() const { return m_iconSpacing; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_stateIcon;
    SkinWidgetHandle m_skinHandle;
    QString m_iconName;
    QSize m_iconSize;
    int m_iconSpacing;
    int m_kind;
    int m_iconMode;
};
