/*
 * Declares a folder row that passes on the click of its button as a signal and keeps the full path
 * apart from the text it displays.
 */
#pragma once

#include "skin/application/SkinWidgetHandle.h"

#include <QLabel>
#include <QString>

class KSvgPushButton;
class PanelSkin;

// One excluded folder of the filter's folder page, with its remove button.
class PvFolderLabel : public QLabel
{
    Q_OBJECT

public:
    PvFolderLabel(const PanelSkin &skin, const QString &path, QWidget *parent);
    ~PvFolderLabel() override;

    QString path() const { return m_path; }
    QLabel *textLabel() const { return m_textLabel; }
    KSvgPushButton *removeButton() const { return m_removeButton; }

signals:
    void closeClicked();

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    // Held by reference and read again on skin changes and hovered paints, so it must outlive the
    // label.
    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    QString m_path;
    QLabel *m_textLabel = nullptr;
    KSvgPushButton *m_removeButton = nullptr;
    bool m_hovered = false;
};
