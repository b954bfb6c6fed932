#include "render_soft/raster/BandRasterizer.h"

#include "render_soft/raster/Reciprocals.h"
#include "render_soft/raster/SpanSetup.h"

#include <algorithm>
#include <utility>

namespace {

// The top five bits of one colour byte as a 5.11 channel value.
uint16_t ChannelValue(uint32_t colour, int shift) {
    return static_cast<uint16_t>(((colour >> shift) & 0xF8) << 8);
}

int32_t ChannelDifference(uint32_t from, uint32_t to, int shift) {
    return static_cast<int32_t>((to >> shift) & 0xF8) - static_cast<int32_t>((from >> shift) & 0xF8);
}

// x sits half a pixel less 1/65536 right of the vertex, so its integer part is the nearest column.
void SetEdgeStart(SoftRasterEdge& edge, const GT3Vertex& p) {
    edge.x = int64_t{p.x} * 65536 + 0x7FFF;
    edge.red = ChannelValue(p.colour, 16);
    edge.green = ChannelValue(p.colour, 8);
    edge.blue = ChannelValue(p.colour, 0);
    edge.u = uint32_t{p.u} << 23;
    edge.v = uint32_t{p.v} << 23;
}

// Steps per row from p down to q (q.y > p.y), truncated toward zero so the edge never passes q.
void SetEdgeSlope(SoftRasterEdge& edge, const GT3Vertex& p, const GT3Vertex& q) {
    const int64_t dy = int64_t{q.y} - p.y;
    edge.dx = DivideTowardZero((int64_t{q.x} - p.x) * 65536, dy);
    edge.dRed = static_cast<uint16_t>(DivideTowardZero(ChannelDifference(p.colour, q.colour, 16) * 256, dy));
    edge.dGreen = static_cast<uint16_t>(DivideTowardZero(ChannelDifference(p.colour, q.colour, 8) * 256, dy));
    edge.dBlue = static_cast<uint16_t>(DivideTowardZero(ChannelDifference(p.colour, q.colour, 0) * 256, dy));
    edge.du = static_cast<uint32_t>(DivideTowardZero((int64_t{q.u} - p.u) * (int64_t{1} << 23), dy));
    edge.dv = static_cast<uint32_t>(DivideTowardZero((int64_t{q.v} - p.v) * (int64_t{1} << 23), dy));
}

} // namespace

BandRasterizer::BandRasterizer(uint16_t* frameBuffer, SoftFrameSize size, const SpanKernels& kernels,
                               RowBand band)
    : width_(FrameWidth(size)), height_(FrameHeight(size)), band_(band), kernels_(&kernels) {
    state_.frameBuffer = frameBuffer;
    state_.frameSize = size;
    state_.kernels = kernels_;
}

void BandRasterizer::DrawGT3(const GT3Vertex& p0, const GT3Vertex& p1, const GT3Vertex& p2,
                             const TextureEntry* texture, BlendMode blendMode, uint32_t doubleSided) {
    if (texture == nullptr || !texture->HasTexels()) {
        return;
    }
    state_.mode = ChooseGT3Mode(blendMode, *texture);
    state_.texture = texture;
    const GT3Vertex p[3] = {p0, p1, p2};
    DrawTriangle(p, doubleSided);
}

void BandRasterizer::DrawG3(const GT3Vertex& p0, const GT3Vertex& p1, const GT3Vertex& p2,
                            BlendMode blendMode, uint32_t doubleSided) {
    state_.mode = ChooseG3Mode(blendMode);
    state_.texture = nullptr;
    const GT3Vertex p[3] = {p0, p1, p2};
    DrawTriangle(p, doubleSided);
}

void BandRasterizer::DrawTriangle(const GT3Vertex (&p)[3], uint32_t doubleSided) {
    // A triangle that lies wholly outside the frame buffer would draw nothing; leave it before any set-up.
    const auto [minX, maxX] = std::minmax({p[0].x, p[1].x, p[2].x});
    const auto [minY, maxY] = std::minmax({p[0].y, p[1].y, p[2].y});
    if (maxX <= 0 || minX >= width_ || maxY <= 0 || minY >= height_ || !band_.Touches(minY, maxY)) {
        return;
    }

    // Exact for every 32-bit vertex.
    const __int128 cross = static_cast<__int128>(int64_t{p[1].y} - p[0].y) * (int64_t{p[2].x} - p[0].x) -
                           static_cast<__int128>(int64_t{p[2].y} - p[0].y) * (int64_t{p[1].x} - p[0].x);

    int top = 0;
    for (int i = 1; i < 3; ++i) {
        if (p[i].y < p[top].y) {
            top = i;
        }
    }
    const GT3Vertex& t = p[top];
    const GT3Vertex* e = &p[(top + 1) % 3];
    const GT3Vertex* s = &p[(top + 2) % 3];
    if (cross >= 0) {
        if (doubleSided == 0) {
            return;
        }
        std::swap(e, s);
    }

    state_.edgeA = {};
    state_.edgeB = {};
    if (s->y != t.y) {
        SetEdgeSlope(state_.edgeA, t, *s);
    }
    if (e->y != t.y) {
        SetEdgeSlope(state_.edgeB, t, *e);
    }
    SetEdgeStart(state_.edgeA, t);
    SetEdgeStart(state_.edgeB, t);

    if (e->y < s->y) {
        DrawRows(t.y, e->y);
        SetEdgeSlope(state_.edgeB, *e, *s);
        SetEdgeStart(state_.edgeB, *e);
        DrawRows(e->y, s->y);
    } else {
        DrawRows(t.y, s->y);
        if (e->y == s->y) {
            return;
        }
        SetEdgeSlope(state_.edgeA, *s, *e);
        SetEdgeStart(state_.edgeA, *s);
        DrawRows(s->y, e->y);
    }
}

void BandRasterizer::DrawSpriteRect(GT3Vertex p0, GT3Vertex p1, GT3Vertex p2, GT3Vertex p3,
                                    const TextureEntry* texture) {
    if (p0.x != p2.x || p1.x != p3.x || p0.y != p1.y || p2.y != p3.y) {
        return;
    }
    if (texture == nullptr || !texture->HasTexels()) {
        return;
    }
    for (GT3Vertex* p : {&p0, &p1, &p2, &p3}) {
        if (width_ < kDisplayWidth) {
            p->x >>= 1;
        }
        if (height_ < kDisplayHeight) {
            p->y >>= 1;
        }
    }
    if (p2.y <= p0.y || !band_.Touches(p0.y, p2.y)) {
        return;
    }
    state_.mode = SpanMode::GT3PerTexel;
    state_.texture = texture;
    // The right-hand edge sits one texel further, so the last pixel of a row reaches the last column.
    p1.u = static_cast<uint16_t>(p1.u + 1);
    p3.u = static_cast<uint16_t>(p3.u + 1);
    SetEdgeSlope(state_.edgeA, p0, p2);
    SetEdgeSlope(state_.edgeB, p1, p3);
    SetEdgeStart(state_.edgeA, p0);
    SetEdgeStart(state_.edgeB, p1);
    DrawRows(p0.y, p2.y);
}

// A section reaching past the band draws its rows inside it from a copy of the edges moved down to the band,
// then moves the edges past the whole section as the row loop does. Rows above the frame buffer and the
// rows from its bottom on are the row loop's own to skip.
void BandRasterizer::DrawRows(int32_t y0, int32_t y1) {
    const RowsKernel drawRows = kernels_->rows[static_cast<int>(state_.mode)];
    if ((y0 >= band_.top || band_.top == 0) && (y1 <= band_.bottom || band_.bottom == height_)) {
        drawRows(state_, y0, y1);
        return;
    }
    const int32_t first = std::max(y0, band_.top);
    const int32_t end = std::min(y1, band_.bottom);
    if (first < end) {
        SoftRasterState inside = state_;
        raster::AdvanceEdge(inside.edgeA, int64_t{first} - y0);
        raster::AdvanceEdge(inside.edgeB, int64_t{first} - y0);
        drawRows(inside, first, end);
    }
    raster::AdvanceEdge(state_.edgeA, int64_t{y1} - y0);
    raster::AdvanceEdge(state_.edgeB, int64_t{y1} - y0);
}

void BandRasterizer::Fill(uint16_t value) {
    const size_t rowPixels = static_cast<size_t>(width_);
    std::fill(state_.frameBuffer + static_cast<size_t>(band_.top) * rowPixels,
              state_.frameBuffer + static_cast<size_t>(band_.bottom) * rowPixels, value);
}
