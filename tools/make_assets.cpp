// Draws the window's puzzle-card picture (a baseline JFIF JPEG) and the program's icon (SVG and PNGs).
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

const QColor kPaper(251, 245, 228);
const QColor kInk(33, 52, 84);
const QColor kNavy(39, 68, 110);
const QColor kGold(244, 196, 48);
const QColor kBand(196, 86, 58);
const QColor kGrid(39, 68, 110);

QFont Font(int pixels, bool bold = false, bool italic = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

QImage DrawPuzzleCard() {
  const int width = 391;
  const int height = 319;
  QImage card(width, height, QImage::Format_RGB32);
  card.fill(kPaper);
  QPainter p(&card);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  // Heading band with the points a correct answer scores.
  p.fillRect(QRect(0, 0, width, 50), kNavy);
  p.setPen(Qt::white);
  p.setFont(Font(25, true));
  p.drawText(QRect(16, 0, 240, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("BRAIN TEASER"));
  const QRectF badge(262, 10, 115, 30);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawRoundedRect(badge, 15, 15);
  p.setPen(kInk);
  p.setFont(Font(15, true));
  p.drawText(badge, Qt::AlignCenter, QStringLiteral("10 POINTS"));

  // The question in a speech bubble, its tail pointing down to the reader.
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(14, 66, 206, 164), 18, 18);
  QPainterPath tail;
  tail.moveTo(48, 226);
  tail.lineTo(34, 262);
  tail.lineTo(86, 226);
  tail.closeSubpath();
  bubble = bubble.united(tail);
  p.setPen(QPen(kInk, 2.5));
  p.setBrush(Qt::white);
  p.drawPath(bubble);
  p.setPen(kInk);
  p.setFont(Font(17, true));
  p.drawText(QRectF(28, 76, 180, 146), Qt::AlignCenter | Qt::TextWordWrap,
             QStringLiteral("Can you place six X's on a tic-tac-toe board without completing any row, column or "
                            "diagonal of three?"));

  // The empty grid to try it on.
  const QRectF grid(242, 74, 132, 132);
  p.setPen(QPen(kGrid, 6, Qt::SolidLine, Qt::RoundCap));
  for (int i = 1; i <= 2; ++i) {
    const qreal x = grid.left() + grid.width() * i / 3;
    const qreal y = grid.top() + grid.height() * i / 3;
    p.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
    p.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
  }
  p.setPen(kInk);
  p.setFont(Font(14, false, true));
  p.drawText(QRectF(226, 216, 164, 24), Qt::AlignCenter, QStringLiteral("Six X's, no line of three"));

  // The card's date along the bottom.
  p.fillRect(QRect(0, 281, width, 38), kBand);
  p.setPen(Qt::white);
  p.setFont(Font(16, true));
  p.drawText(QRect(0, 281, width, 38), Qt::AlignCenter, QStringLiteral("MONDAY, DECEMBER 21, 2026"));
  p.end();
  return card;
}

// The icon: one of the two solutions, six X's on a rounded board, drawn the same way as SVG and as pixels.
const char* const kSolution[3] = {"0XX", "X0X", "XX0"};
const QColor kBoard(39, 68, 110);
const QColor kMark(244, 196, 48);
const QColor kLines(251, 245, 228);

// In a 256-unit square: board corner radius, grid and mark geometry.
constexpr qreal kInset = 8, kRadius = 44, kCell = 64, kGridStart = 32, kArm = 17;

void DrawIcon(QPainter& p, qreal size) {
  p.save();
  p.scale(size / 256, size / 256);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kBoard);
  p.drawRoundedRect(QRectF(kInset, kInset, 256 - 2 * kInset, 256 - 2 * kInset), kRadius, kRadius);
  p.setPen(QPen(kLines, 8, Qt::SolidLine, Qt::RoundCap));
  for (int i = 1; i <= 2; ++i) {
    const qreal at = kGridStart + kCell * i;
    p.drawLine(QPointF(at, 40), QPointF(at, 216));
    p.drawLine(QPointF(40, at), QPointF(216, at));
  }
  p.setPen(QPen(kMark, 16, Qt::SolidLine, Qt::RoundCap));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (kSolution[row][column] != 'X') continue;
      const QPointF centre(kGridStart + kCell * column + kCell / 2, kGridStart + kCell * row + kCell / 2);
      p.drawLine(centre + QPointF(-kArm, -kArm), centre + QPointF(kArm, kArm));
      p.drawLine(centre + QPointF(kArm, -kArm), centre + QPointF(-kArm, kArm));
    }
  }
  p.restore();
}

std::string IconSvg() {
  auto hex = [](const QColor& c) { return c.name().toStdString(); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  svg += "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"44\" fill=\"" + hex(kBoard) + "\"/>\n";
  svg += "  <g stroke=\"" + hex(kLines) + "\" stroke-width=\"8\" stroke-linecap=\"round\">\n";
  for (int i = 1; i <= 2; ++i) {
    const int at = static_cast<int>(kGridStart + kCell * i);
    svg += "    <line x1=\"" + std::to_string(at) + "\" y1=\"40\" x2=\"" + std::to_string(at) + "\" y2=\"216\"/>\n";
    svg += "    <line x1=\"40\" y1=\"" + std::to_string(at) + "\" x2=\"216\" y2=\"" + std::to_string(at) + "\"/>\n";
  }
  svg += "  </g>\n  <g stroke=\"" + hex(kMark) + "\" stroke-width=\"16\" stroke-linecap=\"round\">\n";
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (kSolution[row][column] != 'X') continue;
      const int x = static_cast<int>(kGridStart + kCell * column + kCell / 2);
      const int y = static_cast<int>(kGridStart + kCell * row + kCell / 2);
      const int arm = static_cast<int>(kArm);
      auto line = [&](int x1, int y1, int x2, int y2) {
        svg += "    <line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
               std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\"/>\n";
      };
      line(x - arm, y - arm, x + arm, y + arm);
      line(x + arm, y - arm, x - arm, y + arm);
    }
  }
  svg += "  </g>\n</svg>\n";
  return svg;
}

bool WriteText(const std::string& text, const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

bool WriteIconPng(int size, const std::string& path) {
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  DrawIcon(p, size);
  p.end();
  return icon.save(QString::fromStdString(path), "PNG");
}

bool WriteJpeg(const QImage& picture, const std::string& path) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 92, TRUE);
  info.optimize_coding = TRUE;
  // Full-resolution colour keeps the lettering crisp.
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kelbast-make-assets OUTPUT-DIRECTORY\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const std::string directory = argv[1];
  bool written = WriteJpeg(DrawPuzzleCard(), directory + "/puzzle.jpg");
  written = WriteText(IconSvg(), directory + "/icons/kelbast.svg") && written;
  for (int size : {48, 128, 256}) {
    written = WriteIconPng(size, directory + "/icons/kelbast-" + std::to_string(size) + ".png") && written;
  }
  if (!written) {
    std::fprintf(stderr, "cannot write the assets into %s\n", directory.c_str());
    return 1;
  }
  return 0;
}
