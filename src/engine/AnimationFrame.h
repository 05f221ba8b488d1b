#pragma once

#include "core/DataRecord.h"
#include "core/ImageInfo.h"

#include <QSize>

#include <vector>

// The common frame of an animated GIF (GetAnimationFrameSize): the largest width and the
// largest height that any source comes out of the resize, border and rotation steps with, so
// that every picture fits on it whole. images[i] is the information of job.SrcFiles[i]; a
// source whose size is unknown is left out. An empty size when none is known.
QSize GetAnimationFrameSize(const TConvertInfo& job, const std::vector<TImageInfo>& images);
