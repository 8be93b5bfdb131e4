#pragma once

#include "actions/dialogs/PvNewBaseDialog.h"

#include <QSharedPointer>

class ImageWrapper;
class KSvgPushButton;
class QLineEdit;
class RenameControl;

// Gives one picture a new file name in its own folder; the extension is shown beside the field
// and always kept. A taken, empty or invalid name is reported under the field and nothing
// changes. A button hands the job to the batch rename tool instead.
class PvRenameWidget : public PvNewBaseDialog
{
    Q_OBJECT

public:
    PvRenameWidget(RenameControl &control, PSettings &settings, QWidget *parent);

    void loadFileName();
    QString baseName() const { return m_baseName; }
    QString extension() const { return m_extension; }

signals:
    void renameFinished(const QString &newPath);

public slots:
    void triggerEnsure();
    void triggerBatchRename();
    void triggerTextChange(const QString &text);

protected:
    void initContent() override;
    void updateSkin() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildErrorRow();
    void buildBatchButton();
    QString nameError(const QString &text) const;

    bool m_dragging = false;
    int m_dragOffsetX = 0;
    int m_dragOffsetY = 0;
    RenameControl &m_control;
    QString m_nameFieldStyle;
    QLineEdit *m_nameField = nullptr;
    QLabel *m_extensionLabel = nullptr;
    QLabel *m_errorLabel = nullptr;
    QString m_baseName;
    QString m_extension;
    KSvgPushButton *m_batchButton = nullptr;
    QSharedPointer<ImageWrapper> m_picture;
};
