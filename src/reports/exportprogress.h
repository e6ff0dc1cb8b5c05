#pragma once

#include <QString>

#include <functional>

namespace Reports {

// Asked before each page of a file or a print is written (1-based page, pages in all); false
// stops the output and nothing is written.
using PageProgress = std::function<bool(int page, int pageCount)>;

// How writing a file ended.
enum class WriteResult {
    Written,   // the whole file, in place of any earlier one
    Cancelled, // stopped through the progress: nothing written, an earlier file as it was
    Failed,    // an error, with its reason: nothing written, an earlier file as it was
};

} // namespace Reports
