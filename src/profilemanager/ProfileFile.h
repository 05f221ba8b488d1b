#pragma once

#include "core/Result.h"
#include "settings/ProfileData.h"

#include <QString>
#include <QStringList>

// One profile as an XML file. The root "Profile" carries "Name", "Format", "Category" and
// "Description"; each present record is one child element with every field as an attribute:
//   <FormatSettings quality interlaced pageSize inOneDocument compression frameDelay animated/>
//   <Size resizeType width height> <BySize .../> or <ByPercent percent filter/> </Size>
//   <Watermark> <TextWatermark wrapMode scale rotate gap opacity> <TextInfo .../> <Align/>
//     [<Shadow/>] </TextWatermark> <ImageWatermark imageFileName ...> <Align/> </ImageWatermark>
//   </Watermark>
//   <Correction .../> <Rename index wild advance/> <Border .../>
// Values use the template file's encodings; a missing attribute takes the record's default.
// docs/profile-format.md describes the format for those who write profiles by hand.

// Fails as SaveXmlDocument does, naming the path and the reason.
TResult<> WriteProfileFile(const QString& path, const TProfile& profile);

// The profile in the file, named after the file; fails when the file is not well-formed or
// holds a value that is not valid. With ignored, every element and attribute the reader does
// not take is named there, one entry each.
TResult<TProfile> ReadProfileFile(const QString& path, QStringList* ignored = nullptr);
