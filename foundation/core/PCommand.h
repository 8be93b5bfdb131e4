#pragma once

#include "foundation/core/PCmdId.h"

#include <QObject>
#include <QPointer>
#include <QString>

// The name of a command id from the command table ("OpenFile", "ReName", ...); empty for an id
// without a name. The name is the command's key in the app list and in control names.
QString commandNameById(int id);

// One command of one controller: carries its enabled, visible and checked state and re-emits the
// trigger of whatever action, button or shortcut is bound to it, but only while enabled; a
// trigger of a disabled command is dropped. GUI thread only; the controller owns it as a child.
class PCommand : public QObject
{
    Q_OBJECT

public:
    PCommand(QObject *parent, int id);

    int id() const { return m_id; }
    QString name() const;

    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    bool isChecked() const { return m_checked; }
    // Whether the last trigger came through a shortcut rather than a click.
    bool isFromShortcut() const { return m_fromShortcut; }
    // The object whose triggered(bool) arrived last; null once that object is gone.
    QObject *lastSender() const { return m_lastSender; }

    void setEnabled(bool enabled);
    void setChecked(bool checked);

signals:
    void enableChanged(bool enabled);
    // Bound actions follow it; nothing changes a command's visibility after construction.
    void visibleChanged(bool visible);
    void checkedChanged(bool checked);
    void triggered(bool checked);

public slots:
    void onShortcut();
    void onTriggered();
    // The toggle state passed in is ignored: the command's own checked flag is what it emits.
    void onTriggered(bool);

private:
    void passOnTrigger();

    int m_id;
    bool m_visible = true;
    bool m_enabled = false;
    bool m_checked = false;
    bool m_fromShortcut = false;
    QPointer<QObject> m_lastSender;
};
