/*
 * Keeps what the time groups have in common: one scroll area, one selection and one set of
 * services. A group takes its size from the page's width and height, so the page needs its final
 * size before a group is laid out. Check-box changes come in as direct calls to setPictureChecked;
 * the groups' other events are signals whose parameters match the slots declared here.
 */
#pragma once

#include "actions/panel/FuncGuidePictureInfo.h"
#include "browser/recent/RecentListShowType.h"
#include "browser/recent/RecentServices.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

class PScrollArea;
class PScrollAreaWidget;
class PvFilesListWidget;
class PvRecentBaseArea;
class QVBoxLayout;

// The recent-pictures page of the middle pane: the store's today, week and month lists as
// stacked time groups, scrolled by moving the groups. It keeps the page's selection (at most
// 500) and narrows the groups by the toolbar's picture-type and backup filters through
// asynchronous answers. GUI thread only.
class PvRecentArea : public QWidget
{
    Q_OBJECT

public:
    PvRecentArea(const RecentServices &services, QWidget *parent);
    ~PvRecentArea() override;

    void refresh();
    void reloadGroups();
    void relayout();
    // Returns a copy, so a caller's list does not follow later changes of the selection.
    QStringList selectedFiles() const { return m_checkedPaths; }
    int pictureCount() const;
    bool isEmpty();
    void removePicture(const QString &path, int mode);
    void renamePicture(const QString &oldPath, const QString &newPath);
    void setAllChecked(bool checked);
    void selectOnly(const QString &path);
    // A group compares paths with the snapshot given through its setBandSnapshot, so a drag needs
    // that snapshot before its first selectInRect.
    void beginRubberBand();
    void selectInRect(const QRect &band, bool ctrlOnly);
    // Called by a group's onCheckBoxClicked before the group updates its own list. The path is
    // info.path and is not empty there.
    void setPictureChecked(const QString &path, bool checked, const FuncGuidePictureInfo &info);

    // The group of that index (0 today, 1 week, 2 month), null while it does not exist.
    PvRecentBaseArea *group(int index) const;
    PScrollArea *scrollArea() const { return m_scrollArea; }
    PScrollAreaWidget *contentWidget() const { return m_content; }
    // Returns a reference into the page: copy the records before doing anything that may change
    // the selection.
    const std::vector<FuncGuidePictureInfo> &checkedInfos() const { return m_checkedInfos; }

signals:
    void doubleClicked(const QString &path);
    void showNoImageWidget();
    void checkedAll(bool checked);
    void checkedChanged(int count);
    // Two overloads share this name, so a pointer-to-member connect has to pick one with
    // qOverload.
    void updateFuncGuideArea(int count, int kind);
    void updateFuncGuideArea(const std::vector<FuncGuidePictureInfo> &infos);
    void rightClickEmpty();

public slots:
    void onValueChanged(int value);
    // A group emits the matching signal in every updateMetrics call, whether or not its height
    // changed.
    void onUpdateScrollHeight();
    void onUpdateWidgetPos(int y);
    void onCheckedWidget(const QString &path, bool shift);
    // A group sends a positive delta for a cell cut off at the bottom and a negative one for a
    // cell cut off at the top.
    void onUpdateScrollPos(int delta);
    void onUpdateName(const QString &oldPath);
    void onClickEmpty(bool right);
    // The emitting group is still inside its setFiles loop and goes on using its members
    // afterwards, so it must outlive this call.
    void onRemoveFile(const QString &path, RecentListShowType type);
    void onImageClassified(const QString &key, const QStringList &files, const QList<int> &codes);
    void onFileUploadedChecked(const QString &key, const QString &userId, const QStringList &files,
                               const QList<bool> &uploaded);
    void onPackageTaskState(const QString &tag, int state);
    // The groups compare the tag with the current user id and ignore a state that carries a
    // different one.
    void onFileUploadTaskState(const QString &tag, const QString &path, int state);

protected:
    bool event(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    PvRecentlyFilesList &loadedStore();
    QList<PvRecentBaseArea *> existingGroups() const;
    PvRecentBaseArea *firstGroup() const;
    PvRecentBaseArea *firstGroupWithPictures() const;
    bool storeIsEmpty(PvRecentlyFilesList &store) const;
    QStringList storeList(int index) const;
    void buildScrollArea();
    PvRecentBaseArea *createGroup(int index, const QStringList &files);
    void connectGroup(PvRecentBaseArea *group);
    void placeGroups();
    void applySkin();
    bool addChecked(const QString &path);
    bool addCheckedList(const QStringList &paths);
    void selectRange(PvFilesListWidget *cell);
    void rebuildGroup(int index);
    void setGroupFiles(int index, const QStringList &files);
    void setTodayFiles(const QStringList &files);
    void checkEmpty();
    int filterRequestIndex(const QString &key) const;
    void finishFilterRequest(int index, const QStringList &kept);
    void layoutFirstGroup();
    bool isEmptySpace(const QPoint &pos) const;

    SkinWidgetHandle m_skinHandle;
    const RecentServices m_services;
    QVBoxLayout *m_contentLayout = nullptr;
    PScrollArea *m_scrollArea = nullptr;
    PScrollAreaWidget *m_content = nullptr;
    PvRecentBaseArea *m_groups[3] = { nullptr, nullptr, nullptr };
    bool m_built = false;
    QString m_pendingRename;
    QStringList m_checkedPaths;
    std::vector<FuncGuidePictureInfo> m_checkedInfos;
    QStringList m_filterRequests;
};
