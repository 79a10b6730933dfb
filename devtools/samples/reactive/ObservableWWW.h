#pragma once
// An HTTP download as a stream of one answer. Disposing before the answer
// aborts the exchange and delivers nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/samples/reactive/Observable.h"

namespace rx {

struct WWWResult {
    bool ok = false;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

class ObservableWWW {
public:
    static Observable<WWWResult> GetBytes(const std::string& url);
};

}  // namespace rx
