/*
 * Expands a UTF-16 printf format by cutting it into literal text and single conversions, each
 * numeric, pointer or text conversion being printed by the C library's narrow vsnprintf.
 * formatWide walks the format, parseConversion reads one conversion and takes the arguments behind
 * "*", and expand takes the value itself. Both helpers draw on the same argument list, so
 * arguments must be taken strictly in format order.
 */
#include "WideFormat.h"

#include <QString>
#include <cstdio>
#include <cstring>

namespace {
// One conversion as narrow printf text, with what its argument is.
struct Conversion
{
    QByteArray spec = "%";
    QByteArray length;
    char kind = 0;
};

// Measures with a first vsnprintf, then prints into a buffer of that size; empty when there is no
// output or vsnprintf fails.
QByteArray formatted(const char *spec, ...)
{
    va_list args;
    va_start(args, spec);
    va_list measure;
    // vsnprintf uses up a va_list, so measuring works on a copy and args stays fresh for printing.
    va_copy(measure, args);
    const int size = std::vsnprintf(nullptr, 0, spec, measure);
    va_end(measure);
    QByteArray out;
    if (size > 0) {
        out.resize(size);
        // The extra byte is the terminator, which lands on the one QByteArray keeps behind its
        // data.
        std::vsnprintf(out.data(), size_t(size) + 1, spec, args);
    }
    va_end(args);
    return out;
}

// Reads flags, width, precision and length after a "%"; *pos ends on the conversion letter.
Conversion parseConversion(const char16_t *format, int *pos, va_list *args, QByteArray *stars)
{
    Conversion conversion;
    int i = *pos;
    auto isOneOf = [](char16_t c, const char *set) { return c < 128 && std::strchr(set, c); };
    while (format[i] && isOneOf(format[i], "-+ #0"))
        conversion.spec += char(format[i++]);
    // A "*" is replaced by its argument's digits: "%-*d" with 8 becomes "%-8d", leaving expand
    // only the value to take.
    while (format[i] && (isOneOf(format[i], "0123456789.*"))) {
        if (format[i] == u'*')
            *stars += QByteArray::number(va_arg(*args, int));
        else
            *stars += char(format[i]);
        ++i;
    }
    conversion.spec += *stars;
    while (format[i] && isOneOf(format[i], "hlLqjzt"))
        conversion.length += char(format[i++]);
    // Zero at the end of the format or for a non-ASCII character; expand refuses it.
    conversion.kind = format[i] < 128 ? char(format[i]) : 0;
    *pos = i;
    return conversion;
}

// Formats one argument; false for a conversion that is not expanded.
bool expand(const Conversion &c, va_list *args, QByteArray *out)
{
    const QByteArray spec = c.spec + c.length + c.kind;
    const bool isLong = c.length == "l";
    const bool isLongLong = c.length == "ll" || c.length == "q" || c.length == "j";
    const bool isSize = c.length == "z" || c.length == "t";
    switch (c.kind) {
    case 'd':
    case 'i':
        // "h" and "hh" also read an int, because varargs promote short and char; the length kept
        // in spec narrows the value again.
        if (isLongLong)
            *out += formatted(spec.constData(), va_arg(*args, long long));
        else if (isLong || isSize)
            *out += formatted(spec.constData(), va_arg(*args, long));
        else
            *out += formatted(spec.constData(), va_arg(*args, int));
        return true;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        if (isLongLong)
            *out += formatted(spec.constData(), va_arg(*args, unsigned long long));
        else if (isLong || isSize)
            *out += formatted(spec.constData(), va_arg(*args, unsigned long));
        else
            *out += formatted(spec.constData(), va_arg(*args, unsigned int));
        return true;
    case 'c':
        *out += QString(QChar(char16_t(va_arg(*args, int)))).toUtf8();
        return true;
    case 'p':
        *out += formatted(spec.constData(), va_arg(*args, void *));
        return true;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        *out += formatted((c.spec + c.kind).constData(), va_arg(*args, double));
        return true;
    case 's': {
        const char16_t *text = va_arg(*args, const char16_t *);
        // The text is narrow from here on, so the length is dropped below: "%ls" would make
        // vsnprintf read wchar_t.
        const QByteArray utf8 = text ? QString::fromUtf16(text).toUtf8() : QByteArray("(null)");
        *out += formatted((c.spec + 's').constData(), utf8.constData());
        return true;
    }
    // The argument's type is unknown, so none is taken and later ones could not be matched.
    default:
        return false;
    }
}
} // namespace

QByteArray formatWide(const char16_t *format, va_list args)
{
    QByteArray out;
    if (!format)
        return out;
    va_list rest;
    // A local copy has the true va_list type, so its address can be passed on; a va_list parameter
    // may have decayed to a pointer.
    va_copy(rest, args);
    QString literal;
    for (int i = 0; format[i]; ++i) {
        if (format[i] != u'%') {
            literal += QChar(format[i]);
            continue;
        }
        // Converting the gathered literal in one go keeps surrogate pairs together.
        out += literal.toUtf8();
        literal.clear();
        if (format[i + 1] == u'%') {
            out += '%';
            ++i;
            continue;
        }
        ++i;
        QByteArray stars;
        const Conversion conversion = parseConversion(format, &i, &rest, &stars);
        // Stopping here also keeps i from stepping past the terminator after a lone "%" at the
        // end.
        if (!expand(conversion, &rest, &out))
            break;
    }
    out += literal.toUtf8();
    va_end(rest);
    return out;
}
