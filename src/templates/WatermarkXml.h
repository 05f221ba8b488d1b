#pragma once

#include "core/WatermarkInfo.h"
#include "core/XmlDocument.h"

#include <QString>

class QXmlStreamWriter;

// The "TextInfo" and "Shadow" elements of the template file, which the profile files share.
// Readers keep the first invalid value in error (see TXmlAttributeReader).

// "textLine0", "textLine1", ... one per line, then the font, colour, style, alignment and
// edge attributes.
void WriteTextInfoElement(QXmlStreamWriter& writer, const TTextInfo& info);
// A fresh line list read up to the first missing "textLine" number; a text beyond the bounds
// of TTextInfo is kept as the error. Missing attributes take the file's defaults, except the
// style and alignment, which stay as they are.
void ReadTextInfoElement(const TXmlNode& node, TTextInfo& info, QString& error);

void WriteShadowElement(QXmlStreamWriter& writer, const TShadowInfo& shadow);
// A fresh record: missing attributes are 0 and black.
TShadowInfo ReadShadowElement(const TXmlNode& node, QString& error);
