// Draws the puzzle-card picture and the program's icon, or checks the committed ones still look like them.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Draws the puzzle card; where TEXT is given, it gets the rectangle of every line of text drawn, which
// depends on the system's fonts and Qt's text layout as the rest of the card does not.
QImage DrawPuzzleCard(std::vector<QRect>* text = nullptr) {
  const int width = 391;
  const int height = 319;
  QImage card(width, height, QImage::Format_RGB32);
  card.fill(kPaper);
  QPainter p(&card);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const auto drawText = [&p, text](const QRectF& area, int flags, const QString& words) {
    QRectF drawn;
    p.drawText(area, flags, words, &drawn);
    // Antialiasing reaches a pixel beyond the text's own rectangle.
    if (text != nullptr) text->push_back(drawn.toAlignedRect().adjusted(-1, -1, 1, 1));
  };

  // Heading band with the points a correct answer scores.
  p.fillRect(QRect(0, 0, width, 50), kNavy);
  p.setPen(Qt::white);
  p.setFont(Font(25, true));
  drawText(QRect(16, 0, 240, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("BRAIN TEASER"));
  const QRectF badge(262, 10, 115, 30);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawRoundedRect(badge, 15, 15);
  p.setPen(kInk);
  p.setFont(Font(15, true));
  drawText(badge, Qt::AlignCenter, QStringLiteral("10 POINTS"));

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
  drawText(QRectF(28, 76, 180, 146), Qt::AlignCenter | Qt::TextWordWrap,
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
  drawText(QRectF(226, 216, 164, 24), Qt::AlignCenter, QStringLiteral("Six X's, no line of three"));

  // The card's date along the bottom.
  p.fillRect(QRect(0, 281, width, 38), kBand);
  p.setPen(Qt::white);
  p.setFont(Font(16, true));
  drawText(QRect(0, 281, width, 38), Qt::AlignCenter, QStringLiteral("MONDAY, DECEMBER 21, 2026"));
  p.end();
  return card;
}

// The icon: one of the two solutions, six X's on a rounded board. It is described once, as shapes in a
// 256-unit square, and both the SVG and the PNGs are made from that description.
constexpr int kIconSizes[] = {48, 128, 256};

struct IconStroke {
  QColor color;
  int width;
  std::vector<QLine> lines;
};

struct IconShapes {
  QRect board;
  int radius;
  QColor fill;
  std::vector<IconStroke> strokes;  // drawn in order, with round caps
};

IconShapes Icon() {
  const char* const solution[3] = {"0XX", "X0X", "XX0"};
  const int cell = 64, gridStart = 32, arm = 17;
  IconShapes icon{QRect(8, 8, 240, 240), 44, QColor(39, 68, 110), {}};
  IconStroke grid{QColor(251, 245, 228), 8, {}};
  for (int i = 1; i <= 2; ++i) {
    const int at = gridStart + cell * i;
    grid.lines.emplace_back(at, 40, at, 216);
    grid.lines.emplace_back(40, at, 216, at);
  }
  IconStroke marks{QColor(244, 196, 48), 16, {}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (solution[row][column] != 'X') continue;
      const QPoint centre(gridStart + cell * column + cell / 2, gridStart + cell * row + cell / 2);
      marks.lines.emplace_back(centre + QPoint(-arm, -arm), centre + QPoint(arm, arm));
      marks.lines.emplace_back(centre + QPoint(arm, -arm), centre + QPoint(-arm, arm));
    }
  }
  icon.strokes = {grid, marks};
  return icon;
}

QImage IconPixels(const IconShapes& icon, int size) {
  QImage pixels(size, size, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  QPainter p(&pixels);
  p.scale(size / 256.0, size / 256.0);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(icon.fill);
  p.drawRoundedRect(icon.board, icon.radius, icon.radius);
  for (const IconStroke& stroke : icon.strokes) {
    p.setPen(QPen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap));
    for (const QLine& line : stroke.lines) p.drawLine(line);
  }
  p.end();
  return pixels;
}

std::string IconSvg(const IconShapes& icon) {
  const auto number = [](int value) { return std::to_string(value); };
  const auto hex = [](const QColor& c) { return c.name().toStdString(); };
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  svg += "  <rect x=\"" + number(icon.board.x()) + "\" y=\"" + number(icon.board.y()) + "\" width=\"" +
         number(icon.board.width()) + "\" height=\"" + number(icon.board.height()) + "\" rx=\"" + number(icon.radius) +
         "\" fill=\"" + hex(icon.fill) + "\"/>\n";
  for (const IconStroke& stroke : icon.strokes) {
    svg += "  <g stroke=\"" + hex(stroke.color) + "\" stroke-width=\"" + number(stroke.width) +
           "\" stroke-linecap=\"round\">\n";
    for (const QLine& line : stroke.lines) {
      svg += "    <line x1=\"" + number(line.x1()) + "\" y1=\"" + number(line.y1()) + "\" x2=\"" + number(line.x2()) +
             "\" y2=\"" + number(line.y2()) + "\"/>\n";
    }
    svg += "  </g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

// The picture as a baseline JFIF file.
QByteArray EncodeJpeg(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;  // NOLINT(google-runtime-int): libjpeg's own type
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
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
  QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  return bytes;
}

bool WriteBytes(const QByteArray& bytes, const std::string& path) {
  QFile out(QString::fromStdString(path));
  return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Another FreeType, font release or libjpeg moves edge pixels a little, here and there; a changed drawing
// changes a patch of them a lot ("10 POINTS" drawn as "20 POINTS" makes one patch differ by 10). So the
// pictures are compared patch by patch: the mean difference of the channels in each 16 x 16 patch, on a
// scale of 0 to 255, and the largest of those. Patches that meet an area in SKIPPED are not compared.
double LargestPatchDifference(const QImage& committed, const QImage& drawn, const std::vector<QRect>& skipped) {
  if (committed.size() != drawn.size()) return 255;
  const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
  const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
  constexpr int kPatch = 16;
  double largest = 0;
  for (int top = 0; top < a.height(); top += kPatch) {
    for (int left = 0; left < a.width(); left += kPatch) {
      const QRect patch = QRect(left, top, kPatch, kPatch) & a.rect();
      if (std::any_of(skipped.begin(), skipped.end(), [&](const QRect& area) { return area.intersects(patch); })) {
        continue;
      }
      long sum = 0;
      for (int y = patch.top(); y <= patch.bottom(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = patch.left(); x <= patch.right(); ++x) {
          for (const int shift : {0, 8, 16, 24}) {
            sum += std::abs(static_cast<int>((rowA[x] >> shift) & 0xFF) - static_cast<int>((rowB[x] >> shift) & 0xFF));
          }
        }
      }
      largest = std::max(largest, static_cast<double>(sum) / (4.0 * patch.width() * patch.height()));
    }
  }
  return largest;
}

bool Matches(const std::string& path, const QImage& drawn, const std::vector<QRect>& skipped = {}) {
  constexpr double kTolerance = 4.0;
  const double difference = LargestPatchDifference(QImage(QString::fromStdString(path)), drawn, skipped);
  const bool matches = difference <= kTolerance;
  std::printf("%s %s: largest difference of a patch %.2f of at most %.0f%s\n", matches ? "ok" : "DIFFERS", path.c_str(),
              difference, kTolerance, skipped.empty() ? "" : " (its text not compared)");
  return matches;
}

// The committed picture's text was laid out and drawn by this Qt, with Debian 12's FreeType and Liberation
// fonts. Another release lays the same lines out a pixel or two apart and hints them otherwise, so there
// only the picture's shapes and colours are compared; redraw it (script/make-assets) when this changes.
constexpr char kTextDrawnWithQt[] = "6.4.";

bool CommittedAssetsMatch(const std::string& directory) {
  const IconShapes icon = Icon();
  // The picture goes through the same compression, so that only differences of drawing count.
  std::vector<QRect> text;
  const QImage card = QImage::fromData(EncodeJpeg(DrawPuzzleCard(&text)), "JPEG");
  if (std::strncmp(qVersion(), kTextDrawnWithQt, std::strlen(kTextDrawnWithQt)) == 0) text.clear();
  bool matches = Matches(directory + "/puzzle.jpg", card, text);
  for (int size : kIconSizes) {
    matches = Matches(directory + "/icons/kelbast-" + std::to_string(size) + ".png", IconPixels(icon, size)) && matches;
  }
  // The SVG is text that depends on nothing installed: it must be the same to the byte.
  const std::string svgPath = directory + "/icons/kelbast.svg";
  QFile svg(QString::fromStdString(svgPath));
  const bool svgMatches = svg.open(QIODevice::ReadOnly) && svg.readAll().toStdString() == IconSvg(icon);
  std::printf("%s %s\n", svgMatches ? "ok" : "DIFFERS", svgPath.c_str());
  return matches && svgMatches;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !check) {
    std::fputs(
        "usage: kelbast-make-assets [--check] DIRECTORY\n"
        "Draws the picture and icons into DIRECTORY, or with --check compares those there with them.\n",
        stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const std::string directory = argv[argc - 1];
  if (check) return CommittedAssetsMatch(directory) ? 0 : 1;
  const IconShapes icon = Icon();
  bool written = WriteBytes(EncodeJpeg(DrawPuzzleCard()), directory + "/puzzle.jpg");
  written = WriteBytes(QByteArray::fromStdString(IconSvg(icon)), directory + "/icons/kelbast.svg") && written;
  for (int size : kIconSizes) {
    const std::string path = directory + "/icons/kelbast-" + std::to_string(size) + ".png";
    written = IconPixels(icon, size).save(QString::fromStdString(path), "PNG") && written;
  }
  if (!written) {
    std::fprintf(stderr, "cannot write the assets into %s\n", directory.c_str());
    return 1;
  }
  return 0;
}
