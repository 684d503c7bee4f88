#include "platform/tags/SongBytesStream.h"

#include <algorithm>
#include <climits>

namespace canterel::platform::tags {

TagLib::ByteVector SongBytesStream::readBlock(unsigned long length) {
    const qint64 wanted = static_cast<qint64>(std::min<unsigned long>(length, UINT_MAX));
    const QByteArray block = CopyBytes(bytes_, position_, wanted);
    position_ += static_cast<long>(block.size());
    return TagLib::ByteVector(block.constData(), static_cast<unsigned int>(block.size()));
}

void SongBytesStream::seek(long offset, Position from) {
    const long base = from == Beginning ? 0 : from == Current ? position_ : length();
    // As a seek of a file: one before the start fails and leaves the place where it was.
    if (base + offset >= 0) position_ = base + offset;
}

} // namespace canterel::platform::tags
