// Drawing outline figures: a typical figure (two views, circles, dashed and
// dotted lines, six dimensions with their letters) run on the 640 x 350
// screen through the screen pen, and through the bounds pen of the database
// check.
#include <benchmark/benchmark.h>

#include <string>

#include "figures/FigureBounds.h"
#include "figures/FigureProgram.h"
#include "figures/ScreenPen.h"
#include "pc/GraphicsScreen.h"

namespace {

// Like the sample's pot core: a top view of four rings and a cross, a
// section with dotted hidden lines, and the dimensions A to F.
std::string TypicalFigure() {
  const int bytes[] = {7, 130, 5, 1, 16, 80, 16, 65, 16, 30, 16, 10, 160,
                       8, 190, 6, 29, 15, 160, 58, 8, 15, 5, 9, 15, 35, 41, 8, 95, 15, 35, 41,
                       7, 40, 6, 9, 21, 58, 8, 20, 6, 58, 21, 58, 35, 40,
                       7, 255, 7, 25, 5, 40, 129, 80, 'A', 8, 255, 8, 120, 6, 69, 128, 29, 8, 10, 'B',
                       7, 115, 5, 47, 131, 30, 'C', 6, 111, 131, 10, 'D', 5, 19, 129, 65, 'E',
                       7, 48, 5, 46, 128, 21, 8, 9, 'F', 18, 40, 10, 60, 201, 10, 13, 30, 14, 20};
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

void BenchScreenPen(benchmark::State& state) {
  const std::string program = TypicalFigure();
  pc::GraphicsScreen g;
  g.Reset(640, 350, 16);
  g.SetViewport(1, 170, 638, 330, 0, 7);
  for (auto _ : state) {
    g.Clear();
    g.MoveTo(320, 79);
    figures::ScreenPen pen(g, 15);
    figures::RunFigureProgram(program, figures::FigureScreen::kEga, pen);
    benchmark::DoNotOptimize(g.Version());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BenchScreenPen);

void BenchTrace(benchmark::State& state) {
  const std::string program = TypicalFigure();
  for (auto _ : state) {
    auto overflow = figures::TraceFigure(program, figures::FigureScreen::kEga);
    benchmark::DoNotOptimize(overflow);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BenchTrace);

}  // namespace
