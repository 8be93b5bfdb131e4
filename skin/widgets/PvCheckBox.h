#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QCheckBox>
#include <QIcon>
#include <QSize>
#include <QString>

// The check box of the browser's lists and headers. Its state icons are a base name with
// "/unall", "/part" or "/all" (the last two optionally in their "_highlight" variant), from the
// current skin or from the dark skin's fixed icons; its text colour follows the skin's name.
class PvCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    // The state decides the icon mode; iconMode is taken for the callers' sake only.
    PvCheckBox(const char *baseName, const QSize &iconSize, const QString &text,
               QWidget *parent = nullptr, int phantomIcons = 0, int iconMode = 1);
    PvCheckBox(const char *baseName, const QSize &iconSize, QWidget *parent = nullptr,
               int phantomIcons = 0, int iconMode = 1);
    ~PvCheckBox() override;

    // 1 uses the highlight variants of the partial and checked icons from the next state change.
    void setIconMode(int highlight);

    QString iconPath() const { return m_iconPath; }
    int iconMode() const { return m_iconMode; }
    QIcon stateIcon() const { return m_stateIcon; }

public slots:
    void onUpdateIcon(int state);
    void onUpdateSkin();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SkinWidgetHandle m_skinHandle;
    QIcon m_stateIcon;
    QString m_baseName;
    QString m_iconPath;
    QSize m_iconSize;
    int m_iconSpacing;
    int m_highlight = 0;
    int m_phantomIcons;
    int m_iconMode = 1;
};
