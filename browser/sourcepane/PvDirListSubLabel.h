#pragma once

#include "browser/sourcepane/PvCommonDirWidget.h"

// One folder row of the source pane. Roots keep the "/" separators they were given.
class PvDirListSubLabel : public PvCommonDirWidget
{
    Q_OBJECT

public:
    PvDirListSubLabel(const QString &path, int indent, QWidget *parent);

    QString path() const { return m_path; }
    // The name the row shows: the user's well-known folders by their role, "/" as the disk,
    // anything else by its folder name.
    static QString displayName(const QString &path);

signals:
    void clicked(bool);

protected:
    void dropFiles(const QStringList &files) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView(int indent);

    const QString m_path;
};
