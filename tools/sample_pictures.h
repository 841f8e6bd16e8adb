// Small JPEG pictures of every kind the decoder meets, made with libjpeg's compressor, and damaged copies.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace kelbast::samples {

enum class Layout {
  Interleaved,   // one scan with every component
  PerComponent,  // sequential, one scan for each component
  Progressive,   // libjpeg's usual progressive script
};

struct Encoding {
  int width = 64;
  int height = 48;
  bool grey = false;
  int lumaH = 2, lumaV = 2;  // luma sampling factors against chroma's 1 x 1: 2 x 2 is 4:2:0
  int restartRows = 0;       // restart interval in MCU rows, 0 for none
  bool arithmetic = false;
  Layout layout = Layout::Interleaved;
  int quality = 85;
};

// A picture of colour ramps and a checkerboard, so that every block has detail, encoded as asked.
QByteArray Encode(const Encoding& encoding);

struct Sample {
  std::string name;
  Encoding encoding;
  QByteArray bytes;
};

// One small picture of each kind: grey, 4:2:0, 4:2:2, 4:4:4, odd sizes, restart intervals, arithmetic
// coding, one scan per component, progressive.
std::vector<Sample> ValidSamples();

struct Damaged {
  std::string name;
  QByteArray bytes;
};

// Copies of a sound baseline picture cut short, strewn with markers, or with a frame header that lies.
std::vector<Damaged> DamagedCopies(const QByteArray& good);

}  // namespace kelbast::samples
