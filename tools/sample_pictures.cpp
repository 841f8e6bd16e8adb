// Encodes the sample pictures with libjpeg and derives the damaged copies from a sound picture.
#include "tools/sample_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kelbast::samples {
namespace {

// Makes JPEG bytes in memory by two routes. ValidSamples lists settings and passes each to Encode,
// which draws a test pattern with Pixels and feeds it to libjpeg row by row. DamagedCopies encodes
// nothing: it finds the frame and scan headers of a given picture by their markers and cuts or
// overwrites copies at those offsets, so the argument stays unchanged. The offsets hold only for
// the bytes they were found in.
std::vector<JSAMPLE> Pixels(int width, int height) {
  std::vector<JSAMPLE> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      JSAMPLE* pixel = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // Squares of 5 pixels do not line up with JPEG's 8-pixel blocks, so each full block holds an
      // edge: the one from x = 8 to 15 meets changes at 10 and 15.
      const bool dark = ((x / 5) + (y / 5)) % 2 == 0;
      // The ramp runs from 0 to 255 across the width; max keeps a width of 1 from dividing by zero
      // and gives 0.
      pixel[0] = static_cast<JSAMPLE>(x * 255 / std::max(1, width - 1));
      pixel[1] = static_cast<JSAMPLE>(y * 255 / std::max(1, height - 1));
      pixel[2] = static_cast<JSAMPLE>(dark ? 40 : 220);
    }
  }
  return rgb;
}

// Offset just past the first marker with the given code (0xC0 start of frame, 0xDA start of scan).
qsizetype After(const QByteArray& bytes, std::uint8_t marker) {
  for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
    if (static_cast<std::uint8_t>(bytes[i]) == 0xFF && static_cast<std::uint8_t>(bytes[i + 1]) == marker) return i + 2;
  }
  // A missing marker gives the size, so the frame + 8 test in DamagedCopies then returns early.
  return bytes.size();
}

// The frame header after its marker: length (2), precision (1), height (2), width (2), components (1).
QByteArray WithFrameSize(QByteArray bytes, qsizetype frame, int width, int height) {
  // Both fields are big-endian: 8192 is 0x2000, stored as 20 00. The caller has to make sure that
  // the header lies within the bytes.
  bytes[frame + 3] = static_cast<char>(height >> 8);
  bytes[frame + 4] = static_cast<char>(height & 0xFF);
  bytes[frame + 5] = static_cast<char>(width >> 8);
  bytes[frame + 6] = static_cast<char>(width & 0xFF);
  return bytes;
}

}  // namespace

QByteArray Encode(const Encoding& encoding) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a fault in a generator's own settings may well end it
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates its own and may replace it as the output grows; out and
  // size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(encoding.width);
  info.image_height = static_cast<JDIMENSION>(encoding.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space set, and overwrites the settings made below, so they have to follow it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, encoding.quality, TRUE);
  if (encoding.grey) {
    jpeg_set_colorspace(&info, JCS_GRAYSCALE);
  } else {
    info.comp_info[0].h_samp_factor = encoding.lumaH;
    info.comp_info[0].v_samp_factor = encoding.lumaV;
  }
  // libjpeg turns rows into a count of MCUs: a picture 80 wide at 4:2:0 has 5 MCUs of 16 pixels in
  // a row, so 1 here means a restart every 5.
  info.restart_in_rows = encoding.restartRows;
  info.arith_code = encoding.arithmetic ? TRUE : FALSE;
  // libjpeg keeps only a pointer to the script, so the vector must outlive jpeg_finish_compress,
  // and data() is taken after the last push_back, which could move the elements.
  std::vector<jpeg_scan_info> scans;
  if (encoding.layout == Layout::PerComponent) {
    for (int c = 0; c < info.num_components; ++c) {
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = c;
      scan.Ss = 0, scan.Se = DCTSIZE2 - 1, scan.Ah = 0, scan.Al = 0;
      scans.push_back(scan);
    }
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  } else if (encoding.layout == Layout::Progressive) {
    jpeg_simple_progression(&info);
  }
  jpeg_start_compress(&info, TRUE);
  const std::vector<JSAMPLE> rgb = Pixels(encoding.width, encoding.height);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPLE*>(&rgb[static_cast<std::size_t>(info.next_scanline) * encoding.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  // jpeg_destroy_compress leaves this buffer to the caller, and the QByteArray above holds its own
  // copy.
  std::free(out);
  return bytes;
}

std::vector<Sample> ValidSamples() {
  std::vector<Sample> samples = {
      {"grey", {.grey = true}},
      {"420", {}},
      {"422-odd-size", {.width = 37, .height = 23, .lumaH = 2, .lumaV = 1}},
      {"444", {.lumaH = 1, .lumaV = 1}},
      {"420-restart", {.width = 80, .height = 64, .restartRows = 1}},
      {"444-restart-grey", {.grey = true, .restartRows = 2}},
      {"420-arithmetic", {.arithmetic = true}},
      {"444-arithmetic-restart", {.lumaH = 1, .lumaV = 1, .restartRows = 1, .arithmetic = true}},
      {"420-per-component", {.layout = Layout::PerComponent}},
      {"444-per-component-odd-size",
       {.width = 33, .height = 17, .lumaH = 1, .lumaV = 1, .layout = Layout::PerComponent}},
      {"one-pixel", {.width = 1, .height = 1}},
      {"progressive", {.layout = Layout::Progressive}},
      {"progressive-arithmetic", {.arithmetic = true, .layout = Layout::Progressive}},
  };
  for (Sample& sample : samples) sample.bytes = Encode(sample.encoding);
  return samples;
}

std::vector<Damaged> DamagedCopies(const QByteArray& good) {
  const qsizetype frame = After(good, 0xC0);
  const qsizetype scan = After(good, 0xDA);
  std::vector<Damaged> copies;
  copies.push_back({"empty", {}});
  copies.push_back({"one-byte", QByteArray(1, '\xFF')});
  copies.push_back({"start-marker-only", QByteArray("\xFF\xD8", 2)});
  copies.push_back({"not-a-jpeg", QByteArray("GIF89a\0\0\0\0", 10)});
  copies.push_back({"cut-in-header", good.left(frame)});
  copies.push_back({"cut-in-scan", good.left((scan + good.size()) / 2)});
  copies.push_back({"end-marker-missing", good.left(good.size() - 2)});
  QByteArray strewn = good;
  // Starting 40 bytes in spares the scan header. Inside the scan, 0xFF followed by a nonzero byte
  // reads as a marker instead of coded data.
  for (qsizetype i = scan + 40; i < scan + 400 && i < strewn.size(); i += 7) strewn[i] = '\xFF';
  copies.push_back({"markers-strewn-in-scan", strewn});
  // The frame header's own damage needs one: a progressive or foreign file gets the rest only.
  if (frame + 8 > good.size()) return copies;
  copies.push_back({"claims-65520x65520", WithFrameSize(good, frame, 65520, 65520)});
  copies.push_back({"claims-8192x8192", WithFrameSize(good, frame, 8192, 8192)});
  copies.push_back({"claims-2048x2048", WithFrameSize(good, frame, 2048, 2048)});
  // Cast before shifting, as a signed char would extend its sign: 0x01 and 0x87 give 256 + 135 =
  // 391.
  const int width = (static_cast<std::uint8_t>(good[frame + 5]) << 8) | static_cast<std::uint8_t>(good[frame + 6]);
  copies.push_back({"zero-height", WithFrameSize(good, frame, width, 0)});
  QByteArray components = good;
  components[frame + 7] = 2;  // two components where the frame describes three
  copies.push_back({"component-count-wrong", components});
  return copies;
}

}  // namespace kelbast::samples
