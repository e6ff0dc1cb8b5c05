#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

namespace Data::TdmDetail {

// A time-out as the SQLite busy handler takes it.
inline int milliseconds(std::chrono::seconds timeout)
{
    return int(std::min<std::chrono::milliseconds::rep>(std::chrono::milliseconds(timeout).count(),
                                                        std::numeric_limits<int>::max()));
}

} // namespace Data::TdmDetail
