// The settings store with a settings file grown to 5 MB (other programs' keys pasted in, years of
// values): a value read again, as the windows do at every turn, under 10 ms once the file has
// been read; a value written, about one parse of the file.
#include "platform/registry/RegistryStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace canterel::platform;

namespace {

constexpr int PaddingKeys = 1000;
constexpr int ValuesPerKey = 100;

class LargeStore {
public:
    LargeStore() {
        qputenv("CANTEREL_CONFIG_DIR", QFile::encodeName(folder_.path()));
        QByteArray text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\orvane\\canterel]\n\"auto play\"=\"1\"\n";
        for (int key = 0; key < PaddingKeys; ++key) {
            text += "\n[HKEY_CURRENT_USER\\software\\other\\pad" + QByteArray::number(key) + "]\n";
            for (int value = 0; value < ValuesPerKey; ++value)
                text += "\"value " + QByteArray::number(value) + "\"=\"" + QByteArray(40, 'x') + "\"\n";
        }
        QFile file(HiveFilePath(Hive::CurrentUser));
        ok_ = file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    bool ok() const { return ok_; }

private:
    QTemporaryDir folder_;
    bool ok_ = false;
};

void BM_ReadAValueAgain(benchmark::State& state) {
    const LargeStore store;
    if (!store.ok()) {
        state.SkipWithError("the settings file was not written");
        return;
    }
    for (auto _ : state) {
        const auto key = OpenKey(Hive::CurrentUser, u"software\\orvane\\canterel");
        benchmark::DoNotOptimize(key->query(u"auto play"));
    }
}
BENCHMARK(BM_ReadAValueAgain)->Unit(benchmark::kMillisecond);

void BM_WriteAValue(benchmark::State& state) {
    const LargeStore store;
    if (!store.ok()) {
        state.SkipWithError("the settings file was not written");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        const auto key = CreateKey(Hive::CurrentUser, u"software\\orvane\\canterel");
        benchmark::DoNotOptimize(key->set(QStringLiteral("player position"), {RegSz, QByteArray::number(++turn)}));
    }
}
BENCHMARK(BM_WriteAValue)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
