/*
 * Holds a data map, an app entry and a controller for a menu action, and passes them on when one
 * of its trigger slots runs.
 */
#include "skin/widgets/PAction.h"

#include "foundation/helpers/ControlNames.h"
#include "skin/widgets/ActionController.h"

#include <QEvent>

PAction::PAction(QObject *parent)
    : QAction(parent)
{
}

void PAction::setData(const QVariantMap &data)
{
    m_data = data;
}

void PAction::setAppInfo(const PhotoAppInfo &app)
{
    setProperty("controlName", appControlName(app));
    m_appInfo = app;
}

void PAction::setController(QObject *controller)
{
    m_controller = controller;
}

void PAction::setTag(const QString &tag)
{
    m_tag = tag;
}

void PAction::onTriggeredWithVariant(bool)
{
    emit triggered(m_data);
}

void PAction::onTriggeredAppInfo(bool)
{
    // The guarded pointer is null once the controller is destroyed; the action then does nothing.
    auto *control = qobject_cast<ActionController *>(m_controller.data());
    if (control == nullptr)
        return;
    QString files = control->fileListText();
    if (files.isEmpty())
        files = control->selectedImagePath();
    control->launchAppEntry(m_appInfo, m_tag, files);
}

bool PAction::event(QEvent *event)
{
    // Consumed here, since QAction would answer it by triggering the action.
    if (event->type() == QEvent::Shortcut) {
        emit shortCutTriggered();
        return true;
    }
    return QAction::event(event);
}
