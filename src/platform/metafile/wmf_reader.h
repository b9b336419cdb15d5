// Converts a metafile (WMF, with or without its placeable header) into an
// enhanced metafile, as the system converts metafile bits: records are read
// with bounds checks and every count is checked against the record.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/metafile/emf_writer.h"

namespace metafile {

std::optional<QByteArray> ConvertWmfToEmf(const QByteArray& wmf, const ReferenceDevice& device,
                                          QString* error = nullptr);

}  // namespace metafile
