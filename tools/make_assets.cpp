// Draws the window's puzzle-card picture and writes it as a baseline JFIF JPEG (run by script/make-assets).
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
  if (!WriteJpeg(DrawPuzzleCard(), directory + "/puzzle.jpg")) {
    std::fprintf(stderr, "cannot write %s/puzzle.jpg\n", directory.c_str());
    return 1;
  }
  return 0;
}
