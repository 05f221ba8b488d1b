/*
 * Parses the fixed 26-byte header of a Photoshop file. It gives nothing for data that is too
 * short, lacks the signature, or has a version other than 1 or 2.
 */
#include "imageio/PsdHeader.h"

#include <QtEndian>

namespace {
constexpr qsizetype HeaderBytes = 26;

quint32 Big32(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

quint16 Big16(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint16>(bytes.constData() + at);
}
} // namespace

std::optional<TPsdHeader> ReadPsdHeader(const QByteArray& bytes) {
    if (bytes.size() < HeaderBytes || !bytes.startsWith("8BPS"))
        return std::nullopt;
    const quint16 version = Big16(bytes, 4);
    if (version != 1 && version != 2)
        return std::nullopt;
    // The big-endian fields at offsets 18, 14, 12 and 22 (width, height, channels and depth in the
    // PSD layout) fill the record in that order.
    return TPsdHeader{Big32(bytes, 18), Big32(bytes, 14), Big16(bytes, 12), Big16(bytes, 22)};
}
