// Pictures as heights or as the texture, through the picture loader (VideoBuffer::LoadImage),
// and the two writers kept outside the registry (16-bit text PGM heights, headerless RGB).
//
// A picture's bottom row lands on the south edge (row 0) of the surface. Heights from a
// picture are the luminance 0.3 R + 0.59 G + 0.11 B of each pixel, 0..255.
#pragma once

#include <string>

#include "fileio/file_io.h"
#include "platform/dialog.h"

namespace FileOperations {

// Any picture as heights 0..255; a ".png" name goes to the PNG Surface reader.
class FileIOGrayImage : public FileIOWithInfo {
 public:
  FileIOGrayImage();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  // A PNG is read as the PNG Surface reads it; any other picture's luminance is, for a grey 8-bit
  // BMP, its palette index: what the 8-bit BMP surface reads (up to its scale).
  bool ReadsLike(const FileIO& writer, const std::string& path) const override;
};

// Any picture as the texture; a picture of another size resets the heights to 0.
class FileIOImage : public FileIOWithInfo {
 public:
  FileIOImage();
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
};

// Any picture as the texture; writes the texture as a 32-bit BMP (PNG for a ".png" name).
class FileIOBMP : public FileIOWithInfo {
 public:
  FileIOBMP();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap& surface, const std::string& path, const std::string& options) const override;
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

// Heights as a 16-bit text PGM ("P2"), normalised to 0..65535, rows south first.
class FileIOPGM : public FileIOWithInfo {
 public:
  FileIOPGM();
  int Identify(const uint8_t* data, size_t size) const override;
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

// The options of the raw RGB writer, kept for the whole process.
struct RawRGBOptions {
  bool powerOfTwo = false;
  bool border = false;
  bool flip = false;
  bool texExtension = false;
  int width = 0;   // the output size; the surface's unless powerOfTwo
  int height = 0;
};
RawRGBOptions& RawRGBSettings();

// "Raw RGB File Options".
class RawFileDlg : public platform::FieldDialog {
 public:
  static constexpr int kTemplateId = 419;
  static constexpr int kPowerOfTwo = 1221;
  static constexpr int kBorder = 1090;
  static constexpr int kFlip = 1130;
  static constexpr int kTexExtension = 1531;
  static constexpr int kWidth = 1555;
  static constexpr int kHeight = 1238;

  explicit RawFileDlg(RawRGBOptions& options) : options_(options) {}
  // Opens the size combos on the options' sizes; on OK writes them back when forced to powers
  // of two.
  void DoDataExchange(platform::DataExchange& dx) override;

 protected:
  platform::DialogTemplate Frame() const override;
  void Fields(platform::FieldList& f) override;

 private:
  RawRGBOptions& options_;
  int widthIndex_ = 8, heightIndex_ = 8;
};

// The texture as headerless 24-bit R, G, B, optionally resampled to powers of two, with a
// repeated border, flipped, or under a ".tex" name.
class FileIORawRGB : public FileIOWithInfo {
 public:
  FileIORawRGB();
  int Read(SurfMap&, const std::string&, const std::string&) const override { return Unsupported(); }
  int Write(SurfMap& surface, const std::string& path, const std::string& options) const override;
};

// The name the raw RGB writer uses with ".tex" on: the file name's extension replaced (or
// ".tex" appended); a '.' in a folder name is not an extension.
std::string TexPathFor(const std::string& path);

}  // namespace FileOperations
