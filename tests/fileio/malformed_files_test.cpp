// Broken files, one fault each, read through the document's road: every one is refused and the
// document (its surface, texture, title and undo list) stays as it was.
#include <zlib.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "shell/ferrow_doc.h"
#include "shell/recent_files.h"
#include "core/undo.h"
#include "fileio/byte_order.h"
#include "format_test_support.h"
#include "platform/read_guard.h"

namespace {

using namespace FileOperations;
using Bytes_t = std::vector<uint8_t>;

struct Broken {
  const char* name;  // the file's name: its fault and its format's extension
  const char* handler;
  std::function<Bytes_t()> make;
};

// Rewrites the CRC of the PNG chunk at `offset` (its length field) after an edit.
void FixChunkCrc(Bytes_t& f, size_t offset) {
  const uint32_t length = GetBE32(&f[offset]);
  const uint32_t crc = uint32_t(crc32(0, &f[offset + 4], uInt(length + 4)));
  const size_t at = offset + 8 + length;
  f[at] = uint8_t(crc >> 24), f[at + 1] = uint8_t(crc >> 16), f[at + 2] = uint8_t(crc >> 8), f[at + 3] = uint8_t(crc);
}

Bytes_t Cut(Bytes_t f, size_t size) {
  f.resize(size);
  return f;
}

class MalformedFiles : public FormatTest {
 protected:
  Bytes_t Png() { return Bytes(Data("png/grey8.png")); }
  Bytes_t PngSized(uint32_t w, uint32_t h) {
    Bytes_t f = Png();
    for (int k = 0; k < 4; ++k) {
      f[16 + k] = uint8_t(w >> (24 - 8 * k));
      f[20 + k] = uint8_t(h >> (24 - 8 * k));
    }
    FixChunkCrc(f, 8);
    return f;
  }
  Bytes_t Bmp() { return Bytes(Data("bmp/grey8.bmp")); }
  Bytes_t BmpWith(size_t offset, uint32_t value) {
    Bytes_t f = Bmp();
    PutLE32(&f[offset], value);
    return f;
  }
  Bytes_t Pcx() { return Bytes(Data("pcx/palette8.pcx")); }
  Bytes_t PcxWith(size_t offset, uint16_t value) {
    Bytes_t f = Pcx();
    PutLE16(&f[offset], value);
    return f;
  }
  // A 4 x 2 one-plane PCX whose lines are given encoded.
  static Bytes_t SmallPcx(Bytes_t lines) {
    Bytes_t f(128, 0);
    f[0] = 10, f[1] = 5, f[2] = 1, f[3] = 8, f[8] = 3, f[10] = 1, f[65] = 1, f[66] = 4;
    f.insert(f.end(), lines.begin(), lines.end());
    return f;
  }

  std::vector<Broken> Cases() {
    std::vector<Broken> c = {
        {"truncated-header.png", "PNG Surface", [&] { return Cut(Png(), 20); }},
        {"short-data.png", "PNG Surface", [&] { return Cut(Png(), Png().size() - 1); }},
        {"cut-in-image-data.png", "PNG Surface", [&] { return Cut(Png(), 60); }},
        {"huge-dimensions.png", "PNG Surface", [&] { return PngSized(149999, 149999); }},
        {"too-wide.png", "PNG Surface", [&] { return PngSized(150000, 5); }},
        {"zero-width.png", "PNG Surface", [&] { return PngSized(0, 5); }},
        {"bad-signature.png", "PNG Surface", [&] { Bytes_t f = Png(); f[1] = 'Q'; return f; }},
        {"truncated-header-texture.png", "PNG Texture", [&] { return Cut(Png(), 20); }},
        {"short-data-texture.png", "PNG Texture", [&] { return Cut(Png(), Png().size() - 1); }},
        {"huge-dimensions-texture.png", "PNG Texture", [&] { return PngSized(149999, 149999); }},
        {"huge-dimensions-grey.png", "Grayscale Image Surface", [&] { return PngSized(149999, 149999); }},
        {"truncated-header.bmp", "8-bit BMP Surface (8-bit)", [&] { return Cut(Bmp(), 30); }},
        {"short-data.bmp", "8-bit BMP Surface (8-bit)", [&] { return Cut(Bmp(), Bmp().size() - 1); }},
        {"huge-dimensions.bmp", "8-bit BMP Surface (8-bit)", [&] { Bytes_t f = BmpWith(18, 100000); PutLE32(&f[22], 100000); return f; }},
        {"negative-height.bmp", "8-bit BMP Surface (8-bit)", [&] { return BmpWith(22, uint32_t(-5)); }},
        {"data-offset-past-end.bmp", "8-bit BMP Surface (8-bit)", [&] { return BmpWith(10, 0xFFFFFFF0u); }},
        {"compressed.bmp", "8-bit BMP Surface (8-bit)", [&] { return BmpWith(30, 1); }},
        {"not-a-bmp.bmp", "8-bit BMP Surface (8-bit)", [&] { Bytes_t f = Bmp(); f[0] = 'X'; return f; }},
        {"truncated-picture.bmp", "Grayscale Image Surface", [&] { return Cut(Bytes(Data("bmp/rgb24.bmp")), 80); }},
        {"truncated-picture-texture.bmp", "Color Image Texture", [&] { return Cut(Bytes(Data("bmp/rgb24.bmp")), 80); }},
        {"huge-picture.bmp", "BMP Texture", [&] { Bytes_t f = Bytes(Data("bmp/rgb24.bmp")); PutLE32(&f[18], 60000); PutLE32(&f[22], 60000); return f; }},
        {"truncated-header.pcx", "PCX Texture", [&] { return Cut(Pcx(), 100); }},
        {"short-data.pcx", "PCX Texture", [&] { return Cut(Pcx(), 140); }},
        {"short-palette.pcx", "PCX Texture", [&] { return Cut(Pcx(), Pcx().size() - 1); }},
        {"huge-dimensions.pcx", "PCX Texture", [&] { Bytes_t f = PcxWith(8, 65535); PutLE16(&f[10], 65535); PutLE16(&f[66], 65535); return f; }},
        {"negative-width.pcx", "PCX Texture", [&] { return PcxWith(4, 10); }},
        {"line-shorter-than-width.pcx", "PCX Texture", [&] { return PcxWith(66, 3); }},
        {"zero-planes.pcx", "PCX Texture", [&] { Bytes_t f = Pcx(); f[65] = 0; return f; }},
        {"run-crossing-line-end.pcx", "PCX Texture", [] { return SmallPcx({0xC6, 1, 0xC2, 2}); }},
        {"run-without-value.pcx", "PCX Texture", [] { return SmallPcx({0xC4, 1, 0xC4}); }},
    };
    // The HF2 and HFZ files broken by make_broken.py in tests/data/hf2.
    for (const char* name : {"truncated-header.hf2", "bad-magic.hf2", "short-ext-header.hf2", "ext-length-past-end.hf2",
                             "ext-leftover-bytes.hf2", "block-length-past-ext.hf2", "zero-width.hf2", "huge-width.hf2",
                             "negative-height.hf2", "huge-dimensions.hf2", "zero-tile-size.hf2", "tile-size-one.hf2",
                             "no-tiles.hf2", "short-data.hf2", "bad-depth.hf2", "nan-tile-scale.hf2",
                             "inf-tile-offset.hf2"})
      c.push_back({name, "HF2 Surface", [name, this] { return Bytes(Data(std::string("hf2/") + name)); }});
    for (const char* name : {"short-data.hfz", "truncated-gzip.hfz"})
      c.push_back({name, "HFZ Surface", [name, this] { return Bytes(Data(std::string("hf2/") + name)); }});
    // The files of tests/data/hostile (make_hostile.py): a few hundred bytes whose size fields ask
    // for gigabytes, through every handler that reads them.
    const std::pair<const char*, std::vector<const char*>> hostile[] = {
        {"text-huge.png", {"PNG Surface", "PNG Texture", "Grayscale Image Surface", "Color Image Texture"}},
        {"ztxt-huge.png", {"PNG Surface", "PNG Texture", "Grayscale Image Surface", "Color Image Texture"}},
        {"uncompressed-65535x4096.bmp",
         {"Grayscale Image Surface", "Color Image Texture", "BMP Texture", "8-bit BMP Surface (8-bit)"}},
        {"rle8-8716308x14.bmp",
         {"Grayscale Image Surface", "Color Image Texture", "BMP Texture", "8-bit BMP Surface (8-bit)"}},
    };
    for (const auto& [name, handlers] : hostile)
      for (const char* handler : handlers)
        c.push_back({name, handler, [name = name, this] { return Bytes(Data(std::string("hostile/") + name)); }});
    return c;
  }
};

TEST_F(MalformedFiles, EveryReaderRefusesAndTheDocumentStaysAsItWas) {
  profile().WriteInt("Map", "XSize", 24);
  profile().WriteInt("Map", "YSize", 16);
  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  SurfMap& s = *doc.GetSurface();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) s.GetRows()[y][x] = float(x + 100 * y);
  s.GetTexture()->Fill(0x123456);
  s.UpdateMinMax(false);
  doc.PushUndo("Before", -1);
  const std::string title = doc.GetTitle();
  const int undoCount = doc.GetUndoList().GetCount();
  const SurfMap before(s);

  for (const Broken& c : Cases()) {
    const std::string path = WriteBytes(c.name, c.make());
    const size_t messages = host().Messages().size();
    ReadResult result = ReadFile(*doc.GetSurface(), path, &Handler(c.handler));
    const int rc = result.code;
    doc.ApplyRead(result, FerrowDoc::OpenRoad::ByName);
    EXPECT_LT(rc, 0) << c.name << " " << c.handler;
    EXPECT_NE(rc, kCancelledRead) << c.name;
    EXPECT_GT(host().Messages().size(), messages) << c.name << ": the failure is reported";
    ASSERT_EQ(s.GetWidth(), 24) << c.name << " " << c.handler;
    ASSERT_EQ(s.GetHeight(), 16) << c.name;
    bool same = true;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) same = same && s.GetRows()[y][x] == before.GetRows()[y][x];
    EXPECT_TRUE(same) << c.name << ": heights changed";
    EXPECT_EQ(s.GetTexture()->GetPixel(3, 3), before.GetTexture()->GetPixel(3, 3)) << c.name;
    EXPECT_EQ(doc.GetTitle(), title) << c.name;
    EXPECT_EQ(doc.GetUndoList().GetCount(), undoCount) << c.name;
    EXPECT_EQ(GetRecentFileList().GetSize(), 0) << c.name;
  }
}

class NonRegularFiles : public MalformedFiles {};

// A FIFO with no writer would block an ordinary open for ever (the test would hang until ctest's
// timeout); a folder or a device would be read as a stream of nothing. Every reader refuses them
// at once and says what they are.
TEST_F(NonRegularFiles, EveryReaderRefusesAFifoAFolderAndADeviceByName) {
  profile().WriteInt("Map", "XSize", 8);
  profile().WriteInt("Map", "YSize", 8);
  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  doc.GetSurface()->GetRows()[3][3] = 7.0f;
  for (const FileIO* handler : FileTypeManager::Instance().Handlers()) {
    FileTypeInfo info;
    handler->GetInfo(info);
    if (!(info.Ops & OpenMask)) continue;
    const std::string ext = info.Filter.substr(1, info.Filter.find(';') == std::string::npos
                                                      ? std::string::npos
                                                      : info.Filter.find(';') - 1);
    const std::string fifo = Temp("fifo" + ext), folder = Temp("folder" + ext);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << fifo;
    std::filesystem::create_directory(folder);
    const std::pair<std::string, std::string> cases[] = {
        {fifo, fifo + " is a FIFO, not a regular file"},
        {folder, folder + " is a folder, not a regular file"},
        {"/dev/zero", "/dev/zero is a device, not a regular file"},
    };
    for (const auto& [path, why] : cases) {
      ReadResult result = ReadFile(*doc.GetSurface(), path, handler);
      EXPECT_LT(result.code, 0) << info.Description << " " << path;
      doc.ApplyRead(result, FerrowDoc::OpenRoad::ByName);
      ASSERT_FALSE(host().Messages().empty());
      EXPECT_EQ(host().Messages().back().text, "Error Reading File\n" + path + "\n" + why) << info.Description;
      EXPECT_EQ(doc.GetSurface()->GetRows()[3][3], 7.0f);
    }
    std::filesystem::remove(fifo);
    std::filesystem::remove(folder);
  }
}

// A 4.3 MB gzip file claiming 65535 x 65535 samples has bytes enough for tiles that fill the map,
// so only the memory it needs refuses it: at once, with the sizes, before a tile is read.
TEST_F(MalformedFiles, AnHfzThatNeedsMoreThanTheMachineHasIsRefusedBeforeItsTiles) {
  // The tiles decode straight into the surface (no selection to blend through): its heights and
  // texture are what the read needs.
  const uint64_t needed = SurfMap::StorageBytes(65535, 65535);
  if (platform::PhysicalMemory() >= needed) GTEST_SKIP() << "this machine has the memory to read it";
  Bytes_t raw(28 + 4300000);
  const char magic[4] = {'H', 'F', '2', 0};
  std::memcpy(raw.data(), magic, 4);
  PutLE32(&raw[6], 65535);
  PutLE32(&raw[10], 65535);
  PutLE16(&raw[14], 256);
  const float precision = 0.01f, scale = 1.0f;
  std::memcpy(&raw[16], &precision, 4);
  std::memcpy(&raw[20], &scale, 4);
  uint32_t state = 12345;  // incompressible bytes for the tiles
  for (size_t i = 28; i < raw.size(); ++i) raw[i] = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
  const std::string path = Temp("bomb.hfz");
  gzFile gz = gzopen(path.c_str(), "wb1");
  ASSERT_NE(gz, nullptr);
  ASSERT_EQ(gzwrite(gz, raw.data(), unsigned(raw.size())), int(raw.size()));
  ASSERT_EQ(gzclose(gz), Z_OK);

  FerrowDoc::ResetFirstDocument();
  FerrowDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  ReadResult result = ReadFile(*doc.GetSurface(), path, &Handler("HFZ Surface"));
  EXPECT_LT(result.code, 0);
  doc.ApplyRead(result, FerrowDoc::OpenRoad::ByName);
  ASSERT_FALSE(host().Messages().empty());
  // (The message names what the process holds already when that is large, as under a sanitizer.)
  const std::string& text = host().Messages().back().text;
  EXPECT_EQ(text.rfind("Error Reading File\n" + path + "\nneeds " + platform::FormatBytes(needed), 0), 0u) << text;
  const std::string machine = "; this machine has " + platform::FormatBytes(platform::PhysicalMemory());
  EXPECT_TRUE(text.ends_with(machine)) << text;
}

}  // namespace
