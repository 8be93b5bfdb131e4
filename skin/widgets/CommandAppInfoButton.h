#pragma once

#include "foundation/helpers/PhotoAppInfo.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QPointer>

// A button for one entry of the app list. It follows the enabled and visible state of the
// command its entry names (when the controller has one) and, clicked, asks the controller (an
// ActionController) to start the entry for the files in its dynamic property "files".
class CommandAppInfoButton : public KSvgPushButton
{
    Q_OBJECT

public:
    CommandAppInfoButton(const PhotoAppInfo &entry, QObject *controller, QWidget *parent = nullptr);

    void setInfoText(const QString &text);
    void setInfoKind(int kind);
    const PhotoAppInfo &entry() const { return m_entry; }

private slots:
    void onClicked();
    void onCommandVisibleChanged(bool visible);

private:
    void bindEntryCommand();

    PhotoAppInfo m_entry;
    QPointer<QObject> m_controller;
    int m_infoKind = 0;
    QString m_infoText;
};
