// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sstream>
#include <string>

#include "model/Canvas.h"
#include "model/Picture.h"

// Logs every drawing primitive as a line of text, for checking what an item draws.
class RecordingCanvas : public Canvas {
  public:
    // Returns a copy of the text so far and leaves the log as it is, so later calls add to it.
    std::string Log() const { return log_.str(); }
    // Empties the text only; pen and copy modes stay as they were.
    void Clear() { log_.str(""); }

    void Ellipse(int l, int t, int r, int b) override {
        log_ << "ellipse " << l << ',' << t << ',' << r << ',' << b << ' ' << Mode() << '\n';
    }
    void TextOut(int x, int y, const std::string& text) override {
        log_ << "text " << x << ',' << y << ' ' << text << '\n';
    }
    void DrawFocusRect(const Rect& r) override {
        log_ << "focus " << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << '\n';
    }
    void Draw(int x, int y, const Picture& p) override {
        log_ << "picture " << p.Name << ' ' << x << ',' << y << ' '
             << (GetCopyMode() == CopyMode::SrcInvert ? "xor" : "notsrc") << '\n';
    }

  protected:
    void Line(int x0, int y0, int x1, int y1) override {
        log_ << "line " << x0 << ',' << y0 << '-' << x1 << ',' << y1 << ' ' << Mode() << ' '
             << (GetPenStyle() == PenStyle::Dotted ? "dotted" : "solid") << " #" << std::hex
             << PenColor() << std::dec << '\n';
    }

  private:
    const char* Mode() const {
        switch (GetPenMode()) {
            case PenMode::Copy:
                return "copy";
            case PenMode::White:
                return "white";
            case PenMode::NotXor:
                return "notxor";
        }
        // Reached only when the pen mode is none of the three above.
        return "?";
    }
    std::ostringstream log_;
};
