#pragma once

#include <QString>

// Remembers from which entry point of the user interface a picture panel was opened, and names
// that entry point for the panel's usage events. A second base of the panels, not a QObject.
class PvPicComm
{
public:
    PvPicComm() = default;
    virtual ~PvPicComm() = default;

    virtual void setEntryPosition(const int &position);
    int entryPosition() const { return m_entryPosition; }
    QString telemetryEntryName() const;

private:
    int m_entryPosition = 0;
};

// The usage-event name of an entry position, for the launch kind of this run (read from the
// start-up record) and the application's default entry name; empty for an unnamed position.
QString entryPositionName(const int &position);
// The same table for a given launch kind and default entry name.
QString entryPositionName(int position, int launchKind, const QString &defaultEntryName);
