// The soft shadow around a shadow border window, painted the way every paint event of the
// border paints it: a fresh painter without render hints on the window's own pixels and the
// whole shadow drawn anew. The antialiased run shows what a smoothing painter would cost.

#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionShadow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kShadowWidth = 10;

// The profiles a shadow border window hands to the style.
SkinStyleOptionShadow shadowAround(const QSize &window)
{
    SkinStyleOptionShadow option;
    option.rect = QRect(QPoint(), window + QSize(2 * kShadowWidth, 2 * kShadowWidth));
    option.shadowWidth = kShadowWidth;
    option.shadowEnabled = true;
    return option;
}

void paintShadow(benchmark::State &state, bool antialiased)
{
    PhotoStyle style;
    const SkinStyleOptionShadow option
        = shadowAround(QSize(int(state.range(0)), int(state.range(1))));
    QImage window(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.fill(Qt::transparent);
        QPainter painter(&window);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        style.drawPrimitive(PhotoStyleElement::PE_ShadowBorder, &option, &painter);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}

void BM_ShadowBorder(benchmark::State &state)
{
    paintShadow(state, false);
}

void BM_ShadowBorderAntialiased(benchmark::State &state)
{
    paintShadow(state, true);
}

// The floor: clearing the window's pixels, which every paint of a translucent window costs.
void BM_ClearOnly(benchmark::State &state)
{
    QImage window(QSize(int(state.range(0)), int(state.range(1))) + QSize(20, 20),
                  QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.fill(Qt::transparent);
        benchmark::DoNotOptimize(window.constBits());
    }
}

} // namespace

BENCHMARK(BM_ShadowBorder)->Args({ 1920, 1080 })->Args({ 800, 600 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowBorderAntialiased)->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearOnly)->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
