// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

// The pixel-exact canvas over a 32-bit buffer of 0xFFRRGGBB pixels (the layout of a Qt RGB32
// image, so the platform layer can wrap the same memory). Only text needs fonts: by default it
// uses the built-in pixel font; the platform may hand in its own text drawer.
class RasterCanvas : public Canvas {
  public:
    // Draws the text and gives the box of the pixels it may have changed.
    using TextHook =
        std::function<Rect(int x, int y, const std::string& text, std::uint32_t color)>;

    // Draws onto memory the caller owns; stride is in pixels.
    RasterCanvas(std::uint32_t* pixels, int width, int height, int stride);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The colour at (x, y) as 0x00RRGGBB; white outside the buffer.
    std::uint32_t Pixel(int x, int y) const;
    void Fill(std::uint32_t rgb);
    void SetTextHook(TextHook hook) { textHook_ = std::move(hook); }

    // While on, every drawing call notes a box around the pixels it may have changed (a
    // picture only those it did change), so that a window can show just those.
    void SetDamageTracking(bool on) { tracking_ = on; }
    std::vector<Rect> TakeDamage() { return std::exchange(damage_, {}); }

    std::optional<Rect> Extent() const override { return Rect{0, 0, width_, height_}; }
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const std::string& text) override;
    void DrawFocusRect(const Rect& r) override;
    void Draw(int x, int y, const Picture& picture) override;
    // Copy and white lines wait and are then put in place band by band of rows, so that long
    // vertical runs over a large surface do not each miss the cache on every pixel.
    void BeginBatch() override { batching_ = true; }
    void EndBatch() override {
        Flush();
        batching_ = false;
    }

  protected:
    void Line(int x0, int y0, int x1, int y1) override;

  private:
    // A line waiting in a batch: count pixels from low on, every apart, along a row or column.
    struct Waiting {
        int fixed;
        int low;
        int count;
        int every;
        bool horizontal;
        std::uint32_t value;
    };
    void Put(const Waiting& w, int top, int bottom);
    // The band's lines from the last drawn back, each writing only the pixels no later line
    // took.
    void PutBand(std::span<const std::uint32_t> lines, int top, int bottom);
    void Take(int x, int row, int top, std::uint32_t value) {
        *At(x, top + row) = value;
        rowTaken_[static_cast<std::size_t>(row) * takenWords_ + static_cast<std::size_t>(x) / 64] |=
            std::uint64_t{1} << (x % 64);
        columnTaken_[static_cast<std::size_t>(x)] |= std::uint64_t{1} << row;
    }
    void Plot(int x, int y, std::uint32_t color);
    void Damage(int left, int top, int right, int bottom);
    void Run(std::uint32_t* p, std::ptrdiff_t delta, long long count, std::uint32_t color);
    // Puts the waiting lines in place; every call that reads pixels or mixes with them first
    // does this.
    void Flush() {
        if (!waiting_.empty()) {
            FlushBands();
        }
    }
    void FlushBands();
    std::uint32_t* At(int x, int y) {
        return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + x;
    }

    std::uint32_t* pixels_;
    int width_;
    int height_;
    int stride_;
    TextHook textHook_;
    bool tracking_ = false;
    std::vector<Rect> damage_;

    bool batching_ = false;
    std::vector<Waiting> waiting_;
    // The lines of each band of rows while they are put in place.
    std::vector<std::uint32_t> bandStarts_;
    std::vector<std::uint32_t> bandLines_;
    std::vector<std::uint32_t> bandNext_;
    // The pixels of the band being put in place that a line took already: a bit per pixel by
    // row (takenWords_ words each) and by column (a bit per row of the band).
    std::vector<std::uint64_t> rowTaken_;
    std::vector<std::uint64_t> columnTaken_;
    std::size_t takenWords_ = 0;
};

// A raster canvas that owns its buffer; starts white.
class RasterImage {
  public:
    RasterImage(int width, int height);
    RasterImage(const RasterImage&) = delete;
    RasterImage& operator=(const RasterImage&) = delete;

    RasterCanvas& Canvas() { return canvas_; }
    const RasterCanvas& Canvas() const { return canvas_; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    int Width() const { return canvas_.Width(); }
    int Height() const { return canvas_.Height(); }

  private:
    std::vector<std::uint32_t> pixels_;
    RasterCanvas canvas_;
};
