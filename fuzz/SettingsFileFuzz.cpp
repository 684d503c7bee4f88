// The settings store's file. What it reads it must write back so that the written file reads
// the same again.
#include "FuzzInput.h"

#include "platform/registry/RegFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace reg = canterel::platform;
    QString error;
    const std::optional<reg::HiveData> read =
        reg::ParseRegFile(canterel::fuzz::Bytes(data, size), reg::Hive::CurrentUser, &error);
    if (!read) return 0;
    const QByteArray written = reg::WriteRegFile(*read, reg::Hive::CurrentUser);
    const std::optional<reg::HiveData> again =
        reg::ParseRegFile(written, reg::Hive::CurrentUser, &error);
    if (!again || reg::WriteRegFile(*again, reg::Hive::CurrentUser) != written) std::abort();
    return 0;
}
