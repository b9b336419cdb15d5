// The files the generator lays into the program folder, and the encoders and
// drawing helpers its artwork shares.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

namespace make_support {

// One generated file: its path under the output folder and its bytes
// (empty when it could not be encoded).
struct SupportFile {
  QString path;
  QByteArray bytes;
};
using SupportFiles = std::vector<SupportFile>;

// Producers, one per kind of artwork.
void AddTitleArtwork(SupportFiles& out);
void AddCanvasCursors(SupportFiles& out);
void AddComboPictures(SupportFiles& out);
// The editor's toolbar pictures, one PNG a picture key, for the programs
// that show its toolbars without being the editor.
void AddToolbarPictures(SupportFiles& out);
// Templates\Layer.txt from the UTF-8 source; nullopt with a message when the
// source is missing or a name does not fit the 12-byte layer field.
std::optional<QByteArray> MakeLayerList(const QString& sourcePath, QString* error);

// Encoders. JPEG and BMP go through Qt's writers (BMP as 24 bits per pixel);
// ICO and CUR containers are written here, since Qt writes one image per ICO
// and no CUR at all.
QByteArray EncodeJpeg(const QImage& image, int quality);
QByteArray EncodeBmp24(const QImage& image);
QByteArray EncodePng(const QImage& image);
struct IconImage {
  QImage image;
  QPoint hotspot;  // used by cursors only
};
QByteArray EncodeIcon(const std::vector<IconImage>& images);
QByteArray EncodeCursor(const std::vector<IconImage>& images);

// A transparent ARGB canvas for icons and cursors.
QImage TransparentImage(int size);

// The artwork's typeface: a Japanese sans serif with CJK glyphs, by pixel size
// so the result does not depend on the build machine's DPI.
QFont ArtworkFont(int pixelSize, bool bold);
// False when none of the typeface's Japanese families is installed.
bool HasJapaneseFont();

// The house palette of the artwork.
namespace palette {
inline const QColor Navy{0x1f, 0x3a, 0x5c};
inline const QColor Steel{0x4a, 0x6a, 0x8a};
inline const QColor Teal{0x2e, 0x7d, 0x9a};
inline const QColor Signal{0xe0, 0x7a, 0x1f};
inline const QColor CentreRed{0xc4, 0x45, 0x3c};
inline const QColor Paper{0xfb, 0xfc, 0xfd};
inline const QColor GridMinor{0xe6, 0xed, 0xf3};
inline const QColor GridMajor{0xd2, 0xdd, 0xe8};
}  // namespace palette

}  // namespace make_support
