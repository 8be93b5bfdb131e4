#pragma once

#include "browser/sourcepane/PvCommonDirWidget.h"

#include <QPixmap>

class KSvgPushButton;
class PvListRightMenu;

// One folder row of the source pane's folder tree. Roots keep the "/" separators they were
// given. The tree section keeps the row's place in the tree: its depth (indent), whether its
// sub-folders were listed and whether it belongs to the open part of the tree (shown). Its
// arrow, shown only for a folder with sub-folders, opens and closes it; a right click offers
// the folder's automatic cloud backup where that is possible.
class PvDirListSubLabel : public PvCommonDirWidget
{
    Q_OBJECT

public:
    PvDirListSubLabel(const QString &path, int indent, bool hasSubFolders, QWidget *parent);

    QString path() const { return m_path; }
    int indent() const { return m_indent; }
    bool hasSubFolders() const { return m_hasSubFolders; }
    void refreshHasSubFolders();
    KSvgPushButton *arrowButton() const { return m_arrowButton; }
    // Once right-clicked where a backup is possible.
    PvListRightMenu *backupMenu() const { return m_backupMenu; }
    // The arrow pointing down when open, right when closed.
    static QPixmap cornerArrowPixmap(bool expanded);
    bool isListed() const { return m_listed; }
    void setListed(bool listed) { m_listed = listed; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    // The name the row shows: the user's well-known folders by their role, "/" as the disk,
    // anything else by its folder name.
    static QString displayName(const QString &path);

signals:
    void clicked(bool);
    void autoUploadToCloud(const QString &path, bool enable);

public slots:
    void onClicked();
    void onAutoUploadToCloud(bool enable);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void restyle() override;
    void applyLabelColour(bool on) override;
    void dropFiles(const QStringList &files) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView();
    void showBackupMenu();
    bool isOutOfSight() const;

    const QString m_path;
    const int m_indent;
    bool m_hasSubFolders;
    bool m_listed = false;
    bool m_shown = true;
    KSvgPushButton *m_arrowButton = nullptr;
    PvListRightMenu *m_backupMenu = nullptr;
};
