#pragma once

#include <functional>

// Asked during long decodes and encodes; true abandons the picture in progress.
using TCancelCheck = std::function<bool()>;
