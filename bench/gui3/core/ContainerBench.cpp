// Frames of one container holding N one-gradient widgets, drawn into a render texture,
// against the same quads kept in one vertex array. Needs a display (Xvfb will do).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/OpenGL.hpp>
#include <memory>
#include <vector>

#include "gui3/core/Canvas.h"
#include "gui3/core/Container.h"
#include "gui3/core/Renderer.h"

namespace {

// With cells of 8 pixels this leaves 127 cells per row and column, as cellPosition gives up one
// for the sideways shift.
constexpr unsigned targetSize = 1024;
constexpr float cell = 8.f;

// The values double as the second benchmark argument, which BM_Container casts back to this type.
enum Change { Unchanged = 0, AllMoved = 1, AllRepainted = 2 };

class GradientWidget : public gui3::Widget {
public:
    // Only stores the shade and requests a repaint. The new colours reach the canvas when
    // onRepaint next runs.
    void setShade(sf::Uint8 value) {
        shade = value;
        repaint();
    }

protected:
    void onRepaint(gui3::Canvas& canvas) override {
        canvas.getRenderer().addPrimitive(
            canvas, gui3::primitives::Gradient(getBaseRect(), gui3::primitives::Gradient::Vertical,
                                               sf::Color(shade, 40, 200), sf::Color(40, shade, 90)));
    }

private:
    sf::Uint8 shade = 120;
};

// Lays indices out row by row: index 126 ends the first row at x 1008, and index 127 starts the
// second at (0, 8). Odd frames sit one pixel to the right, so every position differs from the
// previous frame's. Rows wrap to the top only from index 16129, beyond the largest count of 10000,
// so no two cells coincide.
sf::Vector2f cellPosition(int index, int frame) {
    const int perRow = static_cast<int>(targetSize / cell) - 1;
    return {static_cast<float>(index % perRow) * cell + static_cast<float>(frame & 1),
            static_cast<float>(index / perRow % perRow) * cell};
}

sf::RenderTexture& target() {
    // Created on the first call and shared by both benchmarks, which therefore draw to the same
    // surface.
    static sf::RenderTexture texture;
    static const bool created = texture.create(targetSize, targetSize);
    (void)created;
    return texture;
}

// glFinish blocks until the issued GL commands have completed, so an iteration covers the drawing
// itself and not just the queueing of commands.
void finishFrame() { glFinish(); }

void BM_Container(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto change = static_cast<Change>(state.range(1));
    // Declared before the container that points to it, so it is destroyed after it.
    const gui3::Renderer renderer;
    gui3::Container root;
    root.setRendererOverride(&renderer);
    root.setSize(static_cast<float>(targetSize), static_cast<float>(targetSize));
    root.setClippingWidgets(state.range(2) != 0);
    std::vector<std::unique_ptr<GradientWidget>> widgets;
    for (int i = 0; i < count; ++i) {
        widgets.push_back(std::make_unique<GradientWidget>());
        widgets.back()->setRect({cellPosition(i, 0), {cell - 1.f, cell - 1.f}});
        root.addWidget(*widgets.back());
    }
    root.performRepaint();
    // glFinish acts on the current context, so the texture's context is made current first.
    target().setActive(true);
    root.onRender(target(), sf::RenderStates::Default);  // warms the driver up
    finishFrame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The condition tests the change first, so an unchanged frame leaves the loop at once and
        // touches no widget.
        for (int i = 0; change != Unchanged && i < count; ++i) {
            if (change == AllMoved) {
                widgets[static_cast<std::size_t>(i)]->setPosition(cellPosition(i, frame));
            } else {
                // The cast wraps at 256 frames, yet consecutive frames still get different shades.
                widgets[static_cast<std::size_t>(i)]->setShade(static_cast<sf::Uint8>(frame));
            }
        }
        if (root.isRepaintNeeded()) root.performRepaint();
        target().clear();
        root.onRender(target(), sf::RenderStates::Default);
        finishFrame();
    }
    state.counters["vertices"] = root.getVertexBuffer().getVertexCount();
    // The widgets are declared after the container and so destroyed before it. Removing them here
    // keeps it from holding destroyed widgets.
    root.clearWidgets();
}

void fillQuads(sf::VertexArray& quads, int count, int frame) {
    quads.clear();
    for (int i = 0; i < count; ++i) {
        const sf::Vector2f p = cellPosition(i, frame);
        const float s = cell - 1.f;
        const sf::Color top(static_cast<sf::Uint8>(frame), 40, 200),
            bottom(40, static_cast<sf::Uint8>(frame), 90);
        // Two triangles per quad, six vertices in all, so 100 quads make 600 vertices. The colours
        // follow the same formula as GradientWidget with the frame as shade.
        for (const auto& [corner, color] :
             {std::pair{sf::Vector2f(0, 0), top}, std::pair{sf::Vector2f(s, 0), top},
              std::pair{sf::Vector2f(0, s), bottom}, std::pair{sf::Vector2f(0, s), bottom},
              std::pair{sf::Vector2f(s, 0), top}, std::pair{sf::Vector2f(s, s), bottom}}) {
            quads.append(sf::Vertex(p + corner, color));
        }
    }
}

void BM_VertexArray(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool rebuild = state.range(1) != 0;
    sf::VertexArray quads(sf::Triangles);
    fillQuads(quads, count, 0);
    target().setActive(true);
    target().draw(quads);
    finishFrame();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // A rebuild changes positions and colours together, whereas BM_Container changes one or
        // the other.
        if (rebuild) fillQuads(quads, count, frame);
        target().clear();
        target().draw(quads);
        finishFrame();
    }
    state.counters["vertices"] = static_cast<double>(quads.getVertexCount());
}

}  // namespace

// Makes 18 combinations. Wall time is used because waiting in glFinish need not consume CPU time.
BENCHMARK(BM_Container)
    ->ArgsProduct({{100, 1000, 10000}, {Unchanged, AllMoved, AllRepainted}, {0, 1}})
    ->ArgNames({"n", "change", "clip"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VertexArray)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"n", "rebuild"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
