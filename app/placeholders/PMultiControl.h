#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Placeholder for the picture controller: it owns no commands and starts no tools yet. It only
// has the operations the window and the application call, with the answers that keep the
// window usable (closing is always allowed).
class PMultiControl : public QObject
{
    Q_OBJECT

public:
    explicit PMultiControl(QObject *parent = nullptr);

    bool closeWindow();
    void createShortcuts(QWidget *view);
    void openPicture(const QString &path);
    void launchPhotoTool(const QString &module, const QString &files, const QString &entrance);

signals:
    void viewDelayInit();
};
