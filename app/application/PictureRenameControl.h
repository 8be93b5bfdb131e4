#pragma once

#include "actions/dialogs/RenameControl.h"

#include <QObject>
#include <QSharedPointer>

class PMultiControl;
class PSettings;
class PhotoPluginManager;
class QWidget;

// What the rename dialog asks of the controller, for the one picture it renames; the batch
// tool is the app list's "Batch Rename". Owned by the dialog it serves.
class PictureRenameControl : public QObject, public RenameControl
{
    Q_OBJECT

public:
    PictureRenameControl(PMultiControl &control, PhotoPluginManager &plugins,
                         const QSharedPointer<ImageWrapper> &picture);

    // Opens the application-modal rename dialog over parent; it deletes itself when closed.
    static void openDialog(PMultiControl &control, PhotoPluginManager &plugins, PSettings &settings,
                           QWidget *parent, const QSharedPointer<ImageWrapper> &picture);

    QSharedPointer<ImageWrapper> selectedImage() override { return m_picture; }
    void notifyImageChanged(QSharedPointer<ImageWrapper> picture) override;
    bool openBatchTool(int kind) override;

private:
    PMultiControl &m_control;
    PhotoPluginManager &m_plugins;
    QSharedPointer<ImageWrapper> m_picture;
};
