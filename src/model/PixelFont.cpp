#include "PixelFont.h"

namespace ww::font {
int TextWidth(std::string_view text, Size) { return static_cast<int>(text.size()) * 4; }
int TextHeight(Size size) { return size == Size::Small ? 5 : 7; }
void DrawText(std::string_view, int, int, Size, const std::function<void(int, int)>&) {}
}  // namespace ww::font
