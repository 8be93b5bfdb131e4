/*
 * Looks command names up in a hash and turns shortcuts and clicks into the triggered signal. The
 * slots record the origin before passOnTrigger runs, so receivers can already query it.
 */
#include "foundation/core/PCommand.h"

#include "foundation/core/CommandNameTable.h"

#include <QHash>

QString commandNameById(int id)
{
    // Built once from the generated rows; the thread-safe static makes a first lookup from any
    // thread safe, although commands live on the GUI thread.
    static const QHash<int, QString> names = [] {
        QHash<int, QString> table;
        table.reserve(kCommandNameCount);
        // For a duplicate id the later row's name wins.
        for (int i = 0; i < kCommandNameCount; ++i)
            table.insert(kCommandNameTable[i].id, QString::fromLatin1(kCommandNameTable[i].name));
        return table;
    }();
    return names.value(id);
}

PCommand::PCommand(QObject *parent, int id)
    : QObject(parent)
    , m_id(id)
{
}

QString PCommand::name() const
{
    return commandNameById(m_id);
}

void PCommand::setEnabled(bool enabled)
{
    // Signalling real changes only keeps a bound control that writes the state back from looping.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enableChanged(enabled);
}

void PCommand::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    emit checkedChanged(checked);
}

void PCommand::onShortcut()
{
    m_fromShortcut = true;
    passOnTrigger();
}

void PCommand::onTriggered()
{
    m_fromShortcut = false;
    passOnTrigger();
}

void PCommand::onTriggered(bool)
{
    m_fromShortcut = false;
    // sender() is valid only during a signal's delivery; a direct call stores null.
    m_lastSender = sender();
    passOnTrigger();
}

void PCommand::passOnTrigger()
{
    if (m_enabled)
        emit triggered(m_checked);
}
