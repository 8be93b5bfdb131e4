/*
 * Finds a picture's pixel size by decoding it through the image model, and hands the question of
 * local content to the file services.
 */
#include "actions/panel/WrapperSizeSource.h"

#include "foundation/services/LocalFileServices.h"
#include "image/model/ImageWrapper.h"

WrapperSizeSource::WrapperSizeSource(const ImageServices &pictures, const LocalFileServices &files)
    : m_pictures(pictures)
    , m_files(files)
{
}

bool WrapperSizeSource::isFileLocallyAvailable(const QString &path) const
{
    return m_files.isFileLocallyAvailable(path);
}

QSize WrapperSizeSource::decodedSize(const QString &path)
{
    const QSharedPointer<ImageWrapper> picture = createImageWrapper(m_pictures, path, true, 0);
    // A failed load gives a default QSize, -1 x -1, which counts as empty.
    if (!picture || picture->loadState() != ImageWrapper::Ready)
        return {};
    return picture->image(0, 0, 0).size();
}
