#include "texture/icosahedral.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/command_ids.h"
#include "core/command_table.h"
#include "core/parallel_rows.h"
#include "core/row_loop.h"
#include "core/surf_map.h"
#include "core/surface_command.h"
#include "core/undo.h"
#include "core/video_buffer.h"
#include "platform/host.h"

namespace {

// A pixel position: truncated toward zero after the half.
inline int At(double x) { return static_cast<int>(x + 0.5); }

// One row of the texture as colour words, with the pixel access of the image: reads outside the
// row give 0, writes outside it are dropped.
class Row {
 public:
  Row(uint32_t* pixels, int width) : p_(pixels), w_(width) {}
  uint32_t Get(int x) const { return x >= 0 && x < w_ ? p_[x] : 0; }
  void Set(int x, uint32_t c) {
    if (x >= 0 && x < w_) p_[x] = c;
  }
  void Fill(uint32_t c) { std::fill(p_, p_ + w_, c); }

 private:
  uint32_t* p_;
  int w_;
};

// The background 0x00BBGGRR as the word of a pixel in memory (blue, green, red, alpha 0).
uint32_t BackgroundWord(uint32_t colour) {
  const uint8_t bytes[4] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 0};
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  return word;
}

// The rows of the texture through `relayout(row, index, scratch)`, in parallel with progress;
// each worker has scratch buffers of `scratchSize` words.
template <typename Relayout>
int EachRow(VideoBuffer& texture, size_t scratchSize, Relayout relayout) {
  if (texture.IsEmpty()) return 0;
  const int w = texture.GetWidth(), h = texture.GetHeight();
  std::vector<std::vector<uint32_t>> scratch(size_t(core::RowWorkers()) * 2, std::vector<uint32_t>(scratchSize));
  core::RowLoop loop("Processing Icosahedral Projection", 3);
  const bool complete = loop.Parallel(0, h, w, [&](int i) {
    const size_t worker = size_t(core::RowWorker()) * 2;
    Row row(reinterpret_cast<uint32_t*>(texture.GetRow(i)), w);
    relayout(row, i, scratch[worker].data(), scratch[worker + 1].data());
  });
  return complete ? 0 : -1;
}

}  // namespace

int ProjectTextureIcosahedral(VideoBuffer& texture, uint32_t background) {
  const int W = texture.GetWidth(), H = texture.GetHeight();
  const double b = (W - 1) / 11.0;
  const int n = static_cast<int>(10.0 * b);
  const int tb = static_cast<int>(b);
  const double c = H / 3.0;
  const uint32_t bg = BackgroundWord(background);
  if (n < 1) return EachRow(texture, 1, [&](Row& row, int, uint32_t*, uint32_t*) { row.Fill(bg); });
  auto x = [b](int k) { return k * b; };
  // n + 2 entries are read; the buffer has 16 more than the row.
  return EachRow(texture, size_t(W) + 16, [&](Row& row, int i, uint32_t* r, uint32_t* q) {
    for (int j = 0; j <= n + 1; ++j) r[j] = row.Get(static_cast<int>((int64_t(j) * W / n) % W));
    row.Fill(bg);
    const double e = i + 1;
    if (i < c) {
      const double E = (e / c) * b;
      for (int F = 0; F < E; ++F) {
        const int s = static_cast<int>(F * b / E);
        for (int k = 1; k <= 9; k += 2) {
          row.Set(At(x(k) - F), r[At(x(k) - s)]);
          row.Set(At(x(k) + F), r[At(x(k) + s)]);
        }
      }
    } else if (i >= 2 * c) {
      for (int k = 0; k < n; ++k) q[k] = r[(tb + k) % n];
      q[n] = r[n];
      q[n + 1] = r[n + 1];
      const double E = (1.0 - (e - 2 * c) / c) * b;
      for (int G = 0; G < E; ++G) {
        const int s = static_cast<int>(G * b / E);
        for (int k = 2; k <= 10; k += 2) {
          row.Set(At(x(k) - G), q[At(x(k - 1) - s)]);
          row.Set(At(x(k) + G), q[At(x(k - 1) + s)]);
        }
      }
    } else {
      const int F = static_cast<int>(((e - c) / c) * b);
      for (int k = 0; k <= n; ++k) row.Set(F + k, r[(F + k) % (n + 1)]);
    }
  });
}

int ProjectTextureIcosahedralNet(VideoBuffer& texture, uint32_t background) {
  const int W = texture.GetWidth(), H = texture.GetHeight();
  const double d = W / 11.0;
  const int m = static_cast<int>(10.0 * d);
  const double c = H / 3.0;
  const uint32_t bg = BackgroundWord(background);
  auto x = [d](int k) { return k * d; };
  // The triangles' far sides reach half a pixel past the row: such reads take its last pixel.
  auto source = [W](const uint32_t* r, int j) { return r[std::clamp(j, 0, W - 1)]; };
  auto wrap = [m](int j) { return j < 0 ? j + m : (j >= m ? j - m : j); };
  return EachRow(texture, size_t(W) + 16, [&](Row& row, int i, uint32_t* r, uint32_t* q) {
    for (int j = 0; j < W; ++j) r[j] = row.Get(j);
    row.Fill(bg);
    const double e = i + 1;
    if (i < c) {
      for (int w = 0; w < d; ++w) {
        const double A = w * e / c;
        for (int k = 1; k <= 9; k += 2) {
          row.Set(At(x(k) - w), source(r, At(x(k) - A)));
          row.Set(At(x(k) + w), source(r, At(x(k) + A)));
        }
      }
    } else if (i >= 2 * c) {
      for (int w = 0; w < d; ++w) {
        const double A = w * (1.0 - (e - 2 * c) / c);
        for (int k = 2; k <= 10; k += 2) {
          row.Set(At(x(k) - d - w), source(r, At(x(k) - A)));
          row.Set(At(x(k) - d + w), source(r, At(x(k) + A)));
        }
      }
      // The first m pixels turned right by d.
      for (int j = 0; j < m; ++j) q[j] = row.Get(j);
      for (int j = 0; j < m; ++j) row.Set(j, q[wrap(static_cast<int>(j - d))]);
    } else {
      const double h = ((e - c) / c) * d;
      // Entries the shift does not reach keep the background.
      std::fill(q, q + W, bg);
      for (int k = static_cast<int>(W - h) - 1; k >= 0; --k) {
        int j = static_cast<int>(k + h);
        if (j >= W) j -= W;
        q[k] = source(r, j);
      }
      for (int j = 0; j < m; ++j) row.Set(j, q[wrap(static_cast<int>(j - h))]);
    }
    // The first m pixels stretched over the width.
    for (int j = 0; j < W; ++j) r[j] = row.Get(j);
    for (int j = 0; j < W; ++j) row.Set(j, r[int64_t(j) * m / W]);
  });
}

void RunIcosahedralProjection(DocContext& context) {
  if (!context.surface || !context.surface->GetTexture()) return;
  static uint32_t background = 0;
  platform::Host& host = platform::GetHost();
  if (host.IsCtrlDown()) {
    if (const auto chosen = host.ChooseColour(background)) background = *chosen & 0xFFFFFF;
  }
  const bool net = host.IsShiftDown();
  const uint32_t colour = background;
  SurfaceChangeOptions options;
  options.undoKind = Undo::kTextureOnly;
  options.recomputeRange = false;
  options.recomputeTexture = false;
  RunSurfaceChange(
      context, "Icosahedral Projection",
      [net, colour](SurfMap& s) {
        VideoBuffer& texture = *s.GetTexture();
        return net ? ProjectTextureIcosahedralNet(texture, colour) : ProjectTextureIcosahedral(texture, colour);
      },
      options);
}

void RegisterIcosahedralCommands(DocCommandTable& table) {
  table.SetOperation(cmd::kCmdIcosahedralProjection, RunIcosahedralProjection);
}
