#pragma once

#include "browser/sourcepane/ListCommonTitleType.h"
#include "browser/sourcepane/PvCommonDirWidget.h"
#include "cloud/http/Album_Lists_Result.h"

// A title-like row of the source pane: "ALL", "The PC", the cloud pictures, "iCloud Photos"
// and "Cloud Albums". A release of the left button reports the row's kind.
class PvSubLabelTitle : public PvCommonDirWidget
{
    Q_OBJECT

public:
    PvSubLabelTitle(ListCommonTitleType kind, QWidget *parent, int indent = 0);

    QString titleText();
    // Album rows only: the album the row stands for; its name becomes the row's text.
    const Album_Lists_Item_Result &album() const { return m_album; }
    void setAlbum(const Album_Lists_Item_Result &album);

signals:
    void titleClicked(ListCommonTitleType kind);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initView(int indent);

    Album_Lists_Item_Result m_album;
};
