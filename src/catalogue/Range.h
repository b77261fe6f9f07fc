// The minimum and maximum of a numeric criterion; both belong to the range.
#pragma once

namespace catalogue {

struct Range {
  float min = 0;
  float max = 0;
};

}  // namespace catalogue
