#pragma once

#include <QSharedPointer>

class ImageWrapper;

// What the rename dialog asks of the controller that opens it.
class RenameControl
{
public:
    virtual ~RenameControl() = default;
    // The picture being renamed; null when there is none.
    virtual QSharedPointer<ImageWrapper> selectedImage() = 0;
    virtual void notifyImageChanged(QSharedPointer<ImageWrapper> picture) = 0;
    // Kind 1 is the batch rename tool; false when it cannot be opened.
    virtual bool openBatchTool(int kind) = 0;
};
