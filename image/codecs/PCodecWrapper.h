#pragma once

#include "image/codecs/IPhotoCodec.h"

#include <QLibrary>
#include <QObject>

// One codec plug-in library, loaded once per process. The library is loaded only when it lies
// inside its plug-in's installed folder under addons, belongs to root or this user, is writable
// by nobody else, and its SHA-256 digest is the one the installed manifest names for it: a
// downloaded library is never run unchecked.
class PCodecWrapper : public QObject
{
    Q_OBJECT

public:
    explicit PCodecWrapper(const QString &addonsFolder);
    ~PCodecWrapper() override;

    // Whether "CreatePhotoCodec" was found; isLoaded tells whether the library itself loaded.
    bool load(const QString &dllPath);
    bool isLoaded() const { return m_library.isLoaded(); }
    IPhotoCodec *createCodec(const QString &path) const;
    void releaseCodec(IPhotoCodec *codec) const;

private:
    bool isTrusted(const QString &dllPath) const;

    const QString m_addonsFolder;
    QLibrary m_library;
    CreatePhotoCodecFunction m_create = nullptr;
    ReleasePhotoCodecFunction m_release = nullptr;
    CanReadImgFunction m_canRead = nullptr;
};
