#pragma once

#include "platform/tags/MpegFrames.h"

#include <taglib/tiostream.h>

namespace canterel::platform::tags {

// A song's bytes as the tag library reads a file. Handed this, the library reads what the
// program opened (and refused at once when it was no regular file) instead of opening the file
// again by its name, first for writing: a song is opened once for all that is read of it, and
// bytes another reader took already are not read again. It never writes; the bytes must outlive
// it.
class SongBytesStream final : public TagLib::IOStream {
public:
    explicit SongBytesStream(MpegBytes& bytes) : bytes_(bytes) {}

    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from = Beginning) override;
    long tell() const override { return position_; }
    long length() override { return static_cast<long>(bytes_.size()); }
    void truncate(long) override {}

private:
    MpegBytes& bytes_;
    long position_ = 0;
};

} // namespace canterel::platform::tags
