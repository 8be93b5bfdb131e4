// A 100-megapixel ARGB picture parked in the page-file store and read back, against one memcpy
// of the same bytes into a buffer already in memory.
#include "foundation/helpers/PhotoAnonymousSharedMem.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

const QImage &picture()
{
    static const QImage image = [] {
        QImage filled(10000, 10000, QImage::Format_ARGB32);
        filled.fill(qRgba(12, 34, 56, 78));
        return filled;
    }();
    return image;
}

void writeAndRead(benchmark::State &state, PhotoAnonymousSharedMem &store)
{
    QImage out;
    if (!store.write(picture()) || !store.read(out))
        state.SkipWithError("store failed");
    benchmark::DoNotOptimize(out.constBits());
}

// A tile's store is created once and written again and again: the mapping already exists.
void storeWriteRead(benchmark::State &state)
{
    static PhotoAnonymousSharedMem store;
    for (auto _ : state)
        writeAndRead(state, store);
    state.SetBytesProcessed(state.iterations() * picture().sizeInBytes());
}

// The first write of a new store also creates its mapping.
void newStoreWriteRead(benchmark::State &state)
{
    for (auto _ : state) {
        PhotoAnonymousSharedMem store;
        writeAndRead(state, store);
    }
    state.SetBytesProcessed(state.iterations() * picture().sizeInBytes());
}

void plainMemcpy(benchmark::State &state)
{
    std::vector<uchar> target(size_t(picture().sizeInBytes()), 1);
    for (auto _ : state) {
        std::memcpy(target.data(), picture().constBits(), target.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * picture().sizeInBytes());
}

} // namespace

BENCHMARK(storeWriteRead)->Unit(benchmark::kMillisecond)->MinWarmUpTime(2.0)->MinTime(3.0);
BENCHMARK(newStoreWriteRead)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(plainMemcpy)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
