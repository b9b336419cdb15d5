// Reads enhanced-metafile bytes: the header and the list of records, each
// checked against the buffer and against the least size of its type, so
// that a player can trust every record it is handed.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/metafile/emf_records.h"

namespace metafile {

// Files beyond this size are refused before anything is allocated for them.
inline constexpr std::size_t kMaxMetafileBytes = 64u * 1024u * 1024u;

struct EmfHeader {
  RectL bounds;
  RectL frame;  // 0.01 mm
  std::uint32_t bytes = 0;
  std::uint32_t records = 0;
  std::uint16_t handles = 0;
  std::int32_t devicePixelsX = 0, devicePixelsY = 0;
  std::int32_t deviceMillimetersX = 0, deviceMillimetersY = 0;
  std::int32_t deviceMicrometersX = 0, deviceMicrometersY = 0;  // 0 when the header has no such field
  QString description;
};

struct EmfRecordView {
  std::uint32_t type = 0;
  std::string_view bytes;  // the whole record, type and size included
};

struct EmfDocument {
  EmfHeader header;
  std::vector<EmfRecordView> records;  // header and end record included
};

// Parses and checks the bytes (which must outlive the result); nullopt with
// a reason when they are no sound enhanced metafile.
std::optional<EmfDocument> ParseEmf(std::string_view bytes, QString* error = nullptr);
inline std::optional<EmfDocument> ParseEmf(const QByteArray& bytes, QString* error = nullptr) {
  return ParseEmf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
}
// The document points into the bytes: a temporary would leave it dangling.
std::optional<EmfDocument> ParseEmf(QByteArray&& bytes, QString* error = nullptr) = delete;
// Whether the bytes are a sound enhanced metafile.
inline bool IsValidEmf(const QByteArray& bytes, QString* error = nullptr) { return ParseEmf(bytes, error).has_value(); }

// Whether the bytes begin like an enhanced metafile or a metafile.
bool LooksLikeEmf(const QByteArray& bytes);
bool LooksLikeWmf(const QByteArray& bytes);

// A device-independent bitmap inside a record (header at offBmi, bits at
// offBits), decoded with its size checked; a null image when unsound.
QImage DecodeDib(std::string_view record, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                       std::uint32_t cbBits);

}  // namespace metafile
