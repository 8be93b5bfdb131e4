#pragma once

#include "image/formats/ImageFormat.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The one table of picture formats. It is built once and never written again, so decoders on
// worker threads read it concurrently without a lock: every look-up is const and touches no
// cache or implicitly shared member that could detach.
class ImageFormats : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTableSize = 47;

    ImageFormats();
    ~ImageFormats() override;

    // Never null: an unknown suffix (or one given with its dot) yields the fallback record.
    ImageFormat *formatForSuffix(const QString &suffix) const;
    // Null for the retired code 35; the fallback record outside 0..46.
    ImageFormat *formatForCode(int code) const;
    ImageFormat *fallbackFormat() const;

    QStringList nameFilters() const;
    QString openFileFilter() const;
    QString dotSuffixList() const;

private:
    void addFormat(int code, int flags, const char *description, const char *suffix);

    std::array<std::unique_ptr<ImageFormat>, kTableSize> m_table;
    QMap<QString, int> m_suffixToCode;
    std::unique_ptr<ImageFormat> m_fallback;
    QStringList m_nameFilters;
};

bool isJpegFormat(int code);
bool isRawFormat(int code);
bool isSvgFormat(int code);
bool isTiffFormat(int code);

// The decoder class that reads pictures of a code; every code without a family of its own
// (the fallback -1 included) goes to the default decoder.
ImageDecoderKind decoderKindForCode(int code);
