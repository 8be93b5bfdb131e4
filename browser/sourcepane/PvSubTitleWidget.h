#pragma once

#include "browser/sourcepane/ListCommonTitleType.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class PvDirListSubLabel;
class PvSubLabelTitle;

// Placeholder for the folder tree section "The PC" until the tree is built: its title and the
// roots as flat rows, without expansion or folder watching.
class PvSubTitleWidget : public QWidget
{
    Q_OBJECT

public:
    PvSubTitleWidget(const QStringList &roots, QWidget *parent);

    PvSubLabelTitle *title() const { return m_title; }
    const QList<PvDirListSubLabel *> &rows() const { return m_rows; }
    // Clears the title's and the folder rows' highlight.
    void clearSelection();

signals:
    void subDirClicked(const QString &path, const QString &name);
    void checkedInfo(ListCommonTitleType kind);

private slots:
    void onTitleClicked();
    void onRowClicked();

private:
    PvSubLabelTitle *m_title = nullptr;
    QList<PvDirListSubLabel *> m_rows;
};
